#include "editor/literal_scan.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "editor/char_class.h"
#include "editor/text_search.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Bytes of C sources and plain text, most frequent first; bytes not listed are rare.
const char kCommonBytes[] =
    " e\tatinsorlcd_u(p)f,m;*=h\nb>-gx.v0y1k\"{}w/2ESTRNAILOCDP3F#&[]4!:'+8MU5B6H79GxzVXq%\\|<?jKWYZQJ";
constexpr double kTopFrequency = 0.15;  // of the most frequent byte; the others fall off as 1 / rank
// Above this share of positions holding candidates, comparing them costs more than the scan saves.
constexpr double kMaxCandidateShare = 0.02;

double ByteFrequency(unsigned char c) {
    const char* at = c ? static_cast<const char*>(memchr(kCommonBytes, c, sizeof kCommonBytes - 1)) : nullptr;
    int rank = at ? static_cast<int>(at - kCommonBytes) : 200;
    return kTopFrequency / (rank + 1);
}

double ProbeFrequency(unsigned char c, bool ignore_case) {
    if (ignore_case && IsAsciiLetter(c)) return ByteFrequency(UpperAscii(c)) + ByteFrequency(LowerAscii(c));
    return ByteFrequency(c);
}

LiteralProbe MakeProbe(const std::string& literal, int offset, bool ignore_case) {
    unsigned char c = static_cast<unsigned char>(literal[offset]);
    bool fold = ignore_case && IsAsciiLetter(c);
    return {offset, fold ? LowerAscii(c) : c, fold};
}

bool SameAt(const char* text, const std::string& literal, bool ignore_case) {
    return SameText(text, literal.data(), static_cast<int>(literal.size()), ignore_case);
}

bool OccursAt(const LiteralScan& scan, const char* at, const char* end) {
    for (const std::string& literal : scan.literals)
        if (static_cast<size_t>(end - at) >= literal.size() && SameAt(at, literal, scan.ignore_case)) return true;
    return false;
}

#ifdef __SSE2__
// A probe as vectors: the byte in every lane, and the bit to set on the text first.
struct ProbeVectors {
    __m128i byte, fold;
};

inline __m128i ProbeMatches(const LiteralProbe& probe, const ProbeVectors& v, const char* start) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + probe.offset));
    return _mm_cmpeq_epi8(_mm_or_si128(bytes, v.fold), v.byte);
}
#endif

}  // namespace

bool PrepareLiteralScan(const std::vector<std::string>& literals, bool ignore_case, LiteralScan* out) {
    *out = LiteralScan{};
    if (literals.empty() || literals.size() > kMaxScanLiterals) return false;
    LiteralScan scan;
    scan.ignore_case = ignore_case;
    double candidates = 0;
    for (const std::string& given : literals) {
        if (given.empty()) return false;
        std::string literal = given;
        if (ignore_case)
            for (char& c : literal) c = static_cast<char>(UpperAscii(c));
        // The rarest position, and the first and the last: neighbours often go together
        // (as in "struct" and "true"), ends far apart much less.
        int rarest = 0;
        for (int i = 1; i < static_cast<int>(literal.size()); ++i)
            if (ProbeFrequency(literal[i], ignore_case) < ProbeFrequency(literal[rarest], ignore_case)) rarest = i;
        int positions[kProbesPerLiteral] = {rarest, 0, static_cast<int>(literal.size()) - 1};
        double share = 1;
        for (int k = 0; k < kProbesPerLiteral; ++k) {
            bool repeated = k > 0 && (positions[k] == positions[0] || positions[k] == positions[k - 1]);
            if (!repeated) share *= ProbeFrequency(literal[positions[k]], ignore_case) * (k ? 4 : 1);
            scan.probes.push_back(MakeProbe(literal, positions[k], ignore_case));
        }
        candidates += share;
        if (literal.size() > scan.longest) scan.longest = literal.size();
        scan.literals.push_back(std::move(literal));
    }
    if (candidates > kMaxCandidateShare) return false;
    *out = std::move(scan);
    return true;
}

namespace {

// One literal whose rarest byte has one case: the C library's memchr finds that byte
// faster than the two-byte test.
const char* FindOneLiteral(const LiteralScan& scan, const char* from, const char* end) {
    const std::string& literal = scan.literals[0];
    const LiteralProbe& rarest = scan.probes[0];
    if (static_cast<size_t>(end - from) < literal.size()) return end;
    const char* last = end - literal.size() + rarest.offset;  // the rarest byte of the last place it fits
    for (const char* p = from + rarest.offset; p <= last; ++p) {
        p = static_cast<const char*>(memchr(p, rarest.byte, static_cast<size_t>(last - p) + 1));
        if (!p) break;
        if (SameAt(p - rarest.offset, literal, scan.ignore_case)) return p - rarest.offset;
    }
    return end;
}

}  // namespace

const char* FindAnyLiteral(const LiteralScan& scan, const char* from, const char* end) {
    if (scan.literals.size() == 1 && !scan.probes[0].fold) return FindOneLiteral(scan, from, end);
    const char* p = from;
#ifdef __SSE2__
    constexpr int kStep = 16;
    ProbeVectors vectors[kMaxScanLiterals * kProbesPerLiteral];
    for (size_t i = 0; i < scan.probes.size(); ++i)
        vectors[i] = {_mm_set1_epi8(static_cast<char>(scan.probes[i].byte)),
                      _mm_set1_epi8(scan.probes[i].fold ? 0x20 : 0)};
    while (end - p >= static_cast<ptrdiff_t>(kStep + scan.longest)) {
        __m128i any = _mm_setzero_si128();
        for (size_t i = 0; i < scan.probes.size(); i += kProbesPerLiteral) {
            const LiteralProbe* probe = &scan.probes[i];
            const ProbeVectors* v = &vectors[i];
            __m128i all = _mm_and_si128(ProbeMatches(probe[0], v[0], p), ProbeMatches(probe[1], v[1], p));
            any = _mm_or_si128(any, _mm_and_si128(all, ProbeMatches(probe[2], v[2], p)));
        }
        for (uint32_t mask = static_cast<uint32_t>(_mm_movemask_epi8(any)); mask; mask &= mask - 1) {
            const char* at = p + std::countr_zero(mask);
            if (OccursAt(scan, at, end)) return at;
        }
        p += kStep;
    }
#endif
    for (; p < end; ++p)
        if (OccursAt(scan, p, end)) return p;
    return end;
}
