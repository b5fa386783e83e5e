// Parses the dialect into a small tree, checks it as the classic compiler did
// (which operand may be repeated, how many groups), then emits the VM program.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "editor/char_class.h"
#include "editor/regex.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

// Bytes that end a run of literal characters in ParseAtom's default case; ']' is not among them,
// so a ']' outside a set is an ordinary literal.
constexpr const char* kMetaCharacters = "^$.[()|?+*\\";
// Group n saves into slots 2n and 2n+1, while slots 0 and 1, written by CompileRegex, hold the
// whole match.
constexpr int kMaxGroups = 9;
// The classic program had to stay below 32767 bytes; an instruction stands for about three.
constexpr size_t kMaxInstructions = 32767 / 3;

const char* const kRepeatFollowsNothing = "?*+ followed by nothing";
const char* const kUnmatchedBracket = "Unmatched []";
const char* const kTooBig = "Regular expression too big";

// The counter is process-wide and atomic, so concurrent compiles get distinct ids; the prefix
// increment means the first id issued is 1.
uint64_t NewProgramId() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

enum class Kind { LineStart, LineEnd, Any, Char, Set, Group, Concat, Alternation, Star, Plus, Optional };

// Children are indices into Parser::nodes, and each child is added before its parent, so a child's
// index is always below its parent's.
struct Node {
    Kind kind;
    unsigned char ch = 0;
    int index = 0;  // Set: index of the set; Group: its number
    std::vector<int> children;
};

// Each parse function reads from p, which points into a NUL-terminated pattern, and returns a node
// index, or -1 once error is set.
struct Parser {
    const char* p;
    bool ignore_case;
    std::vector<Node> nodes;
    std::vector<RegexSet> sets;
    int groups = 0;
    const char* error = nullptr;

    // Only the first message is kept, so the earliest failure is the one shown.
    int Fail(const char* message) {
        if (!error) error = message;
        return -1;
    }
    int FailId(uint16_t id) { return Fail(MessageText(id)); }
    // Indices are handed out rather than references, because push_back may move the vector's
    // storage.
    int Add(Node node) {
        nodes.push_back(std::move(node));
        return static_cast<int>(nodes.size()) - 1;
    }
};

bool IsRepeat(char c) { return c == '*' || c == '+' || c == '?'; }

// A RegexSet is 256 bits in four 64-bit words; for example 'A' (65) goes to word 1, bit 1.
void AddToSet(RegexSet& set, unsigned char c) { set[c >> 6] |= uint64_t{1} << (c & 63); }

// Declared ahead because a group's atom parses a whole expression recursively.
int ParseExpression(Parser& ps, bool in_group, bool* has_width);

// Called after '['. A ']' or '-' right after the opening (or after '^') is literal, so "[]a]"
// holds ']' and 'a'.
int ParseSet(Parser& ps) {
    RegexSet set{};
    bool negate = false;
    if (*ps.p == '^') {
        negate = true;
        ++ps.p;
    }
    unsigned char previous = 0;
    if (*ps.p == ']' || *ps.p == '-') {
        previous = static_cast<unsigned char>(*ps.p++);
        AddToSet(set, previous);
    }
    while (*ps.p != '\0' && *ps.p != ']') {
        if (*ps.p == '-') {
            ++ps.p;
            // A '-' just before ']' is literal, as in "[a-]". At the end of the pattern the loop
            // ends and the unmatched-bracket check fails.
            if (*ps.p == ']' || *ps.p == '\0') {
                previous = '-';
                AddToSet(set, previous);
                continue;
            }
            unsigned char last = static_cast<unsigned char>(*ps.p++);
            // The range's low end is the previous byte; a reversed range such as "[z-a]" fails.
            if (last < previous) return ps.FailId(4557);
            // The loop counter is an int because an unsigned char counter could never pass a high
            // end of 255.
            for (int c = previous; c <= last; ++c) AddToSet(set, static_cast<unsigned char>(c));
            previous = last;
        } else {
            previous = static_cast<unsigned char>(*ps.p++);
            AddToSet(set, previous);
        }
    }
    if (*ps.p != ']') return ps.Fail(kUnmatchedBracket);
    ++ps.p;
    // Case is folded before negation, so with ignore_case "[^a]" excludes both 'a' and 'A'.
    if (ps.ignore_case)
        for (int c = 'a'; c <= 'z'; ++c)
            if (RegexSetHas(set, c) || RegexSetHas(set, UpperAscii(c))) {
                AddToSet(set, c);
                AddToSet(set, UpperAscii(c));
            }
    if (negate)
        for (uint64_t& word : set) word = ~word;
    ps.sets.push_back(set);
    // The node indexes ps.sets, which CompileRegex copies into out->sets, so Set instructions can
    // use the same index.
    return ps.Add({Kind::Set, 0, static_cast<int>(ps.sets.size()) - 1, {}});
}

