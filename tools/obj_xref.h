#pragma once
// The cross reference of a set of object files: which object defines what the others use,
// the publics nobody else uses, sizes totalled by section class, and the texts the "Obj
// Xref" window shows for a selection. Works on the objects alone, never on sources.
//
//     std::vector<ObjectInfo> objects = ReadObjectFiles(paths, map);  // reports bad files
//     ComputeRelations(&objects);
//     ... ModuleText(objects[0]), PublicText(objects, "_f"), FindText(objects, "f") ...
//
// Objects keep the order of the selection; "the first object that defines a name" means
// the first in that order.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/coff_object.h"

// ObjectInfo::relations[b] of object a.
inline constexpr uint8_t kDefinesForIt = 1, kUsesFromIt = 2;

// A read-only view of a whole file, and its release; the platform supplies it.
struct FileViews {
    bool (*map)(void* context, const std::string& path, ByteRange* view, void** handle);
    void (*unmap)(void* context, void* handle);
    void* context;
};

// The module chooser's move from one list to the other: the selected entries (indexes into
// `from`) leave it and join `to`, unless `to` holds them already.
void MoveChosen(std::vector<std::string>* from, std::vector<std::string>* to, const std::vector<int>& selected);

// Reads each file through its view; a file that cannot be mapped is skipped silently, one
// that is not an i386 object is skipped with "Unrecognized file format".
std::vector<ObjectInfo> ReadObjectFiles(const std::vector<std::string>& paths, const FileViews& views);

// Marks every public used by another object (kUsedElsewhere) or by none (kUsedNowhere) and
// fills each object's relation bytes.
void ComputeRelations(std::vector<ObjectInfo>* objects);

// Every section of every object by the class of its upper-cased name: containing "DATA",
// else "BSS", else "TEXT", else other.
struct SectionTotals {
    uint64_t data = 0, bss = 0, code = 0, other = 0;
};
SectionTotals TotalSections(const std::vector<ObjectInfo>& objects);
std::string TotalsText(const SectionTotals& totals);

// The module list's entry: the object's file name without its directory.
std::string ModuleLabel(const ObjectInfo& object);
// The information field for a selected module, lower-cased, and its symbol count line.
std::string ModuleText(const ObjectInfo& object);
std::string SymbolCountText(const ObjectInfo& object);
std::vector<std::string> UnreferencedPublics(const ObjectInfo& object);

// The first object defining the name, or -1.
int DefiningObject(const std::vector<ObjectInfo>& objects, const std::string& name);
// The objects whose externs hold the name, in selection order.
std::vector<int> UsingObjects(const std::vector<ObjectInfo>& objects, const std::string& name);

// What a selected extern or public of `object` shows.
std::string ExternText(const std::vector<ObjectInfo>& objects, const std::string& name);
std::string PublicText(const std::vector<ObjectInfo>& objects, const ObjSymbol& symbol);
// "&Find": the name as typed, given a leading underscore when it has none; lower-cased.
std::string FindText(const std::vector<ObjectInfo>& objects, const std::string& typed);
