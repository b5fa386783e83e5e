/*
 * Finds which lines to delete from one text and insert from another to turn the first into the
 * second, and formats the result as edit scripts. DiffLines strips the common head and tail. It
 * then gives each remaining line a class number through Classifier, so that equal lines compare as
 * equal integers, and sets aside lines that would only confuse the search. Comparer's
 * bidirectional middle-snake search runs over the rest and flags changed lines in each Side.
 * ShiftBoundaries then moves each run of changes to a canonical place, and BuildHunks groups both
 * Sides' flags into hunks, which Script and CompareFiles turn into "d"/"a" command text.
 */
#include "cms/diff.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <deque>

#include "cms/edit_script.h"

namespace {

constexpr int kSnakeLimit = 20;       // a snake this long makes a cut-off point worth taking
constexpr int kHeuristicCost = 200;   // search steps before the heuristic may cut
constexpr int kMinimumCostCap = 1024; // search steps after which the best diagonal so far is taken

// Bucket counts for the class hash table. The Classifier takes the first one that reaches about a
// third of the lines, or the last when none does.
const uint32_t kTableSizes[] = {509,     1021,    2039,     4093,     8191,     16381,
                                32749,   65521,   131071,   262139,   524287,   1048573,
                                2097143, 4194301, 8388593,  16777213, 33554393, 67108859};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Fold(char c, bool upper) { return upper && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The line as compared under the options: its text without the line break, blanks folded.
std::string_view Body(std::string_view line) {
    // Only one trailing line feed is removed; a carriage return before it stays part of the body.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return line;
}

void Normalise(std::string_view line, const DiffOptions& o, std::string& out) {
    out.clear();
    std::string_view body = Body(line);
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        // With ignore_white_space, a run of blanks and tabs becomes one space, and a run that
        // reaches the end of the body vanishes: "a \t b  " becomes "a b".
        if (o.ignore_white_space && IsBlank(c)) {
            size_t j = i;
            while (j < body.size() && IsBlank(body[j])) ++j;
            if (j < body.size()) out.push_back(' ');
            i = j - 1;
            continue;
        }
        out.push_back(Fold(c, o.ignore_case));
    }
    // The line break counts only when blanks matter. When white space is ignored, a last line
    // without a break equals the same line with one.
    if (!o.ignore_white_space && line.size() != body.size()) out.push_back('\n');
}

uint32_t HashText(std::string_view s) {
    uint32_t h = 0;
    // Rotates the hash left by 7 bits and adds each character as a signed value, so bytes above
    // 127 add as negative numbers.
    for (char c : s) h = uint32_t(int32_t(static_cast<signed char>(c))) + ((h << 7) | (h >> 25));
    return h;
}

// Numbers the lines of both texts so that equal lines share a class; class 0 is kept
// for the common ends, which never enter the table.
struct Classifier {
    const DiffOptions& options;
    bool exact;  // no options: lines are compared as they are, without copies
    std::vector<uint32_t> heads;
    struct Entry { uint32_t hash; uint32_t next; std::string_view text; };
    // Entry 0 stands for class 0 and is never linked into a chain, so every line classified here
    // gets a number of at least 1.
    std::vector<Entry> classes{Entry{0, UINT32_MAX, {}}};
    // Normalised keys are kept here because the entries hold views into them; a deque keeps
    // earlier strings in place as it grows.
    std::deque<std::string> normalised;
    std::string scratch;

    Classifier(const DiffOptions& o, size_t lines)
        : options(o), exact(!o.ignore_white_space && !o.ignore_case) {
        // For 3000 lines, want is 1001, so 1021 buckets are used; when no size is large enough,
        // the last one is kept.
        size_t want = (lines + 4) / 3;
        uint32_t size = kTableSizes[0];
        for (uint32_t s : kTableSizes) {
            size = s;
            if (s >= want) break;
        }
        heads.assign(size, UINT32_MAX);
        classes.reserve(lines + 1);
    }

