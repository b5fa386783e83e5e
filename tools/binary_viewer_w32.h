#pragma once
// Command 1200, the binary viewer: one window at a time ("MorlaBinary") showing a file in
// three columns (offsets, units, characters) with its status line, its dialogs, and the
// structures window "bStruct" laid over the data at the viewer's position.
#include <windows.h>

#include <string>
#include <vector>

#include "tools/binary_bytes.h"
#include "tools/binary_rewrite.h"
#include "tools/binary_structures.h"
#include "tools/binary_view.h"

void BinaryEditCommand();
// Opens the file in the viewer (creating it when there is none); false after a report.
bool OpenBinaryViewer(const std::string& path);

// The viewer's dialogs (tools/binary_dialogs_w32.cpp); each is false when cancelled.
bool ChooseRepresentation(HWND owner, Representation* r);
bool AskGotoOffset(HWND owner, const BinaryView& view, uint64_t* offset);
bool AskSearchPattern(HWND owner, std::vector<uint8_t>* pattern);
// The change at an offset: the "Morla Binary editor" dialog, then "Confirm changes".
bool AskChange(HWND owner, const BinaryView& view, uint64_t offset, ByteChange* change, bool* backup);

// The structures window (tools/binary_structures_w32.cpp).
void ShowStructuresWindow(HWND owner);
// Lays the current structure over the file at the position; the viewer calls it after
// every move.
void UpdateStructuresWindow(const BinarySource& source, uint64_t position);
void CloseStructuresWindow();