// has_width is false only for '^', '$' and groups whose inner expression can match the empty
// string.
int ParseAtom(Parser& ps, bool* has_width) {
    *has_width = true;
    char c = *ps.p++;
    switch (c) {
        case '^': *has_width = false; return ps.Add({Kind::LineStart, 0, 0, {}});
        case '$': *has_width = false; return ps.Add({Kind::LineEnd, 0, 0, {}});
        case '.': return ps.Add({Kind::Any, 0, 0, {}});
        case '[': return ParseSet(ps);
        case '(': {
            // Groups are numbered in the order their '(' appears: in "(a(b))" the outer group is 1
            // and the inner one is 2.
            if (ps.groups >= kMaxGroups) return ps.FailId(4554);
            int number = ++ps.groups;
            int inner = ParseExpression(ps, true, has_width);
            if (inner < 0) return -1;
            return ps.Add({Kind::Group, 0, number, {inner}});
        }
        // A repeat with no operand, as at the start of the pattern or right after '(' or '|'.
        case '?': case '*': case '+': return ps.Fail(kRepeatFollowsNothing);
        case '\\':
            // A trailing backslash fails; any other escaped byte, meta or not, becomes a literal.
            if (*ps.p == '\0') return ps.FailId(4558);
            return ps.Add({Kind::Char, static_cast<unsigned char>(*ps.p++), 0, {}});
        default: {
            --ps.p;
            // The switch has already taken every meta byte, so the run is at least one byte long.
            size_t run = strcspn(ps.p, kMetaCharacters);
            // In "abc*", for example, the run of 3 is cut to 2: "ab" becomes this atom and 'c'
            // becomes the next, starred one.
            if (run > 1 && IsRepeat(ps.p[run])) --run;  // the repeat takes the last character only
            Node concat{Kind::Concat, 0, 0, {}};
            for (size_t i = 0; i < run; ++i)
                concat.children.push_back(ps.Add({Kind::Char, static_cast<unsigned char>(*ps.p++), 0, {}}));
            // A single character is returned as its Char node, with no Concat wrapper.
            return concat.children.size() == 1 ? concat.children[0] : ps.Add(std::move(concat));
        }
    }
}

int ParsePiece(Parser& ps, bool* has_width) {
    bool atom_width;
    int atom = ParseAtom(ps, &atom_width);
    if (atom < 0) return -1;
    char op = *ps.p;
    if (!IsRepeat(op)) {
        *has_width = atom_width;
        return atom;
    }
    // A zero-width atom may take only '?', so "^*" fails while "^?" parses.
    if (!atom_width && op != '?') return ps.FailId(4556);
    ++ps.p;
    // Stacked repeats such as "a**" or "a+?" fail.
    if (IsRepeat(*ps.p)) return ps.FailId(4553);
    *has_width = op == '+';
    Kind kind = op == '*' ? Kind::Star : op == '+' ? Kind::Plus : Kind::Optional;
    return ps.Add({kind, 0, 0, {atom}});
}

