#pragma once
// One COFF i386 object file as the cross reference sees it: the publics it defines, the
// externs it needs, its sections and their sizes, and the source name of its file record.
//
// The caller hands the whole file as a read-only view (a file mapping, never a copy); the
// reader copies the names it keeps and holds nothing of the view afterwards. Every count
// and offset the file states (header, section table, symbol table, auxiliary records,
// string table) is checked against the view: a damaged file yields fewer names, never a
// read outside it, and a name whose offset lies outside the string table is no name.
//
//     ObjectInfo info;
//     switch (ReadCoffObject({view, size}, "dir\\a.obj", &info)) ...
//
// Names beginning with "??" or with two underscores (the compiler's own) are never kept.
// A common symbol (external, no section, a size as its value) is a definition, as the
// linker treats it: it is a public whose size is that value.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/dbginfo_bytes.h"

// ObjSymbol::marks, set by the relations (tools/obj_xref.h).
inline constexpr uint16_t kUsedElsewhere = 1, kUsedNowhere = 2;

struct ObjSymbol {
    std::string name;
    uint32_t size = 0;   // publics: the recorded function size, 0 when unknown; sections: summed raw size
    uint16_t marks = 0;  // publics only
};

struct ObjectInfo {
    std::string path;  // the object file as selected
    std::string name;  // the source file of the file record, else the path
    uint32_t code_size = 0, data_size = 0, bss_size = 0;
    std::vector<ObjSymbol> publics, externs, sections;  // in file order, each name once
    std::vector<uint8_t> relations;  // per selected object: kDefinesForIt | kUsesFromIt
};

enum class ObjectRead { Ok, Unrecognized };

// A section name of eight bytes; "/" and a decimal offset name the long name in the string
// table (`strings`, its size word first), as in objects and in the images made from them.
// The name as it stands when the offset leads nowhere.
std::string SectionName(const uint8_t name[8], ByteRange strings);

// Fills `out` (path and name included); Unrecognized for anything but an i386 object whose
// section table lies inside the file (an executable, an import library, a damaged header).
ObjectRead ReadCoffObject(ByteRange file, const std::string& path, ObjectInfo* out);
