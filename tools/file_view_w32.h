#pragma once
// A whole file mapped read-only, for the readers of object files and executables. Opening
// fails silently; the caller says what it means.
#include <windows.h>

#include "debugger/dbginfo_bytes.h"

struct MappedFile {
    HANDLE file = INVALID_HANDLE_VALUE, mapping = nullptr;
    ByteRange view;
};

// False for a file that cannot be opened or mapped (an empty file cannot be mapped), and
// for one of 4 GB or more.
bool MapFileReadOnly(const char* path, MappedFile* out);
void UnmapFile(MappedFile* f);