    int Classify(std::string_view line) {
        std::string_view key = line;
        // Exactly compared lines are looked up by their own text, which must therefore outlive the
        // classifier; otherwise the normalised copy in scratch is the key.
        if (!exact) {
            Normalise(line, options, scratch);
            key = scratch;
        }
        uint32_t h = HashText(key);
        uint32_t& head = heads[h % heads.size()];
        // Walks the bucket's chain; a match on both hash and text returns the existing class, so
        // equal lines get equal numbers.
        for (uint32_t e = head; e != UINT32_MAX; e = classes[e].next)
            if (classes[e].hash == h && classes[e].text == key) return int(e);
        if (!exact) key = normalised.emplace_back(scratch);
        // A new class is pushed to the front of its bucket's chain.
        classes.push_back(Entry{h, head, key});
        head = uint32_t(classes.size() - 1);
        return int(classes.size() - 1);
    }
};

// One text's side of the comparison.
struct Side {
    std::vector<int> cls;        // class per line (whole text)
    // Indices are shifted by one so that positions -1 and n also exist.
    std::vector<char> changed;   // per line, one extra at each end as a sentinel
    std::vector<int> seq;        // classes of the lines that take part in the search
    std::vector<int> index;      // their line numbers
    bool Changed(int i) const { return changed[size_t(i) + 1] != 0; }
    void Mark(int i, char v = 1) { changed[size_t(i) + 1] = v; }
    void Keep(int i) {  // the line takes part in the search
        seq.push_back(cls[size_t(i)]);
        index.push_back(i);
    }
};

// Lines whose class never occurs in the other text, or so often that they would only
// confuse the search, are set aside as changed before it starts.
void DiscardConfusingLines(Side& s, const Side& other, int lo, int hi, int other_lo, int other_hi,
                           size_t classes) {
    std::vector<int> counts(classes, 0);
    for (int i = other_lo; i < other_hi; ++i) ++counts[size_t(other.cls[size_t(i)])];
    // The limit grows with the text. For 1024 lines, t goes 16, 4, 1, so many doubles twice to 20;
    // small texts keep 5.
    int many = 5;
    for (int t = int(s.cls.size()) / 64; (t /= 4) > 0;) many *= 2;
    std::vector<char> mark(size_t(hi - lo), 0);  // 1 discarded, 2 provisional
    for (int i = lo; i < hi; ++i) {
        int n = counts[size_t(s.cls[size_t(i)])];
        // A class absent from the other range is discarded outright; a class that occurs more than
        // many times there is only provisional.
        mark[size_t(i - lo)] = n == 0 ? 1 : n > many ? 2 : 0;
    }
    int n = hi - lo;
    for (int i = 0; i < n; ++i) {
        if (!mark[size_t(i)]) continue;
        int j = i, provisional = 0;
        while (j < n && mark[size_t(j)]) provisional += mark[size_t(j++)] == 2;
        while (j > i && mark[size_t(j - 1)] == 2) mark[size_t(--j)] = 0, --provisional;
        int length = j - i;
        auto at = [&](int k) -> char& { return mark[size_t(i + k)]; };
        // If provisional lines make up more than a quarter of the run, the run is mostly common
        // lines, and all its provisionals are kept.
        if (length < 4 * provisional) {
            for (int k = 0; k < length; ++k)
                if (at(k) == 2) at(k) = 0;
        } else if (length > 0) {
            // Within a longer run, stretches of at least minimum provisionals are kept. For a run
            // of 64, t goes 4 then 1, so minimum is 4 + 1 = 5.
            int minimum = 1;
            for (int t = length / 4; (t /= 4) > 0;) minimum *= 2;
            ++minimum;
            for (int k = 0; k < length;) {
                if (at(k) != 2) { ++k; continue; }
                int e = k;
                while (e < length && at(e) == 2) ++e;
                if (e - k >= minimum)
                    for (int q = k; q < e; ++q) at(q) = 0;
                k = e;
            }
            // Scanning from the run's start, provisionals are kept until three discarded lines in
            // a row, or a discarded line at least eight lines in, mark where the really different
            // part begins. The next loop does the same from the end.
            for (int k = 0, consec = 0; k < length; ++k) {
                if (k >= 8 && at(k) == 1) break;
                if (at(k) == 2) consec = 0, at(k) = 0;
                else if (at(k) == 0) consec = 0;
                else if (++consec == 3) break;
            }
            for (int k = length - 1, consec = 0; k >= 0; --k) {
                if (length - 1 - k >= 8 && at(k) == 1) break;
                if (at(k) == 2) consec = 0, at(k) = 0;
                else if (at(k) == 0) consec = 0;
                else if (++consec == 3) break;
            }
        }
        i = std::max(i, j);
    }
    // Discarded and remaining provisional lines are flagged as changed at once; only kept lines
    // enter seq for the search.
    for (int i = lo; i < hi; ++i) {
        if (mark[size_t(i - lo)]) s.Mark(i);
        else s.Keep(i);
    }
}

struct Partition {
    int xmid, ymid;
    // Whether the half before the split point, and the half after it, must still be searched
    // without heuristics.
    bool lo_minimal, hi_minimal;
};

// Myers' search for the middle snake from both ends, with the cut-offs that keep very
// different inputs from costing quadratic time.
struct Comparer {
    Side& a;
    Side& b;
    const int* xv;
    const int* yv;
    std::vector<int> fdiag, bdiag;
    // offset turns a diagonal number x - y into a vector index. Diagonals run from -(size of y) -
    // 1 to (size of x) + 1, and the vectors are sized to leave room for both ends.
    int offset;
    int too_expensive;

