// Repainting after Enter in a 1,000,000-line document: the edit, the rows the view
// builds from the document and the rows that differ from those painted before, which
// are the only ones painted. Reported per Enter: the time and the rows painted, with the
// caret on the window's first, middle and last row (a window of 50 rows).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/language.h"
#include "editor/edit_cursor.h"
#include "editor/edit_motion.h"
#include "editor/edit_typing.h"
#include "editor/undo_journal.h"
#include "editor/view_rows.h"

namespace {

constexpr int kLines = 1000000;
constexpr int kRows = 50;

TextDocument* BigDocument() {
    TextDocument* doc = FindDocument("bench_repaint.c", true);
    ClearLines(doc);
    const char* bodies[] = {"\tint count = 0;  /* counter */", "\tfor (i = 0; i < n; i++) {", "\t\ttotal += values[i] * 3;",
                            "\t}", "\treturn report(\"overflow\", total);"};
    TextLine* last = doc->lines;
    for (int i = 0; i < kLines; ++i) {
        const char* text = bodies[i % 5];
        last = InsertLineAfter(doc, last, text, static_cast<int>(std::char_traits<char>::length(text)));
    }
    doc->language = LanguageForFileName("bench.c");
    return doc;
}

// What painting does to the record of the window: the changed rows take the new look.
int Paint(std::vector<ViewRow>* shown, const EditCursor& cursor, const RowLayout& layout) {
    std::vector<ViewRow> wanted = BuildViewRows(cursor, layout);
    std::vector<int> changed = ChangedRows(shown, wanted);
    shown->resize(wanted.size());
    for (int r : changed) (*shown)[static_cast<size_t>(r)] = wanted[static_cast<size_t>(r)];
    return static_cast<int>(changed.size());
}

void RepaintAfterEnter(benchmark::State& state) {
    TextDocument* doc = BigDocument();
    EditCursor cursor;
    AttachCursor(&cursor, doc);
    cursor.auto_indent = false;
    const int top = kLines / 2, row = static_cast<int>(state.range(0));
    cursor.top = PositionAt(doc, top, 0);
    RowLayout layout;
    layout.rows = kRows;
    std::vector<ViewRow> shown;
    Paint(&shown, cursor, layout);
    JournalReset();
    long painted = 0;
    for (auto _ : state) {
        cursor.caret = PositionNear(doc, cursor.top, top + row, 3);
        TypeCharacter(&cursor, 13, 1, false);
        KeepCaretVisible(&cursor, kRows);
        painted += Paint(&shown, cursor, layout);
        state.PauseTiming();  // the line is joined again, and the window shows it
        TypeCharacter(&cursor, 8, 1, false);
        cursor.top = PositionNear(doc, cursor.top, top, 0);
        Paint(&shown, cursor, layout);
        JournalReset();
        state.ResumeTiming();
    }
    state.counters["rows_painted"] = benchmark::Counter(static_cast<double>(painted), benchmark::Counter::kAvgIterations);
    state.counters["rows_in_window"] = kRows;
    DetachCursor(&cursor);
    FreeDocument(doc);
}
BENCHMARK(RepaintAfterEnter)->ArgName("caret_row")->Arg(0)->Arg(kRows / 2)->Arg(kRows - 1);

}  // namespace

BENCHMARK_MAIN();
