#pragma once
// "Assume C Syntax": both texts rewritten into a normal form before they are compared
// (comments dropped, the white space between tokens reduced to what separates two
// words, lines left empty dropped), with a map from each normalised line back to its
// line in the text, so that the differences are shown on the original lines.
#include <string>
#include <vector>

#include "cms/diff.h"

struct NormalisedText {
    std::string text;         // one normalised line per kept line, LF after each
    std::vector<int> origin;  // per normalised line, its line in the original (1-based)
};

NormalisedText NormaliseC(const LineList& lines);

// Hunks of the normalised texts turned into hunks over the original lines.
std::vector<Hunk> MapHunksBack(const std::vector<Hunk>& hunks, const NormalisedText& a, const NormalisedText& b);

// The comparison of two C texts in normal form, as hunks over their original lines.
std::vector<Hunk> DiffCSyntax(const LineList& a, const LineList& b, const DiffOptions& options);
