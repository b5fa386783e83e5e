/*
 * Turns bytes read from the stopped debuggee into display text according to their CodeView type.
 * FormatValue enters Nested, which sends primitive indexes to FormatPrimitive and record indexes
 * to RecordValue. RecordValue handles pointers, structures, arrays and enums, and calls back into
 * Nested for each part. Two counters travel along: depth limits how far structures and arrays are
 * expanded, and nesting, raised at each step, stops at kTypeDepthLimit. Each memory read goes
 * through ValueScope::Read, and a failed read becomes text such as "<bad address 0x...>".
 */
#include "debugger/value_format.h"

#include <cstdio>
#include <cstring>

#include "shell/format_buffer.h"

namespace {

// Positive values in [kFixedLow, kFixedHigh] print in fixed notation. Negatives and values outside
// the range use %g.
constexpr double kFixedLow = 1e-15, kFixedHigh = 1e15;
// Char arrays read at most this many bytes, however large the array is.
constexpr uint32_t kCharArrayRead = 256;

std::string Hex(uint32_t value) { return FormatString("0x%x", value); }

// Tab, newline, CR and the double quote get backslash escapes. Other control bytes and DEL become
// a backslash and a decimal number, e.g. 0x07 gives "\07" and 0x7F gives "\127".
std::string Escaped(unsigned char c) {
    switch (c) {
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '"': return "\\\"";
        default: return c < 0x20 || c == 0x7F ? FormatString("\\%02d", c) : std::string(1, static_cast<char>(c));
    }
}

// Prints the number, then the character in single quotes. A double quote stays bare there, so byte
// 0x22 gives 34 '"'. A signed 0xFF shows as -1.
std::string CharValue(uint8_t byte, bool is_signed) {
    int number = is_signed ? static_cast<int8_t>(byte) : byte;
    return FormatString("%d '", number) + (byte == '"' ? std::string("\"") : Escaped(byte)) + "'";
}

template <typename T>
bool ReadAs(const ValueScope& scope, uint32_t address, T* value) {
    return scope.Read(address, value, sizeof(T));
}

// The variable holds a 32-bit pointer: read it, then read up to kStringShown bytes of the string
// it points to. The pointer is shown in hex before the quoted text.
std::string CharPointer(const ValueScope& scope, uint32_t address) {
    uint32_t pointer = 0;
    if (!ReadAs(scope, address, &pointer)) return "<Uninitialized pointer>";
    if (!pointer) return "NULL";
    std::string text;
    if (!ReadCString(scope, pointer, kStringShown, &text)) return Hex(pointer) + " <Uninitialized pointer>";
    return Hex(pointer) + " " + QuotedText(text);
}

std::string DoubleAt(const ValueScope& scope, uint32_t address) {
    double value;
    return ReadAs(scope, address, &value) ? FloatText(value) : FormatString("<bad address 0x%x>", address);
}

// Shows the pointer's type, its value and, for a known non-void element, the pointed-to value: an
// int pointer holding 0x400000 becomes "int * 0x400000 = 7". When the base byte has no name, the
// whole pointer index is named instead.
std::string PointerToPrimitive(const ValueScope& scope, uint32_t address, uint32_t type) {
    uint32_t pointer = 0;
    if (!ReadAs(scope, address, &pointer)) return FormatString("<bad address 0x%x>", address);
    uint32_t pointed = PointedPrimitive(type);
    std::string text = (pointed ? PrimitiveTypeName(pointed) : PrimitiveTypeName(type)) + FormatString(" * 0x%x", pointer);
    if (!pointer) return text + " = NULL";
    if (!pointed || pointed == kTypeVoid) return text;
    std::string value = FormatPrimitive(scope, pointer, pointed);
    return text + " = " + value;
}

std::string Nested(const ValueScope& scope, uint32_t address, uint32_t type, int depth, int nesting);

// Each member is formatted at the structure's address plus its offset, one per line, with depth
// lowered by one. Enumerates and other entries are skipped.
std::string Members(const ValueScope& scope, uint32_t address, uint16_t field_list, int depth, int nesting) {
    std::string text = "{ ";
    for (const FieldEntry& e : FieldListEntries(scope.Types(), field_list)) {
        if (e.leaf != kLeafMember) continue;
        text += e.name + ": " + Nested(scope, address + e.offset_or_value, e.type, depth - 1, nesting + 1) + "\n";
    }
    return text + " }";
}

// Arrays of the three char bases show as one string, read up to the array size (capped at
// kCharArrayRead) or the first NUL. The prefix counts the characters read, so "hi" gives [0..2].
// Other arrays show at most kArrayElementsShown elements, each at address + i * element size. An
// element of unknown size shows nothing.
std::string ArrayValue(const ValueScope& scope, uint32_t address, const ArrayInfo& info, int depth, int nesting) {
    uint32_t element = info.element;
    if (element == 0x10 || element == 0x70 || element == 0x20) {
        std::string text;
        if (!ReadCString(scope, address, info.size < kCharArrayRead ? info.size : kCharArrayRead, &text))
            return FormatString("<bad address 0x%x>", address);
        return FormatString("[0..%d] = ", static_cast<int>(text.size())) + QuotedText(text);
    }
    uint32_t size = TypeSize(scope.Types(), element);
    uint32_t count = size ? info.size / size : 0;
    if (count > kArrayElementsShown) count = kArrayElementsShown;
    std::string text;
    for (uint32_t i = 0; i < count; ++i)
        text += (i ? "\n" : "") + FormatString("[%u] ", i) + Nested(scope, address + i * size, element, depth - 1, nesting + 1);
    return text;
}

// The underlying size must be 1 to 4 bytes so the read fits the zeroed 32-bit value. On the
// little-endian x86 target, narrower reads fill its low bytes. The value must equal an enumerate's
// value exactly; no match gives "<error>".
std::string EnumValue(const ValueScope& scope, uint32_t address, const EnumInfo& info) {
    uint32_t value = 0;
    uint32_t size = TypeSize(scope.Types(), info.underlying);
    if (size == 0 || size > 4 || !scope.Read(address, &value, size)) return FormatString("<bad address 0x%x>", address);
    for (const FieldEntry& e : FieldListEntries(scope.Types(), info.field_list))
        if (e.leaf == kLeafEnumerate && e.offset_or_value == value) return e.name;
    return "<error>";
}

// The image's symbol at the address as name(), else the bare hex address.
std::string ProcedureValue(const ValueScope& scope, uint32_t address) {
    const char* name = NameOfAddress(*scope.image, address);
    return name ? FormatString("%s()", name) : Hex(address);
}

// Structures print as "{ ... }" plus their address once depth is 0 or below; arrays are cut only
// when depth is negative. A followed pointer keeps depth unchanged, so the structure it points to
// expands at the same level. Nesting still grows and ends a pointer cycle at kTypeDepthLimit.
std::string RecordValue(const ValueScope& scope, uint32_t address, uint32_t type, int depth, int nesting) {
    TypeView view;
    if (nesting > kTypeDepthLimit || !ResolveType(scope.Types(), type, &view)) return "unknown type";
    switch (view.leaf) {
        case kLeafPointer: {
            uint16_t pointed = 0;
            uint32_t pointer = 0;
            if (!ReadPointer(view, &pointed)) return "unknown type";
            if (!ReadAs(scope, address, &pointer)) return FormatString("<bad address 0x%x>", address);
            if (!pointer) return "NULL";
            if (IsPrimitive(pointed)) return FormatString("0x%x = ", pointer) + FormatPrimitive(scope, pointer, pointed);
            return FormatString("0x%x -> ", pointer) + Nested(scope, pointer, pointed, depth, nesting + 1);
        }
        case kLeafStructure:
        case kLeafUnion: {
            StructInfo info;
            if (!ReadStructure(view, &info)) return "unknown type";
            if (depth <= 0) return FormatString("{ ... } 0x%x", address);
            return Members(scope, address, info.field_list, depth, nesting);
        }
        case kLeafArray: {
            ArrayInfo info;
            if (depth < 0) return FormatString("[ ... ] 0x%x", address);
            return ReadArray(view, &info) ? ArrayValue(scope, address, info, depth, nesting) : "unknown type";
        }
        case kLeafEnum: {
            EnumInfo info;
            return ReadEnum(view, &info) ? EnumValue(scope, address, info) : "unknown type";
        }
        case kLeafProcedure: return ProcedureValue(scope, address);
        default: return "unknown type";
    }
}

std::string Nested(const ValueScope& scope, uint32_t address, uint32_t type, int depth, int nesting) {
    if (IsPrimitive(type)) return FormatPrimitive(scope, address, type);
    return RecordValue(scope, address, type, depth, nesting);
}

}  // namespace

