// Patch scripts, edit scripts and C texts as a user may hand them over: damaged,
// truncated, with digits and delimiters in odd places. Every reader must refuse or cope,
// never read outside its input (this runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "cms/c_normalise.h"
#include "cms/edit_script.h"
#include "cms/patch.h"
#include "cms/revision_list.h"
#include "tests/support/recorded_reports.h"

namespace {

// Applies one to six random edits to a copy of the seed. Each edit either overwrites a character,
// inserts one, erases up to seven characters, truncates the string, or inserts the decimal text of
// a random number. The character set holds script commands, line ends, digits, comment and quote
// delimiters and escapes, so the damage lands where readers parse.
std::string Mutated(const std::string& seed, std::mt19937& random) {
    std::string s = seed;
    const char pieces[] = "ad@\n\r 0123456789-*/\"'\\\t";
    int edits = 1 + int(random() % 6);
    for (int e = 0; e < edits; ++e) {
        // On an empty string every position is 0: case 0 is skipped there, and insert, erase and
        // resize at 0 stay in range.
        size_t at = s.empty() ? 0 : random() % s.size();
        switch (random() % 5) {
            // sizeof pieces - 1 leaves out the terminating NUL, so only listed characters are
            // drawn.
            case 0: if (!s.empty()) s[at] = pieces[random() % (sizeof pieces - 1)]; break;
            case 1: s.insert(at, 1, pieces[random() % (sizeof pieces - 1)]); break;
            case 2: s.erase(at, random() % 8); break;
            case 3: s.resize(at); break;
            default: s.insert(at, std::to_string(random())); break;
        }
    }
    return s;
}

TEST(PatchMutation, DamagedScriptsAreRefusedOrApplied) {
    RecordedReports reports;
    const std::string seeds[] = {
        "d2 1\na2 1\nTWO\n@\n  12345678   87654321\n",
        "a0 3\nx\ny\nz \\ No newline at end of file\nd1 1\n@\r\n         0          0\r\n",
        "int f(int a) /* c */\n{ return \"x/*\" + 'y'; // z\n}\n",
    };
    const std::string source_text = "one\ntwo\nthree";
    LineList source = SplitLines(source_text);
    // A fixed seed gives the same 20000 scripts on every run, so a failure can be repeated.
    std::mt19937 random(20261213);
    for (int round = 0; round < 20000; ++round) {
        std::string script = Mutated(seeds[size_t(round) % std::size(seeds)], random);
        long a = 0, b = 0;
        ReadPatchTrailer(script, a, b);
        LineList result;
        std::deque<std::string> storage;
        std::string error;
        if (ApplyEditScript(source, script, ScriptOrigin::File, result, error, storage)) {
            // Result lines are views into the source or the stored script lines, so none may be
            // longer than both inputs together.
            for (std::string_view line : result) EXPECT_LE(line.size(), script.size() + source_text.size());
        } else {
            // A refused script must always say why.
            EXPECT_FALSE(error.empty());
        }
        int added = 0, deleted = 0;
        // The trailer reader, the counter and the normaliser have their results ignored: they only
        // have to return without reading outside the script.
        CountScriptLines(script, added, deleted, error);
        NormalisedText n = NormaliseC(SplitLines(script));
        // Normalising may join or drop lines but never yields more origin entries than there were
        // input lines.
        EXPECT_LE(n.origin.size(), SplitLines(script).size());
    }
}

}  // namespace
