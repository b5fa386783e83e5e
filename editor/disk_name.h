#pragma once
// The name a file has on disk. Paths are compared without regard to case, but the file
// system under them may keep case (Wine on Linux, a case-sensitive NTFS folder): a file
// named "MAIN.C" by a project is main.c on disk, and is read and written back as main.c,
// never beside it as a second file.
#include <string>

// The path with every component that exists spelled as on disk: the exact spelling when
// there is one, else the first entry of its directory equal without regard to case.
// Components from the first one that does not exist on stay as given; separators ('\\'
// or '/') and a drive or UNC prefix are kept.
std::string OnDiskName(const std::string& path);
