#pragma once
// Deterministic automata built lazily from a compiled expression's program, one state
// per set of program positions met, so that a line costs one table step per byte
// whatever the size of the expression. They only say where a match is possible; the
// matcher in regex_execute.cpp still chooses the match and its groups.
//
// The forward automaton tells whether a line holds a match at or after a column; the
// backward one, run from the end of the line, finds the leftmost column a match starts
// at. Their states live in a table of bounded size that is emptied when full; an
// expression that keeps filling it makes them give up, and the caller falls back to the
// matcher.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/regex.h"

enum class DfaAnswer { No, Yes, GaveUp };

struct DfaState {
    uint8_t side;              // the character on the side already scanned: kSide* in regex_dfa.cpp
    std::vector<int> kernel;   // program positions reached, sorted
};

struct RegexDfa {
    const CompiledRegex* re = nullptr;
    uint64_t regex_id = 0;
    bool backward = false;
    uint8_t byte_class[256] = {};      // bytes no instruction tells apart share a class
    std::vector<uint8_t> class_byte;   // one byte of each class
    int stride = 0;                    // classes + one for the line's end
    std::vector<int32_t> table;        // per state a row of entries (regex_dfa.cpp), -1 unknown
    std::vector<DfaState> states;      // by row / stride
    std::unordered_map<std::string, int32_t> rows;  // state key -> row
    int32_t start_rows[3] = {-1, -1, -1};           // by side
    std::vector<std::vector<int>> predecessors;     // backward: empty-move sources of each position
    size_t max_states = 0;
    size_t memory = 0;  // of the states held, roughly
    int fills = 0;  // times the table filled up during the current scan
    // Work space of the closures.
    std::vector<int> stack, reached;
    std::vector<uint32_t> mark;
    uint32_t generation = 0;
};

// Sets up an automaton for `re` (which must outlive its use) in the given direction.
void PrepareDfa(const CompiledRegex& re, bool backward, RegexDfa* dfa);

// Forward: whether a match starts at or after `from` in text[0, length).
DfaAnswer DfaHasMatch(RegexDfa* dfa, const char* text, int length, int from);

// Backward: the leftmost column at or after `from` where a match starts, -1 when none,
// -2 when the automaton gave up.
int DfaLeftmostStart(RegexDfa* dfa, const char* text, int length, int from);
