/*
 * Offers printf-style formatting into one shared static buffer, into a caller's buffer, or into a
 * string sized to fit.
 */
#include "shell/format_buffer.h"

#include <cstdarg>
#include <cstdio>

namespace {
char g_format_buffer[kFormatBufferSize];
}

char* FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(g_format_buffer, sizeof g_format_buffer, format, args);
    va_end(args);
    return g_format_buffer;
}

char* FormatInto(char* dest, size_t size, const char* format, ...) {
    if (size == 0) return dest;
    va_list args;
    va_start(args, format);
    vsnprintf(dest, size, format, args);
    va_end(args);
    return dest;
}

std::string FormatString(const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    // The first pass only measures, and the second uses the copied va_list because the first one
    // is used up. A negative result gives an empty string.
    int n = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) vsnprintf(&text[0], text.size() + 1, format, again);
    va_end(again);
    return text;
}