int ParseBranch(Parser& ps, bool* has_width) {
    // An empty branch fails. This covers "a||b", "()" and an empty pattern.
    if (*ps.p == '\0' || *ps.p == '|' || *ps.p == ')') return ps.FailId(4553);  // empty part
    Node concat{Kind::Concat, 0, 0, {}};
    *has_width = false;
    while (*ps.p != '\0' && *ps.p != '|' && *ps.p != ')') {
        bool piece_width;
        int piece = ParsePiece(ps, &piece_width);
        if (piece < 0) return -1;
        *has_width |= piece_width;
        concat.children.push_back(piece);
    }
    return concat.children.size() == 1 ? concat.children[0] : ps.Add(std::move(concat));
}

// The expression has width only when every branch does, so "(a|^)*" fails in ParsePiece.
int ParseExpression(Parser& ps, bool in_group, bool* has_width) {
    Node alternation{Kind::Alternation, 0, 0, {}};
    *has_width = true;
    for (;;) {
        bool branch_width;
        int branch = ParseBranch(ps, &branch_width);
        if (branch < 0) return -1;
        *has_width &= branch_width;
        alternation.children.push_back(branch);
        if (*ps.p != '|') break;
        ++ps.p;
    }
    if (in_group) {
        if (*ps.p != ')') return ps.FailId(4555);
        ++ps.p;
    } else if (*ps.p != '\0') {
        // The branches stop only at NUL, '|' or ')', so reaching this point means a stray ')', as
        // in "a)".
        return ps.FailId(4555);  // only ')' stops a top-level branch
    }
    return alternation.children.size() == 1 ? alternation.children[0] : ps.Add(std::move(alternation));
}

// Emission: Thompson's construction with the preferred path first.

struct Emitter {
    // Jump and Split targets are absolute instruction indices; targets ahead of an instruction are
    // patched once the code they skip has been emitted.
    const Parser& ps;
    CompiledRegex& re;

    int Here() const { return static_cast<int>(re.program.size()); }
    int Emit(RegexOp op, int x = 0, int y = 0) {
        re.program.push_back({op, 0, 0, x, y});
        return Here() - 1;
    }

    void Node(int index) {
        const ::Node& n = ps.nodes[index];
        switch (n.kind) {
            case Kind::LineStart: Emit(RegexOp::LineStart); break;
            case Kind::LineEnd: Emit(RegexOp::LineEnd); break;
            case Kind::Any: Emit(RegexOp::Any); break;
            case Kind::Char:
                // When ignoring case, a letter becomes a two-byte set appended after the parser's
                // sets; other bytes stay as Char instructions.
                if (re.ignore_case && IsAsciiLetter(n.ch)) {
                    RegexSet set{};
                    AddToSet(set, UpperAscii(n.ch));
                    AddToSet(set, LowerAscii(n.ch));
                    re.sets.push_back(set);
                    Emit(RegexOp::Set, static_cast<int>(re.sets.size()) - 1);
                } else {
                    re.program[Emit(RegexOp::Char)].ch = n.ch;
                }
                break;
            case Kind::Set: Emit(RegexOp::Set, n.index); break;
            case Kind::Group:
                // The group's body is bracketed by Save instructions for slots 2n and 2n+1.
                re.program[Emit(RegexOp::Save)].slot = static_cast<int16_t>(2 * n.index);
                Node(n.children[0]);
                re.program[Emit(RegexOp::Save)].slot = static_cast<int16_t>(2 * n.index + 1);
                break;
            case Kind::Concat:
                for (int child : n.children) Node(child);
                break;
            // Each branch except the last is preceded by a Split that prefers it. For "a|b"
            // starting at 1, the program is 1 Split 2,4; 2 Char a; 3 Jump 5; 4 Char b; the jump is
            // patched to 5.
            case Kind::Alternation: {
                std::vector<int> jumps;
                for (size_t i = 0; i < n.children.size(); ++i) {
                    int split = -1;
                    if (i + 1 < n.children.size()) split = Emit(RegexOp::Split, Here() + 1);
                    Node(n.children[i]);
                    if (i + 1 < n.children.size()) {
                        jumps.push_back(Emit(RegexOp::Jump));
                        re.program[split].y = Here();
                    }
                }
                for (int jump : jumps) re.program[jump].x = Here();
                break;
            }
            // For "a*" starting at 1, the program is 1 Split 2,4; 2 Char a; 3 Jump 1. Because x,
            // the body, is tried first, the loop is greedy.
            case Kind::Star: {
                int split = Emit(RegexOp::Split, Here() + 1);
                Node(n.children[0]);
                Emit(RegexOp::Jump, split);
                re.program[split].y = Here();
                break;
            }
            // The body is emitted first, so it runs at least once; the trailing Split prefers
            // another pass before falling through.
            case Kind::Plus: {
                int body = Here();
                Node(n.children[0]);
                Emit(RegexOp::Split, body, Here() + 1);
                break;
            }
            // A Split that prefers the body and otherwise skips it.
            case Kind::Optional: {
                int split = Emit(RegexOp::Split, Here() + 1);
                Node(n.children[0]);
                re.program[split].y = Here();
                break;
            }
        }
    }
};

