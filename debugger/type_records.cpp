/*
 * Decodes CodeView type indexes into names, sizes and record contents. A primitive index (below
 * kFirstRecordType) is answered from its bits alone: the low byte picks the base type and
 * PointerMode picks the pointer mode. A larger index goes through ResolveType, which makes a
 * TypeView; the Read* functions then take the fixed words, the trailing numeric leaf and the name
 * out of its body. NameWithin, RecordName and SizeWithin follow one type to another and check a
 * depth against kTypeDepthLimit, so a record that refers back to itself ends in "unknown type" or
 * 0 instead of recursing forever.
 */
#include "debugger/type_records.h"

namespace {

// Leaf words at or above kLeafChar announce a value stored in the bytes that follow. Words below
// it are the value itself, as ReadNumericLeaf handles them.
constexpr uint16_t kLeafChar = 0x8000, kLeafShort = 0x8001, kLeafUShort = 0x8002, kLeafLong = 0x8003,
                   kLeafULong = 0x8004;
constexpr uint8_t kPadLeafFirst = 0xF1;  // 0xF1..0xFF: pad bytes, the low nibble counts them

struct BaseName {
    uint8_t base;
    const char* name;
};
// Lookup from the low byte of a primitive index to its printed name. Several bytes share a name,
// for example 0x10 and 0x70 are both "char". PointedPrimitive and PrimitiveTypeName treat a byte
// missing here as no known type.
const BaseName kBaseNames[] = {
    {0x10, "char"},  {0x20, "unsigned char"}, {0x70, "char"},      {0x71, "wchar"},        {0x11, "short"},
    {0x21, "unsigned short"}, {0x72, "short"}, {0x73, "unsigned short"}, {0x74, "int"}, {0x75, "unsigned int"},
    {0x12, "long"},  {0x22, "unsigned long"}, {0x76, "long long"}, {0x77, "unsigned long long"}, {0x40, "float"},
    {0x41, "double"},
};

// Linear search. nullptr for an unlisted byte is the "unknown" signal to the callers.
const char* BaseTypeName(uint32_t base) {
    for (const BaseName& b : kBaseNames)
        if (b.base == base) return b.name;
    return nullptr;
}

// Clears first, so the caller's earlier contents never carry into the result.
bool ReadName(ByteRange r, uint32_t offset, std::string* name) {
    name->clear();
    return GetCountedName(r, offset, name);
}

// A structure or union body: the fixed words, then the length leaf and the name.
bool ReadAggregate(const TypeView& view, uint32_t fixed, StructInfo* info) {
    // fixed is the byte count of the words before the size leaf: 10 for a structure, 6 for a
    // union. The field list is always the word at body offset 2.
    uint32_t at = fixed;
    if (!GetU16(view.body, 2, &info->field_list) || !ReadNumericLeaf(view.body, &at, &info->size)) return false;
    // The name read's result is not checked, so a record whose size leaf reads still counts as
    // read.
    ReadName(view.body, at, &info->name);
    return true;
}

// Declared ahead because RecordName and NameWithin call each other.
std::string NameWithin(const TypeTable& types, uint32_t type, int depth);

// Spells one record C-style: pointers append " *", arrays "[n]" and procedures " ()" after the
// name of the type they refer to. Any failed read yields "unknown type", which TypeName then looks
// for anywhere in the composed string.
std::string RecordName(const TypeTable& types, const TypeView& view, int depth) {
    switch (view.leaf) {
        case kLeafPointer: {
            uint16_t pointed = 0;
            return ReadPointer(view, &pointed) ? NameWithin(types, pointed, depth + 1) + " *" : "unknown type";
        }
        case kLeafStructure:
        case kLeafUnion: {
            StructInfo info;
            if (!ReadStructure(view, &info)) return "unknown type";
            return std::string(view.leaf == kLeafStructure ? "struct " : "union ") + info.name;
        }
        case kLeafEnum: {
            EnumInfo info;
            return ReadEnum(view, &info) ? "enum " + info.name : "unknown type";
        }
        case kLeafArray: {
            ArrayInfo info;
            if (!ReadArray(view, &info)) return "unknown type";
            // The element count is the array's byte size divided by the element's size: 40 bytes
            // of a 4-byte int give "[10]". An element of unknown size (0) leaves the brackets
            // empty instead of dividing by zero.
            uint32_t element = TypeSize(types, info.element);
            std::string count = element ? std::to_string(info.size / element) : "";
            return NameWithin(types, info.element, depth + 1) + "[" + count + "]";
        }
        case kLeafProcedure: {
            uint16_t result = 0;
            return GetU16(view.body, 0, &result) ? NameWithin(types, result, depth + 1) + " ()" : "unknown type";
        }
        default:
            return "unknown type";
    }
}

std::string NameWithin(const TypeTable& types, uint32_t type, int depth) {
    // A primitive ends the chain, so it is named even past the depth limit.
    if (IsPrimitive(type)) return PrimitiveTypeName(type);
    TypeView view;
    if (depth > kTypeDepthLimit || !ResolveType(types, type, &view)) return "unknown type";
    return RecordName(types, view, depth);
}

// Byte size of a type, or 0 when unknown. Pointer records count as 4 bytes, matching primitive
// pointers in PrimitiveSize. Structures, unions and arrays use their size leaf, and an enum takes
// its underlying type's size.
uint32_t SizeWithin(const TypeTable& types, uint32_t type, int depth) {
    if (IsPrimitive(type)) return PrimitiveSize(type);
    TypeView view;
    if (depth > kTypeDepthLimit || !ResolveType(types, type, &view)) return 0;
    switch (view.leaf) {
        case kLeafPointer: return 4;
        case kLeafStructure:
        case kLeafUnion: {
            StructInfo info;
            return ReadStructure(view, &info) ? info.size : 0;
        }
        case kLeafArray: {
            ArrayInfo info;
            return ReadArray(view, &info) ? info.size : 0;
        }
        case kLeafEnum: {
            EnumInfo info;
            return ReadEnum(view, &info) ? SizeWithin(types, info.underlying, depth + 1) : 0;
        }
        default: return 0;
    }
}

}  // namespace

