#pragma once
// The debuggee's types: CodeView primitive indexes (below 0x1000) and the records of the
// image's type table (0x1000 and above). Records come from the file: every read is bounded
// by the record's length, and every walk from one type to another is bounded in depth, so
// a type that refers to itself ends the walk instead of looping.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/dbginfo.h"
#include "debugger/dbginfo_bytes.h"

inline constexpr uint16_t kFirstRecordType = 0x1000;
inline constexpr int kTypeDepthLimit = 12;  // pointer, array and member chains followed

enum TypeLeaf : uint16_t {
    kLeafPointer = 0x0002,
    kLeafArray = 0x0003,
    kLeafStructure = 0x0005,
    kLeafUnion = 0x0006,
    kLeafEnum = 0x0007,
    kLeafProcedure = 0x0008,
    kLeafFieldList = 0x0204,
    kLeafEnumerate = 0x0403,
    kLeafMember = 0x0406,
};

// Function symbols carry their record kind as type.
inline constexpr uint16_t kTypeLocalProc = 0x0204, kTypeGlobalProc = 0x0205;
inline constexpr uint16_t kTypeVoid = 0x0003, kTypeVoidPointer = 0x0403, kTypeGenericPointer = 0x0002;

inline bool IsPrimitive(uint32_t type) { return type < kFirstRecordType; }
inline uint32_t PointerMode(uint32_t type) { return (type >> 8) & 0x7; }
inline bool IsPrimitivePointer(uint32_t type) {
    return IsPrimitive(type) && (PointerMode(type) != 0 || type == kTypeGenericPointer) && type != kTypeLocalProc &&
           type != kTypeGlobalProc;
}

// One record: its leaf and the bytes after the leaf.
struct TypeView {
    uint16_t leaf = 0;
    ByteRange body;
};

// A numeric leaf (value below 0x8000, or LF_CHAR ... LF_ULONG and their bytes) at offset;
// the offset moves past it.
bool ReadNumericLeaf(ByteRange r, uint32_t* offset, uint32_t* value);

bool ResolveType(const TypeTable& types, uint32_t index, TypeView* view);

struct StructInfo {
    uint16_t field_list = 0;
    uint32_t size = 0;
    std::string name;
};
bool ReadStructure(const TypeView& view, StructInfo* info);  // structure or union
struct EnumInfo {
    uint16_t underlying = 0, field_list = 0;
    std::string name;
};
bool ReadEnum(const TypeView& view, EnumInfo* info);
struct ArrayInfo {
    uint16_t element = 0;
    uint32_t size = 0;
    std::string name;
};
bool ReadArray(const TypeView& view, ArrayInfo* info);
// A pointer record's pointed-to type.
bool ReadPointer(const TypeView& view, uint16_t* pointed);

// One entry of a field list: a member (type, offset) or an enumerate (value).
struct FieldEntry {
    uint16_t leaf = 0, type = 0;
    uint32_t offset_or_value = 0;
    std::string name;
};
// The entries of a field-list record, in order; stops at the first one that does not fit.
std::vector<FieldEntry> FieldListEntries(const TypeTable& types, uint16_t field_list);

// The element type of a primitive pointer, or 0 when it names none.
uint32_t PointedPrimitive(uint32_t pointer_type);
uint32_t PrimitiveSize(uint32_t type);
uint32_t TypeSize(const TypeTable& types, uint32_t type);
std::string PrimitiveTypeName(uint32_t type);
std::string TypeName(const TypeTable& types, uint32_t type);
// A structure, union or array record carries this name.
bool NamesRecordType(const TypeTable& types, const std::string& name);