// The top-level sequence with plain groups opened up: what every match passes through in order.
void FlattenSequence(const Parser& ps, int index, std::vector<int>* out) {
    // Alternations, repeats and anchors remain single items, so they break runs of literal
    // characters.
    const Node& n = ps.nodes[index];
    if (n.kind == Kind::Concat) {
        for (int child : n.children) FlattenSequence(ps, child, out);
    } else if (n.kind == Kind::Group) {
        FlattenSequence(ps, n.children[0], out);
    } else {
        out->push_back(index);
    }
}

// The sequence is never empty, because each branch of the flattening ends at a leaf that is
// pushed.
void SetShortcuts(const Parser& ps, int root, CompiledRegex* re) {
    std::vector<int> sequence;
    FlattenSequence(ps, root, &sequence);
    const Node& first = ps.nodes[sequence[0]];
    re->anchored = first.kind == Kind::LineStart;
    // first_char is set only when the first byte is exact; a case-folded letter could match either
    // case.
    if (first.kind == Kind::Char && !(re->ignore_case && IsAsciiLetter(first.ch))) re->first_char = first.ch;

    std::string run;
    // The loop runs one step past the end so that the final run is also weighed.
    for (size_t i = 0; i <= sequence.size(); ++i) {
        if (i < sequence.size() && ps.nodes[sequence[i]].kind == Kind::Char) {
            unsigned char c = ps.nodes[sequence[i]].ch;
            run += static_cast<char>(re->ignore_case ? UpperAscii(c) : c);
            continue;
        }
        // For example, "ab.cd" gives the runs "ab" and then "cd"; they are equal in length, so
        // required becomes "cd".
        if (!run.empty() && run.size() >= re->required.size()) re->required = run;  // ties: the later one, as classically
        run.clear();
    }
}

// Literal sets for the prefilters: for each node, the strings it matches when they are
// few, and a set of literals one of which every match of it contains.
constexpr size_t kMaxLiterals = 16;
constexpr size_t kMaxLiteralLength = 32;
// With ignore_case, the cap applies after folding, since 'a' and 'A' merge into one entry.
constexpr int kMaxSetAsLiterals = 4;  // a set of at most this many bytes counts as alternatives

using Literals = std::vector<std::string>;

// The result for one node: the exact strings it matches, when finite, and literals one of which
// every match contains.
struct NodeLiterals {
    bool finite = false;  // `exact` lists every string the node matches
    Literals exact;
    Literals must;        // every match contains one of these; empty: nothing known
};

// Longer shortest literals first, then fewer of them; a set holding "" is worthless.
int LiteralScore(const Literals& set) {
    if (set.empty()) return -1;
    size_t shortest = kMaxLiteralLength;
    for (const std::string& s : set) shortest = std::min(shortest, s.size());
    return shortest == 0 ? -1 : static_cast<int>(shortest * 64 - set.size());
}

