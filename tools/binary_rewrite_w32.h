#pragma once
// The binary viewer's rewrite over the Win32 file system (see tools/binary_rewrite.h).
#include <string>

#include "tools/binary_rewrite.h"

bool RewriteBinaryFile(const std::string& path, const ByteChange& change, bool backup);
