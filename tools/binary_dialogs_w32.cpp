// The binary viewer's dialogs: "Data representation", "Goto", "Search", "Morla Binary
// editor" and "Confirm changes". The parsing and the texts are the core's.
#include <windows.h>

#include "project/dialog_fields_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "tools/binary_viewer_w32.h"

namespace {

// --- Data representation -------------------------------------------------------------------

enum : WORD { kDataFirst = 101, kOffsetHex = 120, kOffsetDecimal, kBaseHex = 130, kBaseOctal, kBaseDecimal };

// The group "Data" in its order, with each button's data code.
struct DataChoice {
    const char* label;
    int code;
} const kDataChoices[] = {
    {"Hexa", kHexBytes},           {"8 bits decimal", kDecimalBytes}, {"Unsigned short", kUnsignedShorts},
    {"Signed short", kSignedShorts}, {"Unsigned long", kUnsignedLongs}, {"Signed long", kSignedLongs},
    {"Bit inversed", kBitInversed}, {"Float (32 bits)", kFloats},     {"Double (64 bits)", kDoubles},
};
// The count comes from the table, and button ids run from kDataFirst by table index, so the
// table's order sets both the layout and the id mapping.
constexpr int kDataChoiceCount = static_cast<int>(sizeof kDataChoices / sizeof kDataChoices[0]);
// Same order as the ids kBaseHex, kBaseOctal, kBaseDecimal.
const int kBases[] = {16, 8, 10};

// Edits the record passed by ChooseRepresentation, which is a copy, so Cancel leaves the caller's
// representation alone. A value matching no button leaves its group unchecked; on OK an unchecked
// group keeps the old value.
INT_PTR CALLBACK RepresentationProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    Representation* r = DialogRecord<Representation>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        for (int i = 0; i < kDataChoiceCount; ++i)
            if (kDataChoices[i].code == r->code) CheckRadioButton(dialog, kDataFirst, kDataFirst + kDataChoiceCount - 1, kDataFirst + i);
        CheckRadioButton(dialog, kOffsetHex, kOffsetDecimal, r->decimal_offsets ? kOffsetDecimal : kOffsetHex);
        for (int i = 0; i < 3; ++i)
            if (kBases[i] == r->base) CheckRadioButton(dialog, kBaseHex, kBaseDecimal, kBaseHex + i);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wparam) == IDOK) {
        for (int i = 0; i < kDataChoiceCount; ++i)
            if (IsDlgButtonChecked(dialog, kDataFirst + i) == BST_CHECKED) r->code = kDataChoices[i].code;
        r->decimal_offsets = IsDlgButtonChecked(dialog, kOffsetDecimal) == BST_CHECKED;
        for (int i = 0; i < 3; ++i)
            if (IsDlgButtonChecked(dialog, kBaseHex + i) == BST_CHECKED) r->base = kBases[i];
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return EndedByCancel(dialog, wparam);
}

// Only the first button gets WS_GROUP and WS_TABSTOP, so the arrow keys move within the group. The
// buttons stand 12 dialog units apart.
void RadioGroup(DialogTemplate* t, short x, short y, WORD first, const char* const* labels, int n) {
    for (int i = 0; i < n; ++i)
        t->Item(BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0), x, static_cast<short>(y + 12 * i), 90, 10,
                static_cast<WORD>(first + i), kButtonClass, labels[i]);
}

// --- Goto ------------------------------------------------------------------------------------

struct GotoRequest {
    // The view supplies the starting position, the offset form and the size used for checking.
    // `offset` holds the result.
    const BinaryView* view;
    uint64_t offset;
};

