#pragma once
// The text of a value of the stopped debuggee, by its CodeView type: integers in the
// display base, characters, strings, floating point, pointers followed, and structures,
// unions, arrays, enumerations and procedures from the type records. Nothing here writes
// to the debuggee; an unreadable value gives a text saying so.
#include <cstdint>
#include <string>

#include "debugger/debug_session.h"
#include "debugger/type_records.h"

inline constexpr int kStringShown = 50;        // output characters of a quoted string
inline constexpr uint32_t kArrayElementsShown = 20;

// Where values are read and named: the image, the debuggee's memory, and the frame whose
// locals are meant.
struct ValueScope {
    const DebugImage* image = nullptr;
    const DebugTarget* target = nullptr;
    Registers registers;
    int module = 0;
    DebugFunction* function = nullptr;
    uint32_t frame = 0;  // EBP of the function's frame
    uint32_t base = 10;  // 10 or 16

    const TypeTable& Types() const { return TypesOfModule(*image, module); }
    bool Read(uint32_t address, void* out, uint32_t size) const {
        return target && target->read && target->read(target->context, address, out, size);
    }
};

// The current function's frame at the stop.
ValueScope ScopeOf(const DebugSession& s);

std::string FloatText(double value);
// "a\tb" with its escapes, at most kStringShown characters of output, the quotes included.
std::string QuotedText(const std::string& text);
// Characters from the address up to a NUL, at most `limit`; false when the first is unreadable.
bool ReadCString(const ValueScope& scope, uint32_t address, uint32_t limit, std::string* text);
std::string FormatInteger(uint32_t value, bool is_signed, uint32_t base);
std::string FormatLongLong(uint64_t value, bool is_signed, uint32_t base);
// A variable of a primitive type at the address (a pointer variable is read, then followed).
std::string FormatPrimitive(const ValueScope& scope, uint32_t address, uint32_t type);
// A variable of any type at the address; structures and unions show their members while
// depth is above 0.
std::string FormatValue(const ValueScope& scope, uint32_t address, uint32_t type, int depth);