// The frame starts as the current EBP, and any display base other than 16 falls back to 10.
ValueScope ScopeOf(const DebugSession& s) {
    ValueScope scope;
    scope.image = &s.image;
    scope.target = &s.target;
    scope.registers = s.registers;
    scope.module = s.current_module;
    scope.function = s.current_function;
    scope.frame = s.registers.ebp;
    // Stopped in code below the function (a library): its frame as the stack walk found it.
    if (s.current_function && !InsideCurrentFunction(s, s.registers.eip) && s.current_function->last_frame)
        scope.frame = s.current_function->last_frame;
    scope.base = s.display_base == 16 ? 16 : 10;
    return scope;
}

// Zero prints as "0.0". In the fixed range, 15 decimals are printed and trailing zeros trimmed,
// keeping one digit after the point: 2.5 gives "2.500000000000000" and then "2.5", and 3.0 gives
// "3.0". Both paths strip the left padding that the field width adds.
std::string FloatText(double value) {
    if (value == 0) return "0.0";
    char text[400];
    if (value >= kFixedLow && value <= kFixedHigh) {
        snprintf(text, sizeof text, "%30.15f", value);
        std::string s = text;
        s.erase(0, s.find_first_not_of(' '));
        size_t point = s.find('.');
        size_t last = s.find_last_not_of('0');
        if (point != std::string::npos) s.erase(last > point ? last + 1 : point + 2);
        return s;
    }
    snprintf(text, sizeof text, "%15g", value);
    std::string s = text;
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::string QuotedText(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        std::string piece = Escaped(c);
        // Stops before an escape that would push the text plus the closing quote past
        // kStringShown. The output, quotes included, stays within the limit, and an escape is
        // never cut in half.
        if (out.size() + piece.size() + 1 > static_cast<size_t>(kStringShown)) break;
        out += piece;
    }
    return out + "\"";
}