// On OK, text that does not parse, or that lies past the end, keeps the dialog open after the
// error is shown.
INT_PTR CALLBACK GotoProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    GotoRequest* g = DialogRecord<GotoRequest>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        SetItemText(dialog, 101, OffsetText(g->view->position, g->view->representation.decimal_offsets));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wparam) == IDOK) {
        std::string typed = ItemText(dialog, 101);
        if (!ParseOffset(typed, g->view->representation.decimal_offsets, &g->offset)) return TRUE;
        // Offset 0 is always accepted, even for an empty file; any other offset must be below the
        // size.
        if (g->offset > 0 && g->offset >= g->view->size) {
            ShowError(FormatText("Offset %s is past the end of the file", typed.c_str()));
            return TRUE;
        }
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return EndedByCancel(dialog, wparam);
}

// --- Search ----------------------------------------------------------------------------------

enum : WORD { kPattern = 101, kByteField, kByteHex, kWordField, kWordHex, kLongField, kLongHex, kTextField, kAdd, kReset };

// A `hex` of 0 marks the text row, which has no Hexa check box.
struct PieceField {
    WORD field, hex;
    PatternPiece piece;
} const kPieces[] = {{kByteField, kByteHex, PatternPiece::Byte8}, {kWordField, kWordHex, PatternPiece::Word16},
                     {kLongField, kLongHex, PatternPiece::Long32}, {kTextField, 0, PatternPiece::Text}};

// Adds what the fields hold, in their order; a field that does not parse stays, with the
// ones after it, for mending.
void AddPieces(HWND dialog, std::vector<uint8_t>* pattern) {
    for (const PieceField& p : kPieces) {
        std::string text = ItemText(dialog, p.field);
        if (text.empty()) continue;
        if (!AddToPattern(pattern, p.piece, text, p.hex && IsDlgButtonChecked(dialog, p.hex) == BST_CHECKED)) break;
        // A field is cleared only after its piece is added, so pressing Add again does not add it
        // twice.
        SetItemText(dialog, p.field, "");
    }
    // The shown pattern is refreshed even after a failure, so it includes the pieces added before
    // the bad field.
    SetItemText(dialog, kPattern, PatternText(*pattern));
}

// Works on the copy made by AskSearchPattern; Reset clears only that copy.
INT_PTR CALLBACK SearchProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* pattern = DialogRecord<std::vector<uint8_t>>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        SetItemText(dialog, kPattern, PatternText(*pattern));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
        case kAdd: AddPieces(dialog, pattern); return TRUE;
        case kReset:
            pattern->clear();
            SetItemText(dialog, kPattern, "");
            return TRUE;
        case IDOK:
            AddPieces(dialog, pattern);
            // Fields still holding values are added first. The dialog stays open while the pattern
            // is empty, so the caller never gets an empty pattern.
            if (!pattern->empty()) EndDialog(dialog, IDOK);
            return TRUE;
        default: return EndedByCancel(dialog, wparam);
    }
}

// --- Change and its confirmation -------------------------------------------------------------

enum : WORD { kOffsetField = 101, kReplacedField, kDataField, kBackup = 110, kCount, kBytes, kSummaryText };

// `change` and `backup` are the caller's outputs: ChangeProc fills `change`, and ConfirmProc sets
// `backup`.
struct ChangeRequest {
    const BinaryView* view;
    uint64_t offset;
    ByteChange* change;
    bool* backup;
};

// The Backup box starts checked, and its state reaches the caller only on OK.
INT_PTR CALLBACK ConfirmProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    ChangeRequest* c = DialogRecord<ChangeRequest>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        SetItemText(dialog, kCount, ChangeCountText(c->change->replaced));
        SetItemText(dialog, kBytes, NewBytesText(c->change->bytes));
        SetItemText(dialog, kSummaryText, ChangeSummary(c->change->position, c->change->replaced, c->change->bytes.size()));
        CheckDlgButton(dialog, kBackup, BST_CHECKED);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        *c->backup = IsDlgButtonChecked(dialog, kBackup) == BST_CHECKED;
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    // Messages that are not commands return FALSE and so get the default handling.
    return message == WM_COMMAND && EndedByCancel(dialog, wparam);
}

