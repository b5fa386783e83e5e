#pragma once
// The compiler's cross-reference file (".xrf", written when browse information is on):
// its first lines name the source files ("1 c:\src\a.c"), then each symbol's entry is its
// name followed by blanks and either a line number (in file 1) or a file number and a
// line number. Lines end in CR, LF or CR LF.
#include <cstdint>
#include <string>

#include "analysis/source_walker.h"

struct XrefLocation {
    std::string path;  // the source file named in the header
    int32_t line = 0;  // as the file gives it
};

// The entry of `name` (the first line whose first word is the name); false when the text
// does not hold it or names no such file or line.
bool ParseXref(const std::string& xrf, const std::string& name, XrefLocation* out);

// "<make_dir>\<document's name with .xrf>".
std::string XrefFileFor(const std::string& make_dir, const std::string& document_path);

// The definition of `name` from the file: its source file, its line and the six lines
// counted from 0 as line - 2 to line + 3. False, silently, when the file is missing or
// unreadable or does not hold the name.
bool LookupXref(const std::string& xrf_path, const std::string& name, DefinitionRecord* out);
