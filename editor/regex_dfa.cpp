// Subset construction done lazily: a state is the set of program positions the
// matcher's threads could stand on between two characters, with what is known of the
// character on the side already scanned (for '^', '$' and the word tests). A transition
// is worked out the first time a byte of its class meets the state, and remembers
// whether the positions before that byte reached the automaton's target: the match
// instruction going forward, the program's first instruction going backward.
#include "editor/regex_dfa.h"

#include <algorithm>

#include "editor/char_class.h"

namespace {

// What lies on one side of a position: the line's edge, an identifier character or another.
constexpr uint8_t kSideEdge = 0;
constexpr uint8_t kSideWord = 1;
constexpr uint8_t kSideOther = 2;

constexpr int32_t kUnknown = -1;
constexpr int32_t kDeadRow = 0;  // no match can follow: forward only, for anchored expressions
constexpr int32_t kGiveUp = -2;
// Table entries: forward, the next row, or kForwardHit once the match instruction is
// reached (the line matches: nothing after counts); backward, the next row shifted left
// once with the low bit telling that the first instruction was reached.
constexpr int32_t kForwardHit = -3;
// States are dropped all at once when their table, kernels and keys pass this size.
constexpr size_t kMaxMemory = 4u << 20;
constexpr int kMaxFillsPerScan = 2;

uint8_t SideOf(unsigned char c) { return IsIdentifierChar(c) ? kSideWord : kSideOther; }

bool Consuming(RegexOp op) { return op == RegexOp::Any || op == RegexOp::Char || op == RegexOp::Set; }

void SplitClasses(RegexDfa* dfa) {
    const CompiledRegex& re = *dfa->re;
    std::vector<std::array<uint64_t, 4>> tests;  // each a set of bytes that some instruction tells apart
    RegexSet word{};
    for (int c = 0; c < 256; ++c)
        if (IsIdentifierChar(static_cast<unsigned char>(c))) word[c >> 6] |= uint64_t{1} << (c & 63);
    tests.push_back(word);
    RegexSet chars_seen{};
    std::vector<bool> sets_seen(re.sets.size());
    for (const RegexInstruction& in : re.program) {
        if (in.op == RegexOp::Char && !RegexSetHas(chars_seen, in.ch)) {
            chars_seen[in.ch >> 6] |= uint64_t{1} << (in.ch & 63);
            RegexSet one{};
            one[in.ch >> 6] |= uint64_t{1} << (in.ch & 63);
            tests.push_back(one);
        } else if (in.op == RegexOp::Set && !sets_seen[in.x]) {
            sets_seen[in.x] = true;
            tests.push_back(re.sets[in.x]);
        }
    }
    int classes[256] = {};
    int count = 1;
    for (const RegexSet& test : tests) {
        int renamed[2][256];
        std::fill(&renamed[0][0], &renamed[0][0] + 512, -1);
        int next = 0;
        for (int c = 0; c < 256; ++c) {
            int& slot = renamed[RegexSetHas(test, static_cast<unsigned char>(c))][classes[c]];
            if (slot < 0) slot = next++;
            classes[c] = slot;
        }
        count = next;
    }
    dfa->class_byte.assign(count, 0);
    for (int c = 255; c >= 0; --c) {
        dfa->byte_class[c] = static_cast<uint8_t>(classes[c]);
        dfa->class_byte[classes[c]] = static_cast<uint8_t>(c);
    }
    dfa->stride = count + 1;
}

size_t StateMemory(const RegexDfa& dfa, size_t kernel_size) {
    return dfa.stride * sizeof(int32_t) + 3 * kernel_size * sizeof(int) + 64;
}

void ClearStates(RegexDfa* dfa) {
    dfa->table.clear();
    dfa->states.clear();
    dfa->rows.clear();
    for (int32_t& row : dfa->start_rows) row = kUnknown;
    dfa->states.push_back({kSideEdge, {}});  // the dead state: every transition stays there
    dfa->table.assign(dfa->stride, kDeadRow);
    dfa->memory = StateMemory(*dfa, 0);
}

std::string StateKey(uint8_t side, const std::vector<int>& kernel) {
    std::string key(1, static_cast<char>(side));
    key.append(reinterpret_cast<const char*>(kernel.data()), kernel.size() * sizeof(int));
    return key;
}

// The row of the state, added when new; kGiveUp when the table keeps filling up.
int32_t RowOf(RegexDfa* dfa, uint8_t side, const std::vector<int>& kernel) {
    std::string key = StateKey(side, kernel);
    auto found = dfa->rows.find(key);
    if (found != dfa->rows.end()) return found->second;
    if (dfa->states.size() >= dfa->max_states || dfa->memory + StateMemory(*dfa, kernel.size()) > kMaxMemory) {
        if (++dfa->fills > kMaxFillsPerScan) return kGiveUp;
        ClearStates(dfa);
    }
    int32_t row = static_cast<int32_t>(dfa->table.size());
    dfa->memory += StateMemory(*dfa, kernel.size());
    dfa->states.push_back({side, kernel});
    dfa->table.resize(dfa->table.size() + dfa->stride, kUnknown);
    dfa->rows.emplace(std::move(key), row);
    return row;
}

bool Holds(RegexOp op, uint8_t left, uint8_t right) {
    switch (op) {
        case RegexOp::LineStart: return left == kSideEdge;
        case RegexOp::LineEnd: return right == kSideEdge;
        case RegexOp::WordStart: return left != kSideWord;
        case RegexOp::WordEnd: return right != kSideWord;
        default: return true;
    }
}

void Visit(RegexDfa* dfa, int pc) {
    if (dfa->mark[pc] == dfa->generation) return;
    dfa->mark[pc] = dfa->generation;
    dfa->stack.push_back(pc);
}

// Every position reachable without consuming from the seeds, between a character on
// the left and one on the right, into dfa->reached. True when the target was reached.
bool Close(RegexDfa* dfa, const std::vector<int>& seeds, int extra_seed, uint8_t left, uint8_t right) {
    const std::vector<RegexInstruction>& program = dfa->re->program;
    if (++dfa->generation == 0) {
        std::fill(dfa->mark.begin(), dfa->mark.end(), 0);
        dfa->generation = 1;
    }
    dfa->reached.clear();
    dfa->stack.clear();
    for (int pc : seeds) Visit(dfa, pc);
    if (extra_seed >= 0) Visit(dfa, extra_seed);
    int target = dfa->backward ? 0 : static_cast<int>(program.size()) - 1;
    bool hit = false;
    while (!dfa->stack.empty()) {
        int pc = dfa->stack.back();
        dfa->stack.pop_back();
        dfa->reached.push_back(pc);
        hit |= pc == target;
        if (dfa->backward) {
            for (int from : dfa->predecessors[pc])
                if (Holds(program[from].op, left, right)) Visit(dfa, from);
            continue;
        }
        const RegexInstruction& in = program[pc];
        switch (in.op) {
            case RegexOp::Jump: Visit(dfa, in.x); break;
            case RegexOp::Split: Visit(dfa, in.x); Visit(dfa, in.y); break;
            case RegexOp::Save: case RegexOp::LineStart: case RegexOp::LineEnd:
            case RegexOp::WordStart: case RegexOp::WordEnd:
                if (Holds(in.op, left, right)) Visit(dfa, pc + 1);
                break;
            default: break;
        }
    }
    return hit;
}

// The kernel after consuming c from the positions reached.
std::vector<int> Step(const RegexDfa& dfa, unsigned char c) {
    const CompiledRegex& re = *dfa.re;
    std::vector<int> next;
    for (int pc : dfa.reached) {
        int consumer = dfa.backward ? pc - 1 : pc;
        if (consumer < 0 || !Consuming(re.program[consumer].op)) continue;
        if (RegexConsumes(re, re.program[consumer], c)) next.push_back(dfa.backward ? consumer : pc + 1);
    }
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    return next;
}

// Works out the transition of a row on a byte class (the last class: the line's edge).
int32_t Transition(RegexDfa* dfa, int32_t row, int byte_class) {
    DfaState state = dfa->states[row / dfa->stride];
    bool has_byte = byte_class + 1 < dfa->stride;
    unsigned char c = has_byte ? dfa->class_byte[byte_class] : 0;
    uint8_t byte_side = has_byte ? SideOf(c) : kSideEdge;
    uint8_t left = dfa->backward ? byte_side : state.side;
    uint8_t right = dfa->backward ? state.side : byte_side;
    int extra = dfa->backward ? static_cast<int>(dfa->re->program.size()) - 1
                              : (!dfa->re->anchored || left == kSideEdge ? 0 : -1);
    bool hit = Close(dfa, state.kernel, extra, left, right);
    int32_t next = kDeadRow;
    if (has_byte) {
        std::vector<int> kernel = Step(*dfa, c);
        if (!kernel.empty() || dfa->backward || !dfa->re->anchored) {
            int fills_before = dfa->fills;
            next = RowOf(dfa, byte_side, kernel);
            if (next == kGiveUp) return kGiveUp;
            if (dfa->fills != fills_before) row = -1;  // emptied: the old row is gone
        }
    }
    int32_t entry = dfa->backward ? (next << 1 | (hit ? 1 : 0)) : (hit ? kForwardHit : next);
    if (row >= 0) dfa->table[row + byte_class] = entry;
    return entry;
}

int32_t StartRow(RegexDfa* dfa, uint8_t side) {
    if (dfa->start_rows[side] < 0) {
        int32_t row = RowOf(dfa, side, {});
        if (row == kGiveUp) return kGiveUp;
        dfa->start_rows[side] = row;
    }
    return dfa->start_rows[side];
}

// The table entry of a row on a class, worked out when unknown.
inline int32_t Entry(RegexDfa* dfa, int32_t row, int byte_class) {
    int32_t entry = dfa->table[row + byte_class];
    return entry != kUnknown ? entry : Transition(dfa, row, byte_class);
}

}  // namespace