// On a tie, a is kept.
const Literals& Better(const Literals& a, const Literals& b) { return LiteralScore(b) > LiteralScore(a) ? b : a; }

void AddLiteral(Literals* set, const std::string& s) {
    if (std::find(set->begin(), set->end(), s) == set->end()) set->push_back(s);
}

// Every string of a followed by every string of b; false when there would be too many.
bool Cross(const Literals& a, const Literals& b, Literals* out) {
    // The size is checked before anything is built: 5 x 4 = 20 exceeds 16 and fails.
    if (a.size() * b.size() > kMaxLiterals) return false;
    // The result is built locally and *out is left untouched on failure, so a caller may pass the
    // same list as input and output.
    Literals result;
    for (const std::string& x : a)
        for (const std::string& y : b) {
            if (x.size() + y.size() > kMaxLiteralLength) return false;
            AddLiteral(&result, x + y);
        }
    *out = std::move(result);
    return true;
}

NodeLiterals AnalyseLiterals(const Parser& ps, int index) {
    const Node& n = ps.nodes[index];
    NodeLiterals out;
    // Bytes are uppercased when ignoring case, in the same way SetShortcuts folds required.
    auto folded = [&](unsigned char c) { return std::string(1, static_cast<char>(ps.ignore_case ? UpperAscii(c) : c)); };
    switch (n.kind) {
        case Kind::Char: out.finite = true; out.exact = {folded(n.ch)}; break;
        // Anchors match only the empty string.
        case Kind::LineStart: case Kind::LineEnd: out.finite = true; out.exact = {""}; break;
        case Kind::Any: break;
        case Kind::Set: {
            Literals bytes;
            // The loop stops once the byte count passes the limit; a fifth distinct byte makes the
            // set non-finite.
            for (int c = 0; c < 256 && static_cast<int>(bytes.size()) <= kMaxSetAsLiterals; ++c)
                if (RegexSetHas(ps.sets[n.index], static_cast<unsigned char>(c)))
                    AddLiteral(&bytes, folded(static_cast<unsigned char>(c)));
            out.finite = static_cast<int>(bytes.size()) <= kMaxSetAsLiterals;
            if (out.finite) out.exact = std::move(bytes);
            break;
        }
        case Kind::Group: return AnalyseLiterals(ps, n.children[0]);
        // exact is the product of every child while that stays small; run is the product of the
        // latest finite children. For "ab.cd", the '.' offers run {"ab"}, and the later {"cd"}
        // ties and loses, so must is {"ab"}.
        case Kind::Concat: {
            out.finite = true;
            out.exact = {""};
            Literals run = {""};  // the strings of the latest run of finite children
            for (int child : n.children) {
                NodeLiterals inner = AnalyseLiterals(ps, child);
                out.must = Better(out.must, inner.must);
                if (!inner.finite) {
                    out.finite = false;
                    out.must = Better(out.must, run);
                    run = {""};
                    continue;
                }
                if (out.finite && !Cross(out.exact, inner.exact, &out.exact)) out.finite = false;
                // When the run would overflow, it is offered as a candidate and a new run starts
                // from this child's strings.
                if (!Cross(run, inner.exact, &run)) {
                    out.must = Better(out.must, run);
                    run = inner.exact;
                }
            }
            out.must = Better(out.must, run);
            if (!out.finite) out.exact.clear();
            break;
        }
        // must is the union of each branch's best literals. It is valid only if every branch gives
        // nonempty strings, so "cat|.*" yields nothing.
        case Kind::Alternation: {
            out.finite = true;
            bool every_branch_known = true;
            for (int child : n.children) {
                NodeLiterals inner = AnalyseLiterals(ps, child);
                const Literals& best = inner.finite ? Better(inner.must, inner.exact) : inner.must;
                every_branch_known &= LiteralScore(best) > 0;
                for (const std::string& s : best) AddLiteral(&out.must, s);
                out.finite &= inner.finite;
                for (const std::string& s : inner.exact) AddLiteral(&out.exact, s);
            }
            if (!every_branch_known || out.must.size() > kMaxLiterals) out.must.clear();
            if (out.exact.size() > kMaxLiterals) out.finite = false;
            if (!out.finite) out.exact.clear();
            break;
        }
        case Kind::Optional: {
            NodeLiterals inner = AnalyseLiterals(ps, n.children[0]);
            // The strict bound leaves room for the added empty string; must stays empty, because
            // the node can match nothing.
            out.finite = inner.finite && inner.exact.size() < kMaxLiterals;
            if (out.finite) {
                out.exact = inner.exact;
                AddLiteral(&out.exact, "");
            }
            break;
        }
        case Kind::Plus: {
            NodeLiterals inner = AnalyseLiterals(ps, n.children[0]);
            // At least one copy is matched, so the child's literals are required, but the node's
            // strings are unbounded.
            out.must = inner.finite ? Better(inner.must, inner.exact) : inner.must;
            break;
        }
        case Kind::Star: break;
    }
    return out;
}