// Runs modally over the change dialog and shows the change ChangeProc has already parsed and
// clamped; true only on OK.
bool Confirm(HWND owner, ChangeRequest* c) {
    DialogTemplate t("Confirm changes", 280, 150);
    t.Label(7, 7, 30, 9, "Change");
    t.Item(SS_LEFT | SS_NOPREFIX, 40, 7, 120, 9, kCount, kStaticClass, "");
    t.Label(7, 20, 30, 9, "By");
    t.Item(SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 40, 20, 233, 70, kBytes, kStaticClass, "");
    t.Item(SS_LEFT | SS_NOPREFIX, 7, 96, 266, 9, kSummaryText, kStaticClass, "");
    t.Check(7, 110, 80, 10, kBackup, "Backup");
    t.OkCancel(167, 129);
    return t.Run(ConfirmProc, reinterpret_cast<LPARAM>(c), owner) == IDOK;
}

// Parses the offset, the new bytes, then the replaced count. The first failure stops there and
// keeps the dialog open; each parser has already reported its error.
INT_PTR CALLBACK ChangeProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    ChangeRequest* c = DialogRecord<ChangeRequest>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        SetItemText(dialog, kOffsetField, OffsetText(c->offset, c->view->representation.decimal_offsets));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wparam) != IDOK) return EndedByCancel(dialog, wparam);
    const Representation& r = c->view->representation;
    ByteChange& change = *c->change;
    std::string replaced = ItemText(dialog, kReplacedField);
    // The replaced count is parsed as decimal, though "0x" still selects hexadecimal.
    if (!ParseOffset(ItemText(dialog, kOffsetField), r.decimal_offsets, &change.position) ||
        !ParseTypedBytes(ItemText(dialog, kDataField), r, &change.bytes) ||
        (!replaced.empty() && !ParseOffset(replaced, true, &change.replaced)))
        return TRUE;
    // An empty count replaces as many bytes as are new: "AA BB" in hexa bytes replaces 2.
    if (replaced.empty()) change.replaced = change.bytes.size();
    // A position equal to the size is allowed and appends at the end.
    if (change.position > c->view->size) {
        ShowError("The change starts past the end of the file");
        return TRUE;
    }
    // Replacing cannot run past the end: with size 100, position 98 and count 5, the count becomes
    // 2.
    change.replaced = std::min(change.replaced, c->view->size - change.position);
    // A change that neither removes nor adds bytes keeps the dialog open without a message.
    if (change.replaced == 0 && change.bytes.empty()) return TRUE;
    // Cancelling the confirmation returns to this dialog with its fields as typed.
    if (Confirm(dialog, c)) EndDialog(dialog, IDOK);
    return TRUE;
}

// An unknown code gives an empty name.
const char* DataName(int code) {
    for (const DataChoice& d : kDataChoices)
        if (d.code == code) return d.label;
    return "";
}

}  // namespace

// The group boxes take id 0xFFFF since no code addresses them. The result is normalized before it
// replaces `*r`, and only on Validate.
bool ChooseRepresentation(HWND owner, Representation* r) {
    static const char* const kOffsets[] = {"Hexa", "Decimal"};
    static const char* const kBaseLabels[] = {"Hexadecimal", "Octal", "Decimal"};
    const char* data[kDataChoiceCount];
    for (int i = 0; i < kDataChoiceCount; ++i) data[i] = kDataChoices[i].label;
    DialogTemplate t("Data representation", 220, 150);
    t.Item(BS_GROUPBOX, 7, 5, 100, 120, 0xFFFF, kButtonClass, "Data");
    RadioGroup(&t, 13, 16, kDataFirst, data, kDataChoiceCount);
    t.Item(BS_GROUPBOX, 113, 5, 100, 40, 0xFFFF, kButtonClass, "Offset");
    RadioGroup(&t, 119, 16, kOffsetHex, kOffsets, 2);
    t.Item(BS_GROUPBOX, 113, 50, 100, 52, 0xFFFF, kButtonClass, "16 and 32 bits in");
    RadioGroup(&t, 119, 61, kBaseHex, kBaseLabels, 3);
    t.Button(107, 130, 50, 14, IDOK, "&Validate", true);
    t.Button(163, 130, 50, 14, IDCANCEL, "&Cancel");
    Representation chosen = *r;
    if (t.Run(RepresentationProc, reinterpret_cast<LPARAM>(&chosen), owner) != IDOK) return false;
    *r = Normalized(chosen);
    return true;
}

