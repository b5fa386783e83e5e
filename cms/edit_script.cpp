/*
 * Parses an edit script of "d" and "a" commands into command records and one list holding every
 * line the add commands carry, then replays the commands on the source lines, and finally flattens
 * the result. The text is held as pieces in a randomised balanced tree. Commands are grouped into
 * passes: within a pass, line numbers refer to the text as the pass began, and a command starting
 * before the point the previous one reached opens a new pass on the text as edited so far. Result
 * lines are views into the source, the script, or a text appended to the caller's storage.
 */
#include "cms/edit_script.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Number stops growing at this value, so a long run of digits cannot overflow.
constexpr size_t kLargestNumber = 1000000000;  // larger line numbers and counts address nothing

// One parsed command; letter is whatever character began it and is checked to be 'd' or 'a' only
// after the numbers are read.
struct Command {
    char letter;
    size_t line, count;
    size_t first_added;  // index of its first line in the added lines
};

struct ScriptReader {
    std::string_view s;
    size_t pos = 0;

    bool AtEnd() const { return pos >= s.size(); }
    void SkipBlanks() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    }
    // Skips blanks before the digits but not after them; false when no digit follows.
    bool Number(size_t& value) {
        SkipBlanks();
        size_t start = pos;
        value = 0;
        for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos)
            value = value >= kLargestNumber ? kLargestNumber : value * 10 + size_t(s[pos] - '0');
        return pos > start;
    }
    // Returns the rest of the current line with its '\n'; a last line without a break runs to the
    // end, and at the end the view is empty.
    std::string_view Line() {
        size_t start = pos;
        size_t end = s.find('\n', pos);
        pos = end == std::string_view::npos ? s.size() : end + 1;
        return s.substr(start, pos - start);
    }
};

// Reads every command and its added lines; false with the message in error.
bool ParseScript(std::string_view script, ScriptOrigin origin, std::vector<Command>& commands, LineList& added,
                 std::string& error) {
    ScriptReader r{script};
    for (;;) {
        while (!r.AtEnd() && (r.s[r.pos] == ' ' || r.s[r.pos] == '\t' || r.s[r.pos] == '\n' || r.s[r.pos] == '\r'))
            ++r.pos;
        // For a patch file the "@" of the checksum trailer stops parsing; in an archive text an
        // "@" is read as a command letter and rejected below.
        if (r.AtEnd() || (origin == ScriptOrigin::File && r.s[r.pos] == '@')) return true;
        // first_added is the count of added lines so far, so it indexes this command's first line
        // once they are pushed.
        Command c{r.s[r.pos++], 0, 0, added.size()};
        if (!r.Number(c.line)) {
            error = "missing line number in edit script";
            return false;
        }
        if (!r.Number(c.count)) {
            error = "incorrect range in edit script";
            return false;
        }
        // Because Number leaves the blanks after the count, the marker is matched from its leading
        // space.
        bool no_final_break = r.Line().starts_with(kNoFinalLineBreak);
        if (c.letter != 'd' && c.letter != 'a') {
            error = std::string("unknown command in edit script: ") + c.letter;
            return false;
        }
        if (c.letter == 'a') {
            // Each added line is taken whole and literally, so a blank line or one starting with
            // "@" still counts as content.
            for (size_t k = 0; k < c.count; ++k) {
                if (r.AtEnd()) {
                    error = "Incorrect CMS file: Unexpected EOF";
                    return false;
                }
                added.push_back(r.Line());
            }
            // The break the marker flags was written only to end the script line and is dropped;
            // count 0 is excluded so no earlier command's line is touched.
            if (no_final_break && c.count && added.back().ends_with('\n')) added.back().remove_suffix(1);
        }
        commands.push_back(c);
    }
}

// The text being edited as a sequence of pieces (runs of lines of the source or of the
// script) in a treap ordered by position: each command costs a logarithmic number of steps
// in the count of commands, never a copy of the text.
class PieceTree {
public:
    explicit PieceTree(const LineList& source) {
        if (!source.empty()) root_ = Make(source.data(), source.size());
    }
    size_t Size() const { return Total(root_); }
    // The middle part is unlinked but stays in nodes_; a count past the end removes up to the end.
    void Erase(size_t at, size_t count) {
        int left, middle, right;
        Split(root_, at, left, middle);
        Split(middle, count, middle, right);
        root_ = Merge(left, right);
    }
    // The new piece points into the caller's array, which must stay in place while the tree is
    // used.
    void Insert(size_t at, const std::string_view* lines, size_t count) {
        if (!count) return;
        int left, right;
        Split(root_, at, left, right);
        root_ = Merge(Merge(left, Make(lines, count)), right);
    }
    LineList Lines() const {
        LineList out;
        out.reserve(Size());
        std::vector<int> stack;
        for (int t = root_; t || !stack.empty();) {
            for (; t; t = nodes_[size_t(t)].left) stack.push_back(t);
            t = stack.back();
            stack.pop_back();
            const Node& n = nodes_[size_t(t)];
            out.insert(out.end(), n.lines, n.lines + n.count);
            t = n.right;
        }
        return out;
    }

private:
    // total is the line count of the whole subtree rooted here, which Split uses to find
    // positions.
    struct Node {
        int left = 0, right = 0;
        uint32_t priority = 0;
        const std::string_view* lines = nullptr;
        size_t count = 0, total = 0;
    };
    // Nodes are addressed by index and never removed; index 0 has total 0 and stands for no child.
    std::vector<Node> nodes_{Node{}};  // node 0 is the empty tree
    int root_ = 0;
    uint32_t seed_ = 0x9E3779B9u;

