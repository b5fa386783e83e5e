/*
 * Prepares a search from the dialog's parameters and tests single lines against it. PrepareGrep
 * picks one mode: the words of a Multiple search when the text has any, otherwise a compiled
 * regular expression when one is asked for, otherwise the plain text. It also builds a literal
 * prefilter from text that every matching line must contain. GrepLineMatches then applies the
 * chosen mode to a line, and FinishGrep turns a finished result into the summary and the status
 * notes.
 */
#include "tools/grep.h"

#include "editor/text_search.h"
#include "tools/file_mask.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

bool ContainsWord(const char* line, int length, const std::string& word) {
    return FindLiteral(line, length, 0, word.data(), static_cast<int>(word.size()), true) >= 0;
}

}  // namespace

// Resetting search first keeps nothing of an earlier search. A Multiple search whose text has no
// words falls through to the expression or plain modes.
bool PrepareGrep(const GrepParameters& params, GrepSearch* search) {
    *search = GrepSearch{};
    search->params = params;
    search->ignore_case = !(params.flags & kGrepMatchCase);
    search->whole_words = params.flags & kGrepWholeWords;
    if (params.flags & kGrepMultiple) {
        search->words = SplitAtBlanks(params.text);
        if (!search->words.empty()) {
            search->mode = GrepSearch::Mode::Words;
            search->ignore_case = true;  // several words always ignore case and word bounds
            search->whole_words = false;
            // Every word must be present, so any matching line holds the longest one, and scanning
            // for it alone cannot skip a matching line.
            const std::string* longest = &search->words[0];
            for (const std::string& word : search->words)
                if (word.size() > longest->size()) longest = &word;
            PrepareLiteralScan({*longest}, true, &search->prefilter);
            return true;
        }
    }
    if (params.flags & kGrepRegularExpression) {
        search->mode = GrepSearch::Mode::Expression;
        if (!CompileRegex(params.text.c_str(), search->ignore_case, &search->regex)) return false;
        if (search->whole_words) RequireWholeWords(&search->regex);
        const CompiledRegex& re = search->regex;
        // Uses the set of literals of which one is required, otherwise the single required
        // literal; with neither, the prefilter stays empty and lets every line through.
        std::vector<std::string> literals = re.required_any;
        if (literals.empty() && !re.required.empty()) literals = {re.required};
        PrepareLiteralScan(literals, search->ignore_case, &search->prefilter);
        return true;
    }
    search->mode = GrepSearch::Mode::Plain;
    PrepareLiteralScan({params.text}, search->ignore_case, &search->prefilter);
    return true;
}

bool GrepLineMatches(const GrepSearch& search, const char* line, int length) {
    switch (search.mode) {
        case GrepSearch::Mode::Words:
            for (const std::string& word : search.words)
                if (!ContainsWord(line, length, word)) return false;
            return true;
        case GrepSearch::Mode::Expression: return RegexMatchesLine(search.regex, line, length);
        case GrepSearch::Mode::Plain: {
            TextQuery query{search.params.text.data(), static_cast<int>(search.params.text.size()),
                            search.ignore_case, search.whole_words};
            // A line shorter than the text cannot hold it, so it is rejected before the search.
            return length >= query.length && FindTextInLine(line, length, 0, query) >= 0;
        }
    }
    return false;
}

// Notes are collected in a fixed order. With hits they are shown only when there is something to
// tell; without hits the summary is emptied and the not-found message carries the notes.
void FinishGrep(const GrepParameters& params, GrepResult* result) {
    std::string notes;
    if (result->stopped) notes += " (stopped)";
    if (result->hit_limit) notes += FormatText(" (stopped after %d hits)", static_cast<int>(kGrepHitLimit));
    if (!result->unreadable.empty())
        notes += FormatText(" (%d files could not be read)", static_cast<int>(result->unreadable.size()));
    if (result->binary_files > 0) notes += FormatText(" (%d binary files skipped)", result->binary_files);
    if (result->hits.empty()) {
        result->summary.clear();
        ShowStatus((FormatText("'%s': not found", params.text.c_str()) + notes).c_str(), StatusColour::Red);
        return;
    }
    result->summary = FormatText("Searching for '%s' in '%s': %d hits.", params.text.c_str(), params.masks.c_str(),
                                 static_cast<int>(result->hits.size()));
    if (!notes.empty()) ShowStatus((result->summary + notes).c_str(), StatusColour::Red);
}
