#pragma once
// Structure descriptions laid over the binary viewer's data, and the text files that keep
// them. A structure is a named list of fields, each a name (may be empty), a type code
// and a count. A structure description file is text:
//
//     /* morla structures definition */
//     header
//     {
//     'magic'8[4]
//     'count'5[1]
//     }
//
// one structure after another, each field "'name'type[count]". Reading lists the names
// with the offset of each definition, then reads one on demand; saving removes the
// structure's old definition and appends the new one at the end, through a temporary
// file so that a failed save leaves the file as it was.
//
//     std::string text;
//     if (!ReadStructureFile(path, &text)) return;      // reports a file without the signature
//     for (const StructureEntry& e : ListStructures(text)) ...
//     Structure s;
//     if (ReadStructure(text, entry.offset, &s)) ... FieldRows(s, bytes, n)
//     SaveStructure(path, s);
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kStructureSignature[] = "/* morla structures definition */";

enum FieldType : int {
    kCharacter = 0, kUnsigned8 = 1, kSigned16 = 2, kUnsigned16 = 3, kSigned32 = 4, kUnsigned32 = 5,
    kSingleFloat = 6, kDoubleFloat = 7, kAsciiZ = 8, kAsciiPascal = 9, kSwappedShort = 10, kSwappedLong = 11,
    kBitInversedLong = 12,
};
inline constexpr int kFieldTypeCount = 13;
inline constexpr int kMostFieldCount = 65535;  // elements of one field

struct StructField {
    std::string name;
    int type = kUnsigned8;
    int count = 1;
};

struct Structure {
    std::string name;
    std::vector<StructField> fields;
};

struct StructureEntry {
    std::string name;
    size_t offset;  // where the definition begins in the file's text
};

const char* FieldTypeName(int type);
// Bytes a field covers: its element size times its count.
uint64_t FieldBytes(const StructField& field);

// What a name may hold to be written and read back: no quote, no line end.
bool ValidFieldName(const std::string& name);
bool ValidStructureName(const std::string& name);

// The whole file; false, reported, when it cannot be read or lacks the signature.
bool ReadStructureFile(const std::string& path, std::string* text);
std::vector<StructureEntry> ListStructures(const std::string& text);
// Reads the definition at the offset; "Incorrect file" for anything it cannot read.
bool ReadStructure(const std::string& text, size_t offset, Structure* out);

// The text of the file after saving the structure into it (old definitions removed, the
// new one appended); `text` is the file's text, with its signature, or empty for a new file.
std::string TextWithStructure(const std::string& text, const Structure& s);
// Saves the structure into the file: creates it, updates it, or, when it exists without the
// signature, asks "%s exists already. Erase it?" and replaces it on Yes.
bool SaveStructure(const std::string& path, const Structure& s);

// The structures window's rows: each field at its offset from the position, with its
// values read from the bytes there ("(past the end)" where the bytes stop).
std::vector<std::string> FieldRows(const Structure& s, const uint8_t* bytes, size_t count);