// A 16-bit word below kLeafChar is itself the value; otherwise the word names the width of the
// value that follows. Signed kinds are sign-extended, so kLeafChar followed by 0xFF gives
// 0xFFFFFFFF. The offset moves past the leaf word before the payload is read, so on a false return
// it may already have advanced by 2.
bool ReadNumericLeaf(ByteRange r, uint32_t* offset, uint32_t* value) {
    uint16_t leaf;
    if (!GetU16(r, *offset, &leaf)) return false;
    *offset += 2;
    if (leaf < kLeafChar) {
        *value = leaf;
        return true;
    }
    uint8_t u8;
    uint16_t u16;
    switch (leaf) {
        case kLeafChar:
            if (!GetU8(r, *offset, &u8)) return false;
            *value = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(u8)));
            *offset += 1;
            return true;
        case kLeafShort:
        case kLeafUShort:
            if (!GetU16(r, *offset, &u16)) return false;
            *value = leaf == kLeafShort ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(u16))) : u16;
            *offset += 2;
            return true;
        // Both read four bytes unchanged; signedness is left to the caller's reading of the value.
        case kLeafLong:
        case kLeafULong:
            if (!GetU32(r, *offset, value)) return false;
            *offset += 4;
            return true;
        // Any other leaf at or above kLeafChar is rejected, because its payload length is not
        // known here.
        default:
            return false;
    }
}

bool ResolveType(const TypeTable& types, uint32_t index, TypeView* view) {
    // Record indexes must fit the 16-bit argument of TypeRecord.
    if (IsPrimitive(index) || index > 0xFFFF) return false;
    uint32_t size = 0;
    const uint8_t* record = TypeRecord(types, static_cast<uint16_t>(index), &size);
    ByteRange r{record, size};
    // The leaf is the word at offset 2 and the body starts at offset 4. Bounded reads mean the
    // leaf read only succeeds when size is at least 4, so size - 4 cannot wrap.
    if (!record || !GetU16(r, 2, &view->leaf)) return false;
    view->body = SubRange(r, 4, size - 4);
    return true;
}

bool ReadStructure(const TypeView& view, StructInfo* info) {
    if (view.leaf == kLeafStructure) return ReadAggregate(view, 10, info);  // count, field, property, dlist, vshape
    if (view.leaf == kLeafUnion) return ReadAggregate(view, 6, info);       // count, field, property
    return false;
}

// Enum body: underlying type at offset 2, field list at 4, name at 8. The name read may fail
// without failing the call.
bool ReadEnum(const TypeView& view, EnumInfo* info) {
    if (view.leaf != kLeafEnum || !GetU16(view.body, 2, &info->underlying) || !GetU16(view.body, 4, &info->field_list))
        return false;
    ReadName(view.body, 8, &info->name);
    return true;
}

bool ReadArray(const TypeView& view, ArrayInfo* info) {
    // The size leaf starts at body offset 4 after the element word at 0; the word at 2 is not
    // read.
    uint32_t at = 4;
    if (view.leaf != kLeafArray || !GetU16(view.body, 0, &info->element) || !ReadNumericLeaf(view.body, &at, &info->size))
        return false;
    ReadName(view.body, at, &info->name);
    return true;
}

bool ReadPointer(const TypeView& view, uint16_t* pointed) {
    return view.leaf == kLeafPointer && GetU16(view.body, 2, pointed);
}

