#pragma once
// The texts the engine writes for the debug events it receives: the log lines, the names
// of exceptions, and the debug strings a program sends.
#include <cstdint>
#include <string>

inline constexpr uint32_t kExceptionAccessViolation = 0xC0000005;
inline constexpr uint32_t kExceptionBreakpoint = 0x80000003;
inline constexpr uint32_t kExceptionSingleStep = 0x80000004;

// "Access Violation", ..., or "Unknown (code %d)".
std::string ExceptionName(uint32_t code);
// The name alone, or "unknown" for a code without one (the exception window).
const char* KnownExceptionName(uint32_t code);

std::string ExceptionLogLine(uint32_t code, uint32_t address, bool first_chance);
std::string ThreadCreatedLogLine(uint32_t thread, uint32_t local_base, uint32_t start);

struct ProcessCreation {
    uint32_t process = 0, thread = 0, base = 0, debug_info_offset = 0, debug_info_size = 0;
    uint32_t local_base = 0, start = 0, image_name = 0, unicode = 0;
};
std::string ProcessCreatedLogLine(const ProcessCreation& p);
std::string ChildProcessLogLine(uint32_t process);
std::string ThreadExitLogLine(uint32_t thread_id, uint32_t exit_code);
std::string ProcessExitLogLine(uint32_t exit_code);
// name empty: the system gave none.
std::string DllLoadLogLine(const std::string& name, uint32_t base, uint32_t modules_added);
std::string DllUnloadLogLine(uint32_t base);
std::string DebugStringLogLine(const std::string& text);
std::string RipLogLine(uint32_t error, uint32_t type);
std::string UnknownEventLogLine(uint32_t code);

// A debug string as read from the debuggee (at most kDebugStringMax bytes): UTF-16 made
// narrow when its second byte is 0 and the first not, trailing NULs and line ends cut.
inline constexpr uint32_t kDebugStringMax = 2048;
std::string CleanDebugString(const uint8_t* bytes, uint32_t size);
// A string not starting "LDR:" is also shown to the user.
bool ShownToUser(const std::string& debug_string);
