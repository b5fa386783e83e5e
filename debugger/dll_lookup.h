#pragma once
// The loaded DLL whose code holds an address, and the short name it is shown by.
#include <cstdint>
#include <string>

#include "debugger/dbginfo.h"

LoadedDll* DllByAddress(const DebugImage& image, uint32_t address);
// The name the system reported, else the image name of its debug record, else the name
// in its export directory; empty when it has none.
const std::string& DllFullName(const LoadedDll& dll);
// The file name of the DLL without its directory.
std::string DllShortName(const LoadedDll& dll);
