/*
 * Turns a byte source into the binary viewer's rows and moves its position over the file. A
 * BinaryView holds the size, the position of its first shown byte, its row count and a
 * Representation. ReadView clamps the rows and reloads shown from the source at the position, and
 * ViewRows cuts shown into rows of kBytesPerRow bytes with offset, units and character text, each
 * unit formatted by FormatUnit under the normalized representation. MovedPosition and LastPosition
 * keep the position within the file, and the scroll functions map positions onto a scroll bar
 * whose range stays near kScrollSteps by widening the step for large files.
 */
#include "tools/binary_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint64_t kRowBytes = kBytesPerRow;
// The scroll range aimed for, which keeps scroll values well inside int.
constexpr uint64_t kScrollSteps = 30000;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Little-endian; p[3] is cast before the shift so the top byte lands in an unsigned value.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// One unit in the representation's format; 16- and 32-bit codes by base 16, 8, other.
void FormatUnit(const uint8_t* p, const Representation& r, char* out, size_t size) {
    const bool hex = r.base == 16, octal = r.base == 8;
    switch (r.code) {
        case kDecimalBytes: snprintf(out, size, "%3u ", p[0]); break;
        case kUnsignedShorts:
            snprintf(out, size, hex ? "%4X " : octal ? "%5o " : "%5u ", U16(p));
            break;
        case kSignedShorts:
            // Hex and octal show the raw 16 bits, and only decimal reads them as signed.
            if (hex || octal) snprintf(out, size, hex ? "%4X " : "%5o ", U16(p));
            else snprintf(out, size, "%6d ", static_cast<int16_t>(U16(p)));
            break;
        case kUnsignedLongs:
            // Unsigned, at a width that always leaves a blank before a value.
            snprintf(out, size, hex ? "%8X " : octal ? "%15o " : "%11u", U32(p));
            break;
        case kSignedLongs:
            if (hex || octal) snprintf(out, size, hex ? "%8X " : "%15o ", U32(p));
            else snprintf(out, size, "%11d ", static_cast<int32_t>(U32(p)));
            break;
        case kBitInversed: {
            uint32_t v = BitsReversed(U32(p));
            // Here decimal_offsets chooses signed decimal rather than hex for the reversed value.
            if (r.decimal_offsets) snprintf(out, size, "%11d ", static_cast<int32_t>(v));
            else snprintf(out, size, "%11x ", v);
            break;
        }
        case kFloats: {
            float f;
            memcpy(&f, p, 4);
            snprintf(out, size, "%16e ", static_cast<double>(f));
            break;
        }
        case kDoubles: {
            double d;
            memcpy(&d, p, 8);
            snprintf(out, size, "%16e ", d);
            break;
        }
        // Covers kHexBytes, and any code Normalized leaves that has no case above, as two hex
        // digits.
        default: snprintf(out, size, "%02x ", p[0]); break;
    }
}

// Partial rows count: with R bytes per row, R+1 bytes give 2 rows.
uint64_t TotalRows(uint64_t size) { return (size + kRowBytes - 1) / kRowBytes; }

}  // namespace

uint32_t BitsReversed(uint32_t v) {
    uint32_t r = 0;
    // Moves bit 0 to bit 31 and so on: 1 becomes 0x80000000.
    for (int i = 0; i < 32; ++i, v >>= 1) r = r << 1 | (v & 1);
    return r;
}

Representation Normalized(Representation r) {
    // An unknown code becomes hex bytes, and any base but 8 or 10 becomes 16.
    if (r.code < 0 || r.code >= kDataCodeCount) r.code = kHexBytes;
    if (r.base != 8 && r.base != 10) r.base = 16;
    return r;
}

int UnitSize(int code) {
    switch (code) {
        case kUnsignedShorts: case kSignedShorts: return 2;
        case kUnsignedLongs: case kSignedLongs: case kBitInversed: case kFloats: return 4;
        case kDoubles: return 8;
        default: return 1;
    }
}

std::string OffsetText(uint64_t offset, bool decimal) {
    char text[32];
    snprintf(text, sizeof text, decimal ? "%7llu" : "%7llx", static_cast<unsigned long long>(offset));
    std::string s = text;
    // Kept to the last 8 characters, then leading blanks are stripped: 0x1A gives "1a", and
    // 0x123456789 gives "23456789".
    if (s.size() > 8) s.erase(0, s.size() - 8);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

std::string UnitsText(const uint8_t* bytes, size_t count, const Representation& r) {
    const size_t unit = static_cast<size_t>(UnitSize(r.code));
    std::string text;
    char one[48];
    // Trailing bytes shorter than a whole unit are not shown.
    for (size_t at = 0; at + unit <= count; at += unit) {
        FormatUnit(bytes + at, r, one, sizeof one);
        text += one;
        // One-byte units get an extra blank after the middle of the row.
        if (unit == 1 && at + 1 == kRowBytes / 2) text += ' ';
    }
    return text;
}

size_t DataColumnWidth(const Representation& r) {
    // All bits set gives the longest unsigned values, 0x80 bytes the longest negative ones.
    uint8_t ones[kBytesPerRow], highs[kBytesPerRow];
    memset(ones, 0xFF, sizeof ones);
    memset(highs, 0x80, sizeof highs);
    const Representation n = Normalized(r);
    // The width is the longer of the two renders.
    return std::max(UnitsText(ones, sizeof ones, n).size(), UnitsText(highs, sizeof highs, n).size());
}

std::string CharactersText(const uint8_t* bytes, size_t count) {
    std::string text(count, '.');
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] >= 32 && bytes[i] <= 127) text[i] = static_cast<char>(bytes[i]);
    return text;
}