// Blocks are 64 bytes, or fewer near the limit. A string that ends just before unreadable memory
// is still found through the single-byte retry. Once some bytes are read, a later failure returns
// true with what was gathered. Reaching limit without a NUL returns limit bytes.
bool ReadCString(const ValueScope& scope, uint32_t address, uint32_t limit, std::string* text) {
    text->clear();
    char block[64];
    // Whole blocks while they read; near the end of a mapping byte by byte.
    while (text->size() < limit) {
        uint32_t want = limit - static_cast<uint32_t>(text->size());
        if (want > sizeof block) want = sizeof block;
        uint32_t at = address + static_cast<uint32_t>(text->size());
        if (!scope.Read(at, block, want)) {
            if (!scope.Read(at, block, 1)) return !text->empty();
            want = 1;
        }
        const void* nul = memchr(block, 0, want);
        size_t used = nul ? static_cast<const char*>(nul) - block : want;
        text->append(block, used);
        if (nul) return true;
    }
    return true;
}

// Hex ignores is_signed and shows the 32-bit pattern, so -1 gives 0xffffffff.
std::string FormatInteger(uint32_t value, bool is_signed, uint32_t base) {
    if (base == 16) return Hex(value);
    return is_signed ? FormatString("%d", static_cast<int32_t>(value)) : FormatString("%u", value);
}