    Comparer(Side& x, Side& y) : a(x), b(y), xv(x.seq.data()), yv(y.seq.data()) {
        int diags = int(x.seq.size() + y.seq.size()) + 3;
        fdiag.assign(size_t(diags), 0);
        bdiag.assign(size_t(diags), 0);
        offset = int(y.seq.size()) + 1;
        too_expensive = 1;
        // too_expensive doubles once for every two bits of diags. For 1000 diagonals that gives
        // 32, so the floor of 1024 applies.
        for (int d = diags; d != 0; d >>= 2) too_expensive <<= 1;
        too_expensive = std::max(kMinimumCostCap, too_expensive);
    }

    int& fd(int d) { return fdiag[size_t(d + offset)]; }
    int& bd(int d) { return bdiag[size_t(d + offset)]; }

    // True when count entries of both sequences match, starting at offset from; used to check the
    // snake behind or ahead of a heuristic split.
    bool SameRun(int x, int y, int from, int count) const {
        for (int k = 0; k < count; ++k)
            if (xv[x + from + k] != yv[y + from + k]) return false;
        return true;
    }

    Partition Diag(int xoff, int xlim, int yoff, int ylim, bool find_minimal) {
        // Diagonal k holds the points with x - y == k. fd(k) is the furthest x the forward search
        // has reached on k, and bd(k) the least x the backward search has reached.
        const int dmin = xoff - ylim, dmax = xlim - yoff;
        const int fmid = xoff - yoff, bmid = xlim - ylim;
        int fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        // With an odd distance between the two start diagonals, the searches can only meet after a
        // forward step; otherwise they meet after a backward one. That decides which pass checks
        // for overlap.
        const bool odd = ((fmid - bmid) & 1) != 0;
        fd(fmid) = xoff;
        bd(bmid) = xlim;
        for (int c = 1;; ++c) {
            bool big_snake = false;
            // The diagonal range widens by one at each end while inside [dmin, dmax], and its new
            // outer neighbour is set to -1 so that a step from it never wins. At the border the
            // range narrows instead, which keeps the step-2 parity.
            if (fmin > dmin) fd(--fmin - 1) = -1; else ++fmin;
            if (fmax < dmax) fd(++fmax + 1) = -1; else --fmax;
            for (int d = fmax; d >= fmin; d -= 2) {
                int tlo = fd(d - 1), thi = fd(d + 1);
                // Steps from the neighbour that got further (right from d - 1, or down from d +
                // 1), then follows the snake of equal entries.
                int x = tlo >= thi ? tlo + 1 : thi;
                int oldx = x, y = x - d;
                while (x < xlim && y < ylim && xv[x] == yv[y]) ++x, ++y;
                if (x - oldx > kSnakeLimit) big_snake = true;
                fd(d) = x;
                // The forward path has reached or passed the backward one on d, so the snake's end
                // is a split point on a shortest path and both halves stay minimal.
                if (odd && bmin <= d && d <= bmax && bd(d) <= x) return {x, y, true, true};
            }
            // The backward search mirrors the forward one, with INT_MAX as the neighbour that
            // never wins.
            if (bmin > dmin) bd(--bmin - 1) = INT_MAX; else ++bmin;
            if (bmax < dmax) bd(++bmax + 1) = INT_MAX; else --bmax;
            for (int d = bmax; d >= bmin; d -= 2) {
                int tlo = bd(d - 1), thi = bd(d + 1);
                int x = tlo < thi ? tlo : thi - 1;
                int oldx = x, y = x - d;
                while (x > xoff && y > yoff && xv[x - 1] == yv[y - 1]) --x, --y;
                if (oldx - x > kSnakeLimit) big_snake = true;
                bd(d) = x;
                if (!odd && fmin <= d && d <= fmax && x <= fd(d)) return {x, y, true, true};
            }
            // A minimal search never takes the heuristics below and runs until the paths meet.
            if (find_minimal) continue;

            // After 200 rounds, a round that crossed a snake longer than 20 may split at the
            // diagonal with the most progress v. The split needs v to beat twelve times the cost
            // so far and the point to border a run of 20 equal entries. The half not yet searched
            // is then left to the heuristics.
            if (c > kHeuristicCost && big_snake) {
                int best = 0;
                Partition part{};
                for (int d = fmax; d >= fmin; d -= 2) {
                    int dd = d - fmid, x = fd(d), y = x - d;
                    int v = 2 * (x - xoff) - dd;
                    if (v > 12 * (c + std::abs(dd)) && v > best && x > xoff + kSnakeLimit && x <= xlim &&
                        y > yoff + kSnakeLimit && y <= ylim && SameRun(x, y, -kSnakeLimit, kSnakeLimit)) {
                        best = v;
                        part = {x, y, true, false};
                    }
                }
                if (best > 0) return part;
                for (int d = bmax; d >= bmin; d -= 2) {
                    int dd = d - bmid, x = bd(d), y = x - d;
                    int v = 2 * (xlim - x) + dd;
                    if (v > 12 * (c + std::abs(dd)) && v > best && 2 * (xlim - x) > 2 * kSnakeLimit &&
                        x >= xoff && ylim - y > kSnakeLimit && y >= yoff && SameRun(x, y, 0, kSnakeLimit)) {
                        best = v;
                        part = {x, y, false, true};
                    }
                }
                if (best > 0) return part;
            }

            // After too_expensive rounds the search stops looking for a shortest path. x + y
            // measures how far a point has come, and the clamps keep each point inside the box.
            if (c >= too_expensive) {
                // Cut here: take the diagonal that got furthest, forwards or backwards.
                int fxybest = -1, fxbest = 0;
                for (int d = fmax; d >= fmin; d -= 2) {
                    int x = std::min(fd(d), xlim), y = x - d;
                    if (ylim < y) x = ylim + d, y = ylim;
                    if (fxybest < x + y) fxybest = x + y, fxbest = x;
                }
                int bxybest = INT_MAX, bxbest = 0;
                for (int d = bmax; d >= bmin; d -= 2) {
                    int x = std::max(xoff, bd(d)), y = x - d;
                    if (y < yoff) x = yoff + d, y = yoff;
                    if (x + y < bxybest) bxybest = x + y, bxbest = x;
                }
                // Whichever direction covered more of the box wins; the half it searched is marked
                // minimal, the other is not.
                if ((xlim + ylim) - bxybest < fxybest - (xoff + yoff))
                    return {fxbest, fxybest - fxbest, true, false};
                return {bxbest, bxybest - bxbest, false, true};
            }
        }
    }