void PrepareDfa(const CompiledRegex& re, bool backward, RegexDfa* dfa) {
    *dfa = RegexDfa{};
    dfa->re = &re;
    dfa->regex_id = re.id;
    dfa->backward = backward;
    SplitClasses(dfa);
    dfa->max_states = kMaxMemory / (dfa->stride * sizeof(int32_t));
    dfa->mark.assign(re.program.size(), 0);
    if (backward) {
        dfa->predecessors.assign(re.program.size(), {});
        for (size_t pc = 0; pc < re.program.size(); ++pc) {
            const RegexInstruction& in = re.program[pc];
            int from = static_cast<int>(pc);
            switch (in.op) {
                case RegexOp::Jump: dfa->predecessors[in.x].push_back(from); break;
                case RegexOp::Split:
                    dfa->predecessors[in.x].push_back(from);
                    dfa->predecessors[in.y].push_back(from);
                    break;
                case RegexOp::Save: case RegexOp::LineStart: case RegexOp::LineEnd:
                case RegexOp::WordStart: case RegexOp::WordEnd:
                    dfa->predecessors[pc + 1].push_back(from);
                    break;
                default: break;
            }
        }
    }
    ClearStates(dfa);
}

DfaAnswer DfaHasMatch(RegexDfa* dfa, const char* text, int length, int from) {
    if (from < 0 || from > length || dfa->re->program.empty()) return DfaAnswer::No;
    dfa->fills = 0;
    int32_t row = StartRow(dfa, from == 0 ? kSideEdge : SideOf(text[from - 1]));
    if (row == kGiveUp) return DfaAnswer::GaveUp;
    const int32_t* table = dfa->table.data();
    for (int pos = from; pos < length; ++pos) {
        int byte_class = dfa->byte_class[static_cast<unsigned char>(text[pos])];
        int32_t entry = table[row + byte_class];
        if (entry <= 0) {  // unknown, target reached, or dead
            if (entry == kUnknown) {
                entry = Transition(dfa, row, byte_class);
                if (entry == kGiveUp) return DfaAnswer::GaveUp;
                table = dfa->table.data();
            }
            if (entry == kForwardHit) return DfaAnswer::Yes;
            if (entry == kDeadRow) return DfaAnswer::No;
        }
        row = entry;
    }
    int32_t entry = Entry(dfa, row, dfa->stride - 1);
    if (entry == kGiveUp) return DfaAnswer::GaveUp;
    return entry == kForwardHit ? DfaAnswer::Yes : DfaAnswer::No;
}

int DfaLeftmostStart(RegexDfa* dfa, const char* text, int length, int from) {
    if (from < 0 || from > length || dfa->re->program.empty()) return -1;
    dfa->fills = 0;
    int32_t row = StartRow(dfa, kSideEdge);
    if (row == kGiveUp) return -2;
    int leftmost = -1;
    for (int pos = length; pos > from; --pos) {
        int32_t entry = Entry(dfa, row, dfa->byte_class[static_cast<unsigned char>(text[pos - 1])]);
        if (entry == kGiveUp) return -2;
        if (entry & 1) leftmost = pos;
        row = entry >> 1;
    }
    // The positions at `from` are known once the character before it (or the edge) is met.
    int last_class = from == 0 ? dfa->stride - 1 : dfa->byte_class[static_cast<unsigned char>(text[from - 1])];
    int32_t entry = Entry(dfa, row, last_class);
    if (entry == kGiveUp) return -2;
    return entry & 1 ? from : leftmost;
}