    size_t Total(int t) const { return nodes_[size_t(t)].total; }
    void Update(int t) {
        Node& n = nodes_[size_t(t)];
        n.total = n.count + Total(n.left) + Total(n.right);
    }
    int Make(const std::string_view* lines, size_t count) {
        // Xorshift step giving each new node the next pseudo-random priority.
        seed_ ^= seed_ << 13, seed_ ^= seed_ >> 17, seed_ ^= seed_ << 5;
        nodes_.push_back(Node{0, 0, seed_, lines, count, count});
        return int(nodes_.size() - 1);
    }
    // Joins two trees, all of a before all of b; the higher priority stays on top, so text order
    // is kept.
    int Merge(int a, int b) {
        if (!a || !b) return a ? a : b;
        if (nodes_[size_t(a)].priority > nodes_[size_t(b)].priority) {
            int right = Merge(nodes_[size_t(a)].right, b);
            nodes_[size_t(a)].right = right;
            Update(a);
            return a;
        }
        int left = Merge(a, nodes_[size_t(b)].left);
        nodes_[size_t(b)].left = left;
        Update(b);
        return b;
    }
    // a gets the first k lines of t, b the rest; a piece that k falls into is cut in two.
    void Split(int t, size_t k, int& a, int& b) {
        if (!t) {
            a = b = 0;
            return;
        }
        size_t before = Total(nodes_[size_t(t)].left), count = nodes_[size_t(t)].count;
        // A cut at or before this piece sends the node and its right side to b; only the left
        // subtree is split.
        if (k <= before) {
            int left;
            Split(nodes_[size_t(t)].left, k, a, left);
            nodes_[size_t(t)].left = left;
            Update(t);
            b = t;
        } else if (k >= before + count) {
            int right;
            Split(nodes_[size_t(t)].right, k - before - count, right, b);
            nodes_[size_t(t)].right = right;
            Update(t);
            a = t;
        } else {
            // A cut inside this piece: a 5-line piece with before=10 and k=12 keeps its first 2
            // lines, and a new tail node points at the other 3 in the same array.
            size_t cut = k - before;
            int tail = Make(nodes_[size_t(t)].lines + cut, count - cut);
            int right = nodes_[size_t(t)].right;
            nodes_[size_t(t)].count = cut;
            nodes_[size_t(t)].right = 0;
            Update(t);
            a = t;
            b = Merge(tail, right);
        }
    }
};

}  // namespace

bool ApplyEditScript(const LineList& source, std::string_view script, ScriptOrigin origin, LineList& result,
                     std::string& error, std::deque<std::string>& storage) {
    std::vector<Command> commands;
    LineList added;
    if (!ParseScript(script, origin, commands, added, error)) return false;
    // Parsing is complete before the tree takes pointers into added, so no later push_back can
    // move those lines.
    PieceTree text(source);
    // Commands of one pass address the text as it was when the pass began; `moved` is the
    // count of lines the pass has added less those it has deleted so far.
    size_t pass_size = source.size(), next = 0;
    ptrdiff_t moved = 0;
    for (const Command& c : commands) {
        // "d L N" removes from index L-1, and "a L N" inserts after line L, at index L.
        size_t copy_to = c.letter == 'd' ? (c.line > 0 ? c.line - 1 : 0) : c.line;
        // A command starting before where the last one reached, as "d5 1" after "d8 2" (copy_to 4
        // < next 9), starts a new pass on the current text.
        if (copy_to < next) {
            pass_size = text.Size();
            next = 0;
            moved = 0;
        }
        // On a 10-line pass, "d9 3" gives copy_to 8 and 3 > 2, so it fails; copy_to is checked
        // first so the subtraction cannot wrap.
        if (copy_to > pass_size || (c.letter == 'd' && (c.line < 1 || c.count > pass_size - copy_to))) {
            error = "EOF during edit";
            return false;
        }
        size_t at = size_t(ptrdiff_t(copy_to) + moved);
        if (c.letter == 'd') {
            text.Erase(at, c.count);
            moved -= ptrdiff_t(c.count);
            next = copy_to + c.count;
        } else {
            text.Insert(at, added.data() + c.first_added, c.count);
            moved += ptrdiff_t(c.count);
            // next stays at the add's position, so a later command at the same line stays in this
            // pass and lands after these lines.
            next = copy_to;
        }
    }
    result = text.Lines();
    // A line other than the last that lacks a break (a marker-stripped add followed by more text)
    // is rejoined with the next by joining the text into storage and splitting again; a deque
    // keeps earlier texts at their addresses.
    for (size_t i = 0; i + 1 < result.size(); ++i) {
        if (!result[i].ends_with('\n')) {
            storage.push_back(JoinLines(result));
            result = SplitLines(storage.back());
            break;
        }
    }
    return true;
}
