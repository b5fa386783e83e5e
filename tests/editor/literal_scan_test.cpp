/*
 * Checks a prepared multi-literal scan against a plain search that tries each literal separately
 * with FindLiteral and keeps the earliest start. It also checks which literal sets preparation
 * refuses. The random test draws up to four literals of one to five bytes and a text of up to 199
 * bytes from the same seven bytes, scans from a random offset, and compares offsets measured from
 * that start.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/literal_scan.h"
#include "editor/text_search.h"

namespace {

// The earliest start of a literal wholly inside text, as a plain search finds it.
size_t FirstOccurrence(const std::string& text, const std::vector<std::string>& literals, bool ignore_case) {
    // Starting at text.size() means no occurrence gives the tail's length, so FindAnyLiteral must
    // then return the end pointer for the offsets to agree.
    size_t best = text.size();
    for (const std::string& literal : literals) {
        int at = FindLiteral(text.data(), static_cast<int>(text.size()), 0, literal.data(),
                             static_cast<int>(literal.size()), ignore_case);
        if (at >= 0 && static_cast<size_t>(at) < best) best = at;
    }
    return best;
}

TEST(LiteralScan, FindsTheFirstOccurrenceOfAny) {
    std::mt19937 rng(99);
    // Both cases of two letters and a byte above 127 make matches frequent and exercise case
    // folding; sizeof minus one leaves out the terminating NUL.
    const char bytes[] = "qzQZ#@\xe9";
    for (int round = 0; round < 3000; ++round) {
        bool ignore_case = rng() % 2;
        std::vector<std::string> literals(1 + rng() % 4);
        for (std::string& literal : literals) {
            literal.resize(1 + rng() % 5);
            for (char& c : literal) c = bytes[rng() % (sizeof bytes - 1)];
        }
        LiteralScan scan;
        ASSERT_TRUE(PrepareLiteralScan(literals, ignore_case, &scan));
        std::string text(rng() % 200, ' ');
        for (char& c : text) c = bytes[rng() % (sizeof bytes - 1)];
        size_t from = text.empty() ? 0 : rng() % text.size();
        std::string tail = text.substr(from);
        const char* found = FindAnyLiteral(scan, text.data() + from, text.data() + text.size());
        EXPECT_EQ(static_cast<size_t>(found - text.data() - from), FirstOccurrence(tail, literals, ignore_case))
            << literals[0] << " in " << text << " from " << from;
    }
}

TEST(LiteralScan, RefusesLiteralsTooCommonToBeWorthIt) {
    LiteralScan scan;
    EXPECT_FALSE(PrepareLiteralScan({"e"}, false, &scan));
    EXPECT_FALSE(PrepareLiteralScan({"x", ""}, false, &scan));
    EXPECT_FALSE(PrepareLiteralScan({}, false, &scan));
    // A refused preparation leaves scan.literals empty.
    EXPECT_TRUE(scan.literals.empty());
    EXPECT_TRUE(PrepareLiteralScan({"malloc", "free"}, false, &scan));
    // With ignore_case on, a lone "#" is still accepted, unlike a lone "e".
    EXPECT_TRUE(PrepareLiteralScan({"#"}, true, &scan));
}

}  // namespace