// Walks a field-list record entry by entry and returns the entries gathered so far when it stops.
// Members and enumerates are the only entries whose length is computed here. The first other leaf,
// or the first read that fails, ends the walk.
std::vector<FieldEntry> FieldListEntries(const TypeTable& types, uint16_t field_list) {
    std::vector<FieldEntry> entries;
    TypeView view;
    if (!ResolveType(types, field_list, &view) || view.leaf != kLeafFieldList) return entries;
    ByteRange r = view.body;
    uint32_t at = 0;
    while (at + 2 <= r.size) {
        uint8_t first = r.data[at];
        if (first >= kPadLeafFirst) {
            // Pad bytes are skipped by the count in their low nibble, e.g. 0xF2 skips two bytes.
            at += first & 0x0F;
            continue;
        }
        FieldEntry e;
        GetU16(r, at, &e.leaf);
        uint32_t next = at + 2;
        if (e.leaf == kLeafMember) {
            if (!GetU16(r, next, &e.type)) break;
            next += 4;  // type, attribute
        } else if (e.leaf == kLeafEnumerate) {
            next += 2;  // attribute
        } else {
            break;  // an entry this reader does not know: its length is unknown
        }
        if (!ReadNumericLeaf(r, &next, &e.offset_or_value) || !ReadName(r, next, &e.name)) break;
        // The counted name takes one length byte plus its characters, so a 5-character name
        // starting at next puts the following entry at next + 6.
        at = next + 1 + static_cast<uint32_t>(e.name.size());
        entries.push_back(std::move(e));
    }
    return entries;
}

// Returns the base byte of a primitive pointer when kBaseNames lists it, e.g. 0x474 (mode 4, base
// 0x74) gives 0x74. The generic pointer and unlisted bases give 0.
uint32_t PointedPrimitive(uint32_t pointer_type) {
    if (!IsPrimitivePointer(pointer_type) || pointer_type == kTypeGenericPointer) return 0;
    uint32_t base = pointer_type & 0xFF;
    return BaseTypeName(base) ? base : 0;
}

// Procedure kinds and primitive pointers are 4 bytes. Otherwise the low byte decides: base 0x03
// (kTypeVoid's) takes no space, and unlisted bases default to 4.
uint32_t PrimitiveSize(uint32_t type) {
    if (type == kTypeLocalProc || type == kTypeGlobalProc || IsPrimitivePointer(type)) return 4;
    switch (type & 0xFF) {
        case 0x03: return 0;
        case 0x10: case 0x20: case 0x70: case 0x30: return 1;
        case 0x11: case 0x21: case 0x72: case 0x73: case 0x71: case 0x31: return 2;
        case 0x13: case 0x23: case 0x76: case 0x77: case 0x41: return 8;
        case 0x42: return 10;
        default: return 4;
    }
}

uint32_t TypeSize(const TypeTable& types, uint32_t type) { return SizeWithin(types, type, 0); }

// A few whole indexes have fixed names; the rest split into pointer mode and base byte. Modes
// above 5 and indexes past 0x5FF are unknown, and a nonzero mode with base 0x03 is "void *".
// Otherwise the kBaseNames name gets " *" when the mode is nonzero. Bases 0x76 and 0x77 are the
// exception: their pointer forms are named only by the fixed cases.
std::string PrimitiveTypeName(uint32_t type) {
    switch (type) {
        case 0x00: return "unknown type";
        case 0x01: return "Absolute";
        case 0x02: return "Pointer";
        case 0x03: return "Void";
        case 0x60: return "Bit";
        case 0x61: return "Pascal CHAR";
        case 0x510: return "signed char *";
        case 0x320: return "char *";
        case 0x476: return "pointer to long long";
        case 0x477: return "pointer to unsigned long long";
        default: break;
    }
    uint32_t mode = PointerMode(type), base = type & 0xFF;
    if (type > 0x5FF || mode > 5) return "unknown type";
    if (mode && base == 0x03) return "void *";
    const char* name = BaseTypeName(base);
    if (!name || (mode && (base == 0x76 || base == 0x77))) return "unknown type";
    return mode ? std::string(name) + " *" : std::string(name);
}

std::string TypeName(const TypeTable& types, uint32_t type) {
    std::string name = NameWithin(types, type, 0);
    // An "unknown type" anywhere in the composed name, such as an array's element, turns the whole
    // result into "unknown type". Callers therefore never see a partly known spelling.
    return name.find("unknown type") == std::string::npos ? name : "unknown type";
}

// Tries every record index from kFirstRecordType on and skips those that fail to resolve. Only
// structures, unions and arrays are compared, and an array counts only with a non-empty name.
bool NamesRecordType(const TypeTable& types, const std::string& name) {
    for (uint32_t i = 0; i < types.count; ++i) {
        TypeView view;
        if (!ResolveType(types, kFirstRecordType + i, &view)) continue;
        if (view.leaf == kLeafStructure || view.leaf == kLeafUnion) {
            StructInfo info;
            if (ReadStructure(view, &info) && info.name == name) return true;
        } else if (view.leaf == kLeafArray) {
            ArrayInfo info;
            if (ReadArray(view, &info) && !info.name.empty() && info.name == name) return true;
        }
    }
    return false;
}
