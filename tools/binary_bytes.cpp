/*
 * Turns what the user types into bytes for the binary viewer and searches a source for them.
 * Integer tokens are parsed in base 10 or 16 with an overflow check, checked against the byte,
 * word or long range, and appended least significant byte first. Real tokens go through strtof or
 * strtod and are appended in the host's memory layout. FindBytes reads the source in blocks that
 * overlap, so a match that spans two reads is still found. Each parser reports its error through
 * ShowError before it returns false, and it touches its output only on success.
 */
#include "tools/binary_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// Bytes examined per read; the buffer is this plus the pattern's length.
constexpr size_t kSearchBlock = 64 * 1024;
constexpr size_t kBytesShown = 200;

// `low` is the most negative value accepted and `high` the largest unsigned one, so kWord accepts
// both "-1" and "65535", and both become 0xFFFF.
struct Range {
    int64_t low;
    uint64_t high;
    const char* message;
};
const Range kByte{0, 0xFF, "Integers from 0-255 only"};
const Range kWord{-32768, 0xFFFF, "Integers from -32768 to 65535 only"};
const Range kLong{INT32_MIN, 0xFFFFFFFFu, "Integers from -2147483648 to 4294967295 only"};

// 99 exceeds every base used, so a non-digit fails the `d >= base` test.
int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// A whole token in the base, with an optional minus (decimal) or "0x" (hexadecimal).
bool ParseInteger(const std::string& token, int base, bool* negative, uint64_t* magnitude) {
    // A minus is recognised only in base 10, and "0x" only in base 16 when something follows it;
    // "0x" alone stays at 0 and then fails on the 'x'.
    size_t at = 0;
    *negative = base == 10 && !token.empty() && token[0] == '-';
    if (*negative) ++at;
    if (base == 16 && token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) at = 2;
    // An empty token, or a lone "-", has no digits and is rejected here.
    if (at >= token.size()) return false;
    uint64_t v = 0;
    for (; at < token.size(); ++at) {
        int d = Digit(token[at]);
        // Rejects a digit outside the base, and any step where v * base + d would pass UINT64_MAX.
        if (d >= base || v > (UINT64_MAX - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return false;
        v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    }
    *magnitude = v;
    return true;
}

const char* BadNumberMessage(int base) {
    return base == 16 ? "%s: incorrect hexadecimal number" : base == 8 ? "%s: incorrect octal number" : "%s: incorrect number";
}

// The value as its low bits, when it parses and lies in the range.
bool ParseValue(const std::string& token, int base, const Range& range, uint32_t* out) {
    bool negative;
    uint64_t magnitude;
    if (!ParseInteger(token, base, &negative, &magnitude)) {
        ShowError(FormatText(BadNumberMessage(base), token.c_str()));
        return false;
    }
    // A negative value is checked against -low, which for kLong is 2147483648; this is computed in
    // int64_t, so it does not overflow.
    bool fits = negative ? magnitude <= static_cast<uint64_t>(-range.low) : magnitude <= range.high;
    if (!fits) {
        ShowError(range.message);
        return false;
    }
    *out = static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

// Least significant byte first: 0x1234 with n = 2 appends 34 12.
void PutLittle(std::vector<uint8_t>* bytes, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The whole token must convert and stay in range. errno is cleared first because the converter
// sets it only on error.
template <class Real>
bool ParseReal(const std::string& token, Real (*convert)(const char*, char**), std::vector<uint8_t>* bytes) {
    char* end = nullptr;
    errno = 0;
    Real v = convert(token.c_str(), &end);
    if (end == token.c_str() || *end || errno == ERANGE) {
        ShowError(FormatText("%s: incorrect number", token.c_str()));
        return false;
    }
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
    bytes->insert(bytes->end(), p, p + sizeof v);
    return true;
}

}  // namespace

// Text is appended as typed, untrimmed. Numbers are trimmed of blanks and appended only after they
// parse, so a failure leaves the pattern unchanged.
bool AddToPattern(std::vector<uint8_t>* pattern, PatternPiece piece, const std::string& text, bool hexadecimal) {
    if (piece == PatternPiece::Text) {
        pattern->insert(pattern->end(), text.begin(), text.end());
        return true;
    }
    const Range& range = piece == PatternPiece::Byte8 ? kByte : piece == PatternPiece::Word16 ? kWord : kLong;
    int size = piece == PatternPiece::Byte8 ? 1 : piece == PatternPiece::Word16 ? 2 : 4;
    uint32_t v;
    std::string token = text;
    // For an all-blank token, both erases clear it; the empty token then fails in ParseInteger and
    // is reported.
    token.erase(0, token.find_first_not_of(" \t"));
    token.erase(token.find_last_not_of(" \t") + 1);
    if (!ParseValue(token, hexadecimal ? 16 : 10, range, &v)) return false;
    PutLittle(pattern, v, size);
    return true;
}

std::string PatternText(const std::vector<uint8_t>& pattern) {
    std::string text;
    for (uint8_t b : pattern) text += FormatText("%02X ", b);
    return text;
}

// An empty pattern is never found. The loop stops once fewer bytes than the pattern remain after
// `at`.
bool FindBytes(const BinarySource& source, uint64_t from, const std::vector<uint8_t>& pattern, uint64_t* found) {
    if (pattern.empty()) return false;
    std::vector<uint8_t> block(kSearchBlock + pattern.size());
    for (uint64_t at = from; at < source.size && source.size - at >= pattern.size();) {
        size_t got = source.read(source.context, at, block.data(), block.size());
        // A short read that cannot hold the pattern ends the search with no match.
        if (got < pattern.size()) return false;
        auto hit = std::search(block.begin(), block.begin() + static_cast<long>(got), pattern.begin(), pattern.end());
        if (hit != block.begin() + static_cast<long>(got)) {
            *found = at + static_cast<uint64_t>(hit - block.begin());
            return true;
        }
        // With a 64 KiB block and a 4-byte pattern, got is 65540 and `at` advances 65537, so the
        // last 3 bytes are read again at the start of the next block.
        at += got - pattern.size() + 1;  // a match may start in the last bytes of the block
    }
    return false;
}

// Values collect in `parsed`, and `*bytes` is replaced only when every token succeeds. The default
// case covers doubles and any code not listed.
bool ParseTypedBytes(const std::string& text, const Representation& given, std::vector<uint8_t>* bytes) {
    const Representation r = Normalized(given);
    std::vector<uint8_t> parsed;
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        // One integer unit of `size` bytes, its bits reversed for the bit-inversed code.
        auto integer = [&](int base, const Range& range, int size, bool reversed = false) {
            uint32_t v;
            if (!ParseValue(token, base, range, &v)) return false;
            PutLittle(&parsed, reversed ? BitsReversed(v) : v, size);
            return true;
        };
        bool ok;
        switch (r.code) {
            case kHexBytes: ok = integer(16, kByte, 1); break;
            case kDecimalBytes: ok = integer(10, kByte, 1); break;
            case kUnsignedShorts: case kSignedShorts: ok = integer(r.base, kWord, 2); break;
            case kUnsignedLongs: case kSignedLongs: ok = integer(r.base, kLong, 4); break;
            // Bit-inversed values take their base from the offset form, not from r.base.
            case kBitInversed: ok = integer(r.decimal_offsets ? 10 : 16, kLong, 4, true); break;
            case kFloats: ok = ParseReal<float>(token, std::strtof, &parsed); break;
            default: ok = ParseReal<double>(token, std::strtod, &parsed); break;
        }
        if (!ok) return false;
    }
    *bytes = std::move(parsed);
    return true;
}

// Hexadecimal is used when offsets are shown in hexa, or when the token starts with "0x". A
// negative decimal value is rejected with the same message as a malformed one.
bool ParseOffset(const std::string& text, bool decimal, uint64_t* offset) {
    std::string token = text;
    token.erase(0, token.find_first_not_of(" \t"));
    token.erase(token.find_last_not_of(" \t") + 1);
    bool hex = !decimal || (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X'));
    bool negative;
    if (ParseInteger(token, hex ? 16 : 10, &negative, offset) && !negative) return true;
    ShowError(FormatText(BadNumberMessage(hex ? 16 : 10), token.c_str()));
    return false;
}

std::string ChangeCountText(uint64_t replaced) { return FormatText("%llu bytes", static_cast<unsigned long long>(replaced)); }

std::string NewBytesText(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size() && i < kBytesShown; ++i) text += FormatText("%X ", bytes[i]);
    return text;
}

// The range end is position + replaced: a change at 16 replacing 4 reads "16 - 20".
std::string ChangeSummary(uint64_t position, uint64_t replaced, size_t count) {
    return FormatText("Change bytes %llu - %llu by %llu bytes", static_cast<unsigned long long>(position),
                      static_cast<unsigned long long>(position + replaced), static_cast<unsigned long long>(count));
}
