#pragma once
// What an executable or DLL is made of, as text lines: its headers, its sections with
// their sizes, its imports by DLL, its exports, its debug directory and the CodeView
// modules it describes; and its size statistics, the share of each part of the file.
// Read through the debugger's PE and debug-information reader, from a read-only view of
// the whole file; every offset is checked against the view.
//
//     std::vector<std::string> lines;
//     if (IdentifyExecutable({view, size}, "prog.exe", &lines)) ... show them
//
// A file that is not a PE image reports "Unrecognized file format".
#include <string>
#include <vector>

#include "debugger/dbginfo_bytes.h"

bool IdentifyExecutable(ByteRange file, const std::string& name, std::vector<std::string>* lines);
bool ExecutableStatistics(ByteRange file, const std::string& name, std::vector<std::string>* lines);