// The label follows the current offset form, which also decides how GotoProc parses the text.
// `*offset` is written only on OK.
bool AskGotoOffset(HWND owner, const BinaryView& view, uint64_t* offset) {
    GotoRequest g{&view, 0};
    DialogTemplate t("Goto", 180, 52);
    t.Label(7, 9, 60, 9, view.representation.decimal_offsets ? "Offset (decimal)" : "Offset (hexa)");
    t.Edit(70, 7, 103, 12, 101);
    t.OkCancel(67, 31);
    if (t.Run(GotoProc, reinterpret_cast<LPARAM>(&g), owner) != IDOK) return false;
    *offset = g.offset;
    return true;
}

// The rows follow the order of kPieces, and a Hexa box appears only on rows that have a `hex` id.
// The caller's pattern is replaced only when Search ends the dialog.
bool AskSearchPattern(HWND owner, std::vector<uint8_t>* pattern) {
    DialogTemplate t("Search", 260, 150);
    t.Item(BS_GROUPBOX, 7, 5, 246, 40, 0xFFFF, kButtonClass, "Bytes to search");
    t.Item(SS_LEFT | SS_NOPREFIX, 13, 16, 234, 24, kPattern, kStaticClass, "");
    const char* labels[] = {"8 bits", "16 bits", "32 bits", "Ascii"};
    for (int i = 0; i < 4; ++i) {
        short y = static_cast<short>(52 + 16 * i);
        t.Label(7, static_cast<short>(y + 2), 40, 9, labels[i]);
        t.Edit(50, y, 120, 12, kPieces[i].field);
        if (kPieces[i].hex) t.Check(176, static_cast<short>(y + 1), 40, 10, kPieces[i].hex, "Hexa");
    }
    t.Button(7, 129, 50, 14, kAdd, "Add");
    t.Button(63, 129, 50, 14, kReset, "Reset");
    t.Button(147, 129, 50, 14, IDOK, "&Search", true);
    t.Button(203, 129, 50, 14, IDCANCEL, "&Cancel");
    std::vector<uint8_t> edited = *pattern;
    if (t.Run(SearchProc, reinterpret_cast<LPARAM>(&edited), owner) != IDOK) return false;
    *pattern = std::move(edited);
    return true;
}

// The label names the normalized data form that ChangeProc parses with. `change` and `backup` are
// filled through the ChangeRequest only along the OK path.
bool AskChange(HWND owner, const BinaryView& view, uint64_t offset, ByteChange* change, bool* backup) {
    ChangeRequest c{&view, offset, change, backup};
    DialogTemplate t("Morla Binary editor", 260, 92);
    t.Label(7, 9, 70, 9, "Offset");
    t.Edit(80, 7, 90, 12, kOffsetField);
    t.Label(7, 25, 70, 9, "Bytes replaced");
    t.Edit(80, 23, 90, 12, kReplacedField);
    t.Label(176, 25, 80, 9, "(empty: as many as new)");
    t.Label(7, 41, 70, 9, FormatText("Data (%s)", DataName(Normalized(view.representation).code)));
    t.Edit(80, 39, 173, 12, kDataField);
    t.OkCancel(147, 71);
    return t.Run(ChangeProc, reinterpret_cast<LPARAM>(&c), owner) == IDOK;
}
