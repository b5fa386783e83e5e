/*
 * Builds the log lines the engine writes for each kind of debug event and names exception codes by
 * a linear search of a fixed table. ExceptionName and KnownExceptionName share that lookup and
 * differ only in their fallback text. CleanDebugString turns the raw bytes read from a debuggee's
 * debug string into narrow text, and ShownToUser decides which of those strings also reach the
 * user.
 */
#include "debugger/debug_events.h"

#include <cstring>

#include "shell/format_buffer.h"

namespace {

struct NamedCode {
    uint32_t code;
    const char* name;
};

// The first entry whose code matches wins; any code not listed here falls back to the caller's
// default text.
const NamedCode kExceptionNames[] = {
    {0xC0000005, "Access Violation"},     {0x80000002, "Datatype Misalignment"},
    {0xC000008C, "Array Bound Exceeded"}, {0xC000008D, "FP Denormal Operand"},
    {0xC000008E, "FP Divide By Zero"},    {0xC000008F, "FP Inexact result"},
    {0xC0000090, "FP Invalid operation"}, {0xC0000091, "FP Overflow"},
    {0xC0000092, "FP Stack Check"},       {0xC0000093, "FP Underflow"},
    {0xC0000094, "Divide By Zero"},       {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"}, {0xC0000025, "In Page Error"},
    {0xC00000FD, "Stack overflow"},       {0x40010003, "Terminate Thread"},
    {0x40010004, "Terminate Process"},    {0x40010005, "Control+C"},
    {0x40010008, "Control+Break"},        {0x000006B5, "RPC:Unknown Interface"},
    {0x000006BA, "RPC:Server Unavailable"}, {0xC000001D, "Illegal instruction"},
};

// Returns nullptr for an unlisted code, so each caller picks its own fallback.
const char* NameOf(uint32_t code) {
    for (const NamedCode& n : kExceptionNames)
        if (n.code == code) return n.name;
    return nullptr;
}

}  // namespace

std::string ExceptionName(uint32_t code) {
    if (const char* name = NameOf(code)) return name;
    // The cast prints codes with the top bit set as negative numbers: 0x80000003, which is not in
    // the table, gives "Unknown (code -2147483645)".
    return FormatString("Unknown (code %d)", static_cast<int>(code));
}

const char* KnownExceptionName(uint32_t code) {
    const char* name = NameOf(code);
    return name ? name : "unknown";
}

std::string ExceptionLogLine(uint32_t code, uint32_t address, bool first_chance) {
    // The chance suffix is appended after formatting, so the line always ends with it.
    return FormatString("Exception: %s at address 0x%x", ExceptionName(code).c_str(), address) +
           (first_chance ? " - First Chance" : " - Second Chance");
}

std::string ThreadCreatedLogLine(uint32_t thread, uint32_t local_base, uint32_t start) {
    return FormatString("Creating thread: hThread: 0x%X,\tLocal base: 0x%X, start at 0x%X", thread, local_base, start);
}

std::string ProcessCreatedLogLine(const ProcessCreation& p) {
    return FormatString("CreateProcess: hProcess 0x%X hThread 0x%X lpBaseOfImage:0x%X dwDebugInfoFileOffset: %u "
                        "nDebugInfoSize: %u lpThreadLocalBase:0x%X lpStartAddress:0x%X lpImageName:0x%X fUnicode: %u",
                        p.process, p.thread, p.base, p.debug_info_offset, p.debug_info_size, p.local_base, p.start,
                        p.image_name, p.unicode);
}

std::string ChildProcessLogLine(uint32_t process) { return FormatString("Create Process. hProcess 0x%X", process); }

std::string ThreadExitLogLine(uint32_t thread_id, uint32_t exit_code) {
    return FormatString("Thread 0x%x finished with code %d", thread_id, static_cast<int>(exit_code));
}

std::string ProcessExitLogLine(uint32_t exit_code) {
    return FormatString("Exit Process: Exit code: %d", static_cast<int>(exit_code));
}

std::string DllLoadLogLine(const std::string& name, uint32_t base, uint32_t modules_added) {
    // An empty name gives a placeholder that starts with its own blank, so the line carries two
    // blanks after the colon.
    std::string line = "Load DLL: " + (name.empty() ? std::string(" impossible to get dll name") : name);
    line += FormatString(" Base 0x%x", base);
    // The symbol count goes on a second line, which AddToLog splits off, and only when at least
    // one module was added.
    if (modules_added) line += FormatString("\n + Loaded symbols for dll: %d modules", static_cast<int>(modules_added));
    return line;
}

std::string DllUnloadLogLine(uint32_t base) { return FormatString("Unload DLL: base 0x%x", base); }

// The embedded line feed makes this two log lines, the text on the second.
std::string DebugStringLogLine(const std::string& text) { return "Output Debug String: \n + \"" + text + "\""; }

std::string RipLogLine(uint32_t error, uint32_t type) {
    return FormatString("RIP\n + %s%d\n + %s%d", "dwError: ", static_cast<int>(error), "dwType: ", static_cast<int>(type));
}

std::string UnknownEventLogLine(uint32_t code) { return FormatString("Debug Event:Unknown [0x%x]", code); }

std::string CleanDebugString(const uint8_t* bytes, uint32_t size) {
    if (size > kDebugStringMax) size = kDebugStringMax;
    std::string text;
    // Treated as UTF-16 when the first byte is non-zero and the second is zero: bytes
    // 'H',0,'i',0,0,0 give units 0x48 and 0x69, then stop at the zero unit, giving "Hi".
    if (size > 1 && bytes[1] == 0 && bytes[0] != 0) {
        // Stopping at i + 1 < size skips an odd trailing byte.
        for (uint32_t i = 0; i + 1 < size; i += 2) {
            uint16_t unit = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
            if (!unit) break;
            // Units at or above 0x100 have no single-byte form here and become '?'.
            text.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
        }
    } else {
        // strnlen stops at the first NUL, or at size when there is none.
        text.assign(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), size));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '\0')) text.pop_back();
    return text;
}

// A string shorter than four characters compares unequal, so it is shown, and so is an empty one.
bool ShownToUser(const std::string& debug_string) { return debug_string.compare(0, 4, "LDR:") != 0; }