    // Marks as changed, through index, every entry of the box that stays unmatched; the box's
    // common ends are skipped first.
    void Compare(int xoff, int xlim, int yoff, int ylim, bool find_minimal) {
        for (;;) {
            while (xoff < xlim && yoff < ylim && xv[xoff] == yv[yoff]) ++xoff, ++yoff;
            while (xlim > xoff && ylim > yoff && xv[xlim - 1] == yv[ylim - 1]) --xlim, --ylim;
            // When one side is exhausted, everything left on the other is changed: deletions when
            // only x remains, insertions when only y remains.
            if (xoff == xlim) {
                while (yoff < ylim) b.Mark(b.index[size_t(yoff++)]);
                return;
            }
            if (yoff == ylim) {
                while (xoff < xlim) a.Mark(a.index[size_t(xoff++)]);
                return;
            }
            Partition p = Diag(xoff, xlim, yoff, ylim, find_minimal);
            // Recurse on the smaller half, loop on the larger: the stack stays shallow.
            if ((p.xmid - xoff) + (p.ymid - yoff) < (xlim - p.xmid) + (ylim - p.ymid)) {
                Compare(xoff, p.xmid, yoff, p.ymid, p.lo_minimal);
                xoff = p.xmid, yoff = p.ymid, find_minimal = p.hi_minimal;
            } else {
                Compare(p.xmid, xlim, p.ymid, ylim, p.hi_minimal);
                xlim = p.xmid, ylim = p.ymid, find_minimal = p.lo_minimal;
            }
        }
    }
};

// Moves each run of changes as far towards the end as equal lines allow, so that
// equivalent results come out in one canonical place.
void ShiftBoundaries(Side& s, const Side& other) {
    const int n = int(s.cls.size()), other_n = int(other.cls.size());
    // j follows i as the line of the other text that i pairs with while unchanged; changed lines
    // of the other text are skipped over.
    int i = 0, j = 0;
    for (;;) {
        while (i < n && !s.Changed(i)) {
            while (j < other_n && other.Changed(j)) ++j;
            ++i, ++j;
        }
        if (i >= n) return;
        int start = i;
        while (i < n && s.Changed(i)) ++i;
        // [start, i) is the run; j is the matching place in the other text, where a change
        // would make this a replacement that must stay put.
        while (i < n && s.cls[size_t(start)] == s.cls[size_t(i)] && !(j < other_n && other.Changed(j)) &&
               (start == 0 || !s.Changed(start - 1))) {
            s.Mark(start++, 0);
            s.Mark(i++);
            ++j;
            while (i < n && s.Changed(i)) ++i;
        }
    }
}

// Walks both texts in step. Unchanged lines advance together, and each place where either side has
// changed lines becomes one hunk holding all of them.
std::vector<Hunk> BuildHunks(const Side& a, const Side& b) {
    std::vector<Hunk> hunks;
    const int n = int(a.cls.size()), m = int(b.cls.size());
    int i = 0, j = 0;
    while (i < n || j < m) {
        if ((i < n && a.Changed(i)) || (j < m && b.Changed(j))) {
            Hunk h;
            h.before1 = i, h.before2 = j;
            while (i < n && a.Changed(i)) ++i;
            while (j < m && b.Changed(j)) ++j;
            h.deleted = i - h.before1;
            h.inserted = j - h.before2;
            // Example: a is "x y" and b is "x z". This gives before1 = before2 = 1 with one line
            // each way, so first1 = first2 = 2.
            h.first1 = h.deleted ? h.before1 + 1 : 0;
            h.first2 = h.inserted ? h.before2 + 1 : 0;
            hunks.push_back(h);
        } else {
            ++i, ++j;
        }
    }
    return hunks;
}

}  // namespace