void SetRequiredLiterals(const Parser& ps, int root, CompiledRegex* re) {
    NodeLiterals literals = AnalyseLiterals(ps, root);
    const Literals& best = literals.finite ? Better(literals.must, literals.exact) : literals.must;
    // A score of 0 or below means an empty list or an empty string, and neither narrows a search.
    if (LiteralScore(best) > 0) re->required_any = best;
}

}  // namespace

bool CompileRegex(const char* pattern, bool ignore_case, CompiledRegex* out) {
    *out = CompiledRegex{};
    // A null pattern is treated as "", which fails as an empty branch.
    out->source = pattern ? pattern : "";
    out->ignore_case = ignore_case;
    // The parse cursor points into out->source, so source must not change until parsing ends.
    Parser ps{out->source.c_str(), ignore_case, {}, {}};
    bool has_width;
    int root = ParseExpression(ps, false, &has_width);
    if (root >= 0) {
        out->group_count = ps.groups;
        out->sets = ps.sets;
        Emitter emitter{ps, *out};
        // The layout is Save 0, body, Save 1, Match; RequireWholeWords relies on this order.
        out->program.push_back({RegexOp::Save, 0, 0, 0, 0});
        emitter.Node(root);
        out->program.push_back({RegexOp::Save, 0, 1, 0, 0});
        out->program.push_back({RegexOp::Match, 0, 0, 0, 0});
        // This is only checked after emission, so an oversized program still takes the error path
        // below.
        if (out->program.size() > kMaxInstructions) ps.Fail(kTooBig);
    }
    if (ps.error) {
        ShowError(ps.error);
        // On failure, only the source text survives the reset, and program is left empty.
        std::string source = std::move(out->source);
        *out = CompiledRegex{};
        out->source = std::move(source);
        return false;
    }
    SetShortcuts(ps, root, out);
    SetRequiredLiterals(ps, root, out);
    out->id = NewProgramId();
    return true;
}

void RequireWholeWords(CompiledRegex* re) {
    std::vector<RegexInstruction>& p = re->program;
    // An empty program, left by a failed compile, is left alone.
    if (p.size() < 3) return;
    // Everything moves one on; nothing jumps to the first instruction (Save 0).
    for (RegexInstruction& in : p) {
        // Inserting at position 1 shifts every instruction after Save 0, so every target moves up
        // by one.
        if (in.op == RegexOp::Jump || in.op == RegexOp::Split) ++in.x;
        if (in.op == RegexOp::Split) ++in.y;
    }
    p.insert(p.begin() + 1, {RegexOp::WordStart, 0, 0, 0, 0});
    // Before the final Save 1: jumps to it now reach the check.
    p.insert(p.end() - 2, {RegexOp::WordEnd, 0, 0, 0, 0});
    // The program has changed, so it gets a new id.
    re->id = NewProgramId();
}