// Builds digits by repeated division. Only decimal shows a sign, and the magnitude is the
// two's-complement negation, so the most negative value still prints correctly. Hex digits here
// are upper case, unlike Hex.
std::string FormatLongLong(uint64_t value, bool is_signed, uint32_t base) {
    bool negative = is_signed && base != 16 && static_cast<int64_t>(value) < 0;
    uint64_t magnitude = negative ? ~value + 1 : value;
    std::string digits;
    do {
        uint32_t d = static_cast<uint32_t>(magnitude % base);
        digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        magnitude /= base;
    } while (magnitude);
    return (negative ? "-" : "") + std::string(base == 16 ? "0x" : "") + digits;
}

// Exact indexes come first: procedure kinds print their address, since that is the function;
// chars, 16-bit integers, float, double and several pointer indexes read and format their bytes.
// Remaining primitive pointers go to PointerToPrimitive. Everything else reads 64 bits for the
// four long-long bases, and otherwise 32 bits, signed unless the base is 0x22 or 0x75.
std::string FormatPrimitive(const ValueScope& scope, uint32_t address, uint32_t type) {
    switch (type) {
        case kTypeLocalProc:
        case kTypeGlobalProc: return FormatString("function at 0x%x", address);
        case kTypeVoid: return "(void)";
        case 0x10: case 0x70: case 0x20: {
            uint8_t byte;
            if (!ReadAs(scope, address, &byte)) return FormatString("<bad address 0x%x>", address);
            return CharValue(byte, type != 0x20);
        }
        case 0x11: case 0x72: case 0x21: case 0x73: {
            uint16_t word;
            if (!ReadAs(scope, address, &word)) return FormatString("<bad address 0x%x>", address);
            bool is_signed = type == 0x11 || type == 0x72;
            return FormatInteger(is_signed ? static_cast<uint32_t>(static_cast<int16_t>(word)) : word, is_signed, scope.base);
        }
        case 0x40: {
            float value;
            return ReadAs(scope, address, &value) ? FloatText(value) : FormatString("<bad address 0x%x>", address);
        }
        case 0x41: return DoubleAt(scope, address);
        case 0x441: {
            uint32_t pointer = 0;
            if (!ReadAs(scope, address, &pointer)) return "<Uninitialized pointer>";
            return pointer ? DoubleAt(scope, pointer) : "<NULL>";
        }
        case 0x410: case 0x420: case 0x470: return CharPointer(scope, address);
        case kTypeVoidPointer: {
            uint32_t pointer = 0;
            if (!ReadAs(scope, address, &pointer)) return "void * <uninitialized pointer>";
            return pointer ? FormatString("void * 0x%x", pointer) : "void * NULL";
        }
        default: break;
    }
    if (IsPrimitivePointer(type)) return PointerToPrimitive(scope, address, type);
    // An address of 0 is shown as NULL without a read.
    if (!address) return "NULL";
    uint32_t base = type & 0xFF;
    if (base == 0x76 || base == 0x77 || base == 0x13 || base == 0x23) {
        uint64_t value;
        if (!ReadAs(scope, address, &value)) return FormatString("<bad address 0x%x>", address);
        return FormatLongLong(value, base == 0x76 || base == 0x13, scope.base);
    }
    uint32_t value;
    if (!ReadAs(scope, address, &value)) return FormatString("<bad address 0x%x>", address);
    return FormatInteger(value, !(base == 0x22 || base == 0x75), scope.base);
}

std::string FormatValue(const ValueScope& scope, uint32_t address, uint32_t type, int depth) {
    return Nested(scope, address, type, depth, 0);
}