std::vector<Hunk> DiffLines(const LineList& a, const LineList& b, const DiffOptions& options) {
    const int n = int(a.size()), m = int(b.size());
    int prefix = 0;
    while (prefix < n && prefix < m && a[size_t(prefix)] == b[size_t(prefix)]) ++prefix;
    if (prefix == n && n == m) return {};
    int suffix = 0;
    // The tail is limited to what the head left over. With a = "p q p" and b = "p", the head takes
    // the single p and the tail gets nothing.
    while (suffix < n - prefix && suffix < m - prefix && a[size_t(n - 1 - suffix)] == b[size_t(m - 1 - suffix)])
        ++suffix;

    Side sa, sb;
    // Head and tail lines keep class 0 and never join seq, so the search and the hunks treat them
    // as unchanged.
    sa.cls.assign(size_t(n), 0);
    sb.cls.assign(size_t(m), 0);
    sa.changed.assign(size_t(n) + 2, 0);
    sb.changed.assign(size_t(m) + 2, 0);
    Classifier classifier(options, size_t(n + m - 2 * (prefix + suffix)));
    for (int i = prefix; i < n - suffix; ++i) sa.cls[size_t(i)] = classifier.Classify(a[size_t(i)]);
    for (int i = prefix; i < m - suffix; ++i) sb.cls[size_t(i)] = classifier.Classify(b[size_t(i)]);

    if (options.minimal) {
        // Setting lines aside is a heuristic too: a shortest result needs every line.
        for (int i = prefix; i < n - suffix; ++i) sa.Keep(i);
        for (int i = prefix; i < m - suffix; ++i) sb.Keep(i);
    } else {
        // Each side's lines are judged by how often their class occurs in the other side's middle.
        DiscardConfusingLines(sa, sb, prefix, n - suffix, prefix, m - suffix, classifier.classes.size());
        DiscardConfusingLines(sb, sa, prefix, m - suffix, prefix, n - suffix, classifier.classes.size());
    }

    Comparer comparer(sa, sb);
    // Search positions are indexes into seq; index translates them back to line numbers when lines
    // are marked.
    comparer.Compare(0, int(sa.seq.size()), 0, int(sb.seq.size()), options.minimal);

    ShiftBoundaries(sa, sb);
    ShiftBoundaries(sb, sa);
    return BuildHunks(sa, sb);
}