std::string StatusLine(uint64_t size, uint64_t position) {
    // An empty file shows 0 percent instead of dividing by zero.
    double percent = size ? static_cast<double>(position) * 100.0 / static_cast<double>(size) : 0.0;
    char text[128];
    snprintf(text, sizeof text, "Size %llu, Position: [%llu] [0x%llx]  (%5.2f%%)", static_cast<unsigned long long>(size),
             static_cast<unsigned long long>(position), static_cast<unsigned long long>(position), percent);
    return text;
}

std::vector<ViewRow> ViewRows(const BinaryView& view) {
    std::vector<ViewRow> rows;
    const Representation r = Normalized(view.representation);
    // Stops when shown runs out or the view's row count is reached, whichever comes first.
    for (size_t at = 0; at < view.shown.size() && rows.size() < static_cast<size_t>(view.rows); at += kRowBytes) {
        size_t n = std::min<size_t>(kRowBytes, view.shown.size() - at);
        rows.push_back({OffsetText(view.position + at, r.decimal_offsets), UnitsText(&view.shown[at], n, r),
                        CharactersText(&view.shown[at], n)});
    }
    return rows;
}

uint64_t LastPosition(uint64_t size, int rows) {
    uint64_t total = TotalRows(size);
    // The position that shows the last rows full: 10 rows in a 4-row view give (10-4)*R, and a
    // file that fits the view gives 0.
    return total > static_cast<uint64_t>(rows) ? (total - static_cast<uint64_t>(rows)) * kRowBytes : 0;
}

uint64_t MovedPosition(uint64_t position, ViewMove move, uint64_t size, int rows, int unit) {
    const uint64_t page = static_cast<uint64_t>(rows) * kRowBytes;
    const uint64_t last = std::max(LastPosition(size, rows), position);  // never pushed back by a move on
    // Backward moves stop at 0.
    auto back = [&](uint64_t n) { return position > n ? position - n : 0; };
    auto on = [&](uint64_t n) { return std::min(position + n, last); };
    switch (move) {
        case ViewMove::LineUp: return back(kRowBytes);
        case ViewMove::LineDown: return on(kRowBytes);
        case ViewMove::PageUp: return back(page);
        case ViewMove::PageDown: return on(page);
        case ViewMove::Top: return 0;
        // End goes to LastPosition even when that is below the current position.
        case ViewMove::End: return LastPosition(size, rows);
        case ViewMove::UnitBack: return back(static_cast<uint64_t>(unit));
        case ViewMove::UnitOn: return on(static_cast<uint64_t>(unit));
    }
    return position;
}

void ReadView(BinaryView* view, const BinarySource& source) {
    view->rows = std::clamp(view->rows, 1, kMostRows);
    // At most kViewBytes, and nothing when the position is at or past the end.
    uint64_t wanted = std::min<uint64_t>(kViewBytes, view->size > view->position ? view->size - view->position : 0);
    view->shown.resize(static_cast<size_t>(wanted));
    size_t got = wanted ? source.read(source.context, view->position, view->shown.data(), view->shown.size()) : 0;
    // Shrinks to what the source actually returned.
    view->shown.resize(std::min(got, view->shown.size()));
}

void OpenView(BinaryView* view, const BinarySource& source) {
    view->size = source.size;
    view->position = 0;
    ReadView(view, source);
}

void MoveView(BinaryView* view, ViewMove move, const BinarySource& source) {
    view->position = MovedPosition(view->position, move, view->size, view->rows, UnitSize(view->representation.code));
    ReadView(view, source);
}

bool SetViewPosition(BinaryView* view, uint64_t position, const BinarySource& source) {
    // Position 0 is always accepted, even for an empty file; any other position must fall inside
    // the file.
    if (position > 0 && position >= view->size) return false;
    view->position = position;
    ReadView(view, source);
    return true;
}

uint64_t ScrollUnit(uint64_t size) {
    uint64_t rows = TotalRows(size);
    // One row per step up to kScrollSteps rows, more beyond: 90000 rows give 3 rows per step.
    return kRowBytes * std::max<uint64_t>(1, (rows + kScrollSteps - 1) / kScrollSteps);
}

int ScrollRange(uint64_t size, int rows) {
    uint64_t unit = ScrollUnit(size);
    // Rounded up so the last position stays reachable from the scroll bar.
    return static_cast<int>((LastPosition(size, rows) + unit - 1) / unit);
}

int ScrollPosition(uint64_t position, uint64_t size) { return static_cast<int>(position / ScrollUnit(size)); }

uint64_t PositionOfScroll(int scroll, uint64_t size, int rows) {
    // A negative scroll counts as 0, and the result never passes LastPosition.
    return std::min(static_cast<uint64_t>(std::max(scroll, 0)) * ScrollUnit(size), LastPosition(size, rows));
}
