#pragma once
// Finds the first occurrence of any of a few literals in a large text, 16 bytes a
// step: each literal is looked for through its rarest, first and last bytes at once,
// and only where all three are present is it compared. Searches that read whole blocks use it to
// skip the lines that cannot match.
#include <string>
#include <vector>

inline constexpr size_t kMaxScanLiterals = 16;
inline constexpr int kProbesPerLiteral = 3;

struct LiteralProbe {
    int offset;          // in the literal
    unsigned char byte;  // lower case when it is a letter and case is ignored
    bool fold;           // compare with the 0x20 bit set: either case of a letter
};

struct LiteralScan {
    std::vector<std::string> literals;  // upper case when case is ignored
    std::vector<LiteralProbe> probes;   // kProbesPerLiteral per literal, the rarest first
    bool ignore_case = false;
    size_t longest = 0;
};

// Sets up the scan; false when there are no literals, too many, or their bytes are so
// common in program text that scanning would cost more than it saves.
bool PrepareLiteralScan(const std::vector<std::string>& literals, bool ignore_case, LiteralScan* out);

// The start of the first occurrence of a literal lying wholly in [from, end), or end.
const char* FindAnyLiteral(const LiteralScan& scan, const char* from, const char* end);
