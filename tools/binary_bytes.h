#pragma once
// Bytes the user types for the binary viewer: the search pattern of the "Search" dialog,
// built from 8-, 16- and 32-bit values and text, and the new bytes of a change, typed in
// the view's representation. Multi-byte values are laid out little-endian, the order in
// which the view reads them. Parsers report their own errors ("Integers from 0-255 only",
// "%s: incorrect hexadecimal number") and leave the pattern unchanged on failure.
//
//     std::vector<uint8_t> pattern;
//     AddToPattern(&pattern, PatternPiece::Word16, "1234", true);
//     uint64_t at;
//     if (FindBytes(source, from, pattern, &at)) ...
#include <cstdint>
#include <string>
#include <vector>

#include "tools/binary_view.h"

enum class PatternPiece { Byte8, Word16, Long32, Text };

bool AddToPattern(std::vector<uint8_t>* pattern, PatternPiece piece, const std::string& text, bool hexadecimal);
// The pattern as the dialog shows it: "%02X " per byte.
std::string PatternText(const std::vector<uint8_t>& pattern);

// The first occurrence at or after `from`, reading the file in blocks; false when none.
bool FindBytes(const BinarySource& source, uint64_t from, const std::vector<uint8_t>& pattern, uint64_t* found);

// The values of `text`, separated by blanks, as bytes in the representation's units and
// base (floats for the float codes); false, reported, when one does not parse or fit.
bool ParseTypedBytes(const std::string& text, const Representation& r, std::vector<uint8_t>* bytes);
// An offset as typed in the Goto and change dialogs: in the offset form, or "0x" hexadecimal.
bool ParseOffset(const std::string& text, bool decimal, uint64_t* offset);

// The "Confirm changes" dialog's texts.
std::string ChangeCountText(uint64_t replaced);                // "%d bytes"
std::string NewBytesText(const std::vector<uint8_t>& bytes);   // "%X " each, the first 200
std::string ChangeSummary(uint64_t position, uint64_t replaced, size_t count);
