#pragma once
// The binary viewer's display: any file as rows of 16 bytes in a chosen representation, an
// offset column and a character column, and the status text under them.
//
// The view reads only what it shows: at most 1,024 bytes from its position, through the
// platform's reader, each time it moves. A file of several gigabytes therefore opens at
// once and scrolls to its end; positions and sizes are 64-bit throughout.
//
//     BinaryView view;
//     OpenView(&view, source);            // the size, and the first bytes
//     MoveView(&view, ViewMove::End, source);
//     for (const ViewRow& row : ViewRows(view)) ... row.offset, row.data, row.characters
//     StatusLine(view.size, view.position)
#include <cstdint>
#include <string>
#include <vector>

// Data codes of the representation (the "Data representation" dialog's group "Data").
enum DataCode : int {
    kHexBytes = 0, kUnsignedShorts = 1, kSignedShorts = 2, kUnsignedLongs = 3, kSignedLongs = 4,
    kBitInversed = 5, kDecimalBytes = 6, kFloats = 7, kDoubles = 8,
};
inline constexpr int kDataCodeCount = 9;

struct Representation {
    int code = kHexBytes;
    bool decimal_offsets = false;
    int base = 16;  // 16, 8 or 10: for the 16- and 32-bit codes
};

// Bit i becomes bit 31 - i (the "Bit inversed" representation).
uint32_t BitsReversed(uint32_t v);

// Any other code is reset to hexadecimal bytes, any other base to 16.
Representation Normalized(Representation r);
int UnitSize(int code);

inline constexpr int kBytesPerRow = 16, kViewBytes = 1024, kDefaultRows = 25, kMostRows = kViewBytes / kBytesPerRow;

// Reads up to n bytes at an offset; how many it read (fewer only at the end of the file).
struct BinarySource {
    size_t (*read)(void* context, uint64_t offset, uint8_t* out, size_t n);
    void* context;
    uint64_t size;
};

struct BinaryView {
    uint64_t size = 0;
    uint64_t position = 0;  // of the first byte shown
    int rows = kDefaultRows;
    Representation representation;
    std::vector<uint8_t> shown;  // the bytes read at the position
};

struct ViewRow {
    std::string offset, data, characters;
};

enum class ViewMove { LineUp, LineDown, PageUp, PageDown, Top, End, UnitBack, UnitOn };

void OpenView(BinaryView* view, const BinarySource& source);
// Reads the bytes at the view's position again (after a move, a change of rows, a rewrite).
void ReadView(BinaryView* view, const BinarySource& source);
void MoveView(BinaryView* view, ViewMove move, const BinarySource& source);
// Goes to an offset inside the file; false when it lies past the end.
bool SetViewPosition(BinaryView* view, uint64_t position, const BinarySource& source);

// The last position: the one whose last row holds the end of the file.
uint64_t LastPosition(uint64_t size, int rows);
uint64_t MovedPosition(uint64_t position, ViewMove move, uint64_t size, int rows, int unit);

std::vector<ViewRow> ViewRows(const BinaryView& view);
// One row: its offset text, its units, its characters.
std::string OffsetText(uint64_t offset, bool decimal);
std::string UnitsText(const uint8_t* bytes, size_t count, const Representation& r);
std::string CharactersText(const uint8_t* bytes, size_t count);
// The characters of the widest row the representation can give.
size_t DataColumnWidth(const Representation& r);
std::string StatusLine(uint64_t size, uint64_t position);

// The scroll bar counts in units of bytes that keep its range below 32,768 steps.
uint64_t ScrollUnit(uint64_t size);
int ScrollRange(uint64_t size, int rows);  // the highest scroll position
int ScrollPosition(uint64_t position, uint64_t size);
uint64_t PositionOfScroll(int scroll, uint64_t size, int rows);