std::string DeleteCommand(const Hunk& h) {
    if (!h.deleted) return {};
    char text[40];
    snprintf(text, sizeof text, "d%d %d\n", h.first1, h.deleted);
    return text;
}

std::string AddCommand(const Hunk& h) {
    if (!h.inserted) return {};
    char text[40];
    snprintf(text, sizeof text, "a%d %d\n", h.before1 + h.deleted, h.inserted);
    return text;
}

namespace {

std::string Script(const std::vector<Hunk>& hunks, const LineList& b, bool ends_with_line_break) {
    std::string script;
    for (const Hunk& h : hunks) {
        script += DeleteCommand(h);
        std::string add = AddCommand(h);
        // For a script file, an inserted block whose last line has no line break gets
        // kNoFinalLineBreak inside its command and a break after the line, so the script still
        // ends with one.
        bool unended = h.inserted && !b[size_t(h.before2 + h.inserted - 1)].ends_with('\n');
        if (unended && ends_with_line_break) add.insert(add.size() - 1, kNoFinalLineBreak);
        script += add;
        for (int k = 0; k < h.inserted; ++k) script.append(b[size_t(h.before2 + k)]);
        if (unended && ends_with_line_break) script += '\n';
    }
    return script;
}

}  // namespace

std::string FormatEditScript(const std::vector<Hunk>& hunks, const LineList& b) { return Script(hunks, b, false); }

std::string FormatScriptFile(const std::vector<Hunk>& hunks, const LineList& b) { return Script(hunks, b, true); }

int CountChangedLines(const std::vector<Hunk>& hunks) {
    int n = 0;
    for (const Hunk& h : hunks) n += h.deleted + h.inserted;
    return n;
}

int CompareFiles(DiffRequest& request) {
    std::string text1, text2;
    // If either file cannot be read, the result is 2 before any comparison.
    if (!ReadTextFile(request.file1, text1) || !ReadTextFile(request.file2, text2)) return 2;
    LineList a = SplitLines(text1), b = SplitLines(text2);
    request.hunks = DiffLines(a, b, request.options);
    // The script is written even when the files are identical; it then holds no commands.
    if (!request.memory && !request.script_file.empty()) {
        std::string error;
        if (!ReplaceFileAtomically(request.script_file, FormatScriptFile(request.hunks, b), error)) return 2;
    }
    bool differ = !request.hunks.empty();
    // Without memory the hunks are dropped after use, and only the return value tells whether the
    // files differ.
    if (!request.memory) request.hunks.clear();
    return differ ? 1 : 0;
}
