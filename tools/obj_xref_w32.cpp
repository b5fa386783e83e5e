// Command 1257: the module chooser "Choose the modules to include", then the cross-reference
// window "Obj Xref" over the chosen objects, each read from a read-only mapping.
#include "tools/obj_xref_w32.h"

#include <algorithm>

#include "project/current_project.h"
#include "project/dialog_fields_w32.h"
#include "project/project.h"
#include "project/project_dialogs_w32.h"
#include "shell/dialog_template_w32.h"
#include "shell/report.h"
#include "tools/file_view_w32.h"
#include "tools/obj_xref.h"
#include "tools/tool_window_w32.h"

namespace {

// Both dialogs draw on this one enum: the chooser's ids run from 101 and the cross-reference
// window's from 201, so the two sets never share a value.
enum : WORD {
    kDirectory = 101, kObjs, kSelected, kAdd, kEliminate, kBrowse,
    kModules = 201, kUnreferenced, kPublic, kExtern, kSections, kInformation, kSummary, kSymbolCount, kPlot, kFind,
};

// --- The module chooser --------------------------------------------------------------------

struct Chooser {
    // The folder whose object files are listed; the chosen names are joined to it only when the
    // chooser closes with OK.
    std::string directory;
    // Bare, lower-cased file names. objs holds the names not yet chosen and selected the chosen
    // ones, and Add and Eliminate move names between the two lists.
    std::vector<std::string> objs, selected;
};

// Finds every entry matching *.obj that is not a directory, lower-cases it and sorts the names. A
// folder that is missing or has no objects yields an empty list.
std::vector<std::string> ObjectFilesOf(const std::string& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((directory + "\\*.obj").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(LowerText(found.cFileName));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// LB_GETSELCOUNT returns LB_ERR (-1) on a single-selection list, and the max clamps that to an
// empty vector. The buffer is sized to the count before LB_GETSELITEMS fills it.
std::vector<int> SelectedRows(HWND list) {
    std::vector<int> rows(static_cast<size_t>(std::max<LRESULT>(0, SendMessageA(list, LB_GETSELCOUNT, 0, 0))));
    if (!rows.empty()) SendMessageA(list, LB_GETSELITEMS, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
    return rows;
}

void ShowChooser(HWND dialog, const Chooser& c) {
    SetItemText(dialog, kDirectory, c.directory);
    FillList(GetDlgItem(dialog, kObjs), c.objs);
    FillList(GetDlgItem(dialog, kSelected), c.selected);
}

// The file picked here serves only to name a folder; a result with no slash leaves the chooser as
// it was.
void Browse(HWND dialog, Chooser* c) {
    std::string file = ChooseFileName(dialog, "Obj xref", "Object files (*.obj)\0*.obj\0", c->directory.c_str());
    size_t slash = file.find_last_of("\\/");
    if (slash == std::string::npos) return;
    c->directory = file.substr(0, slash);
    // Names already in selected are removed from the fresh listing, so a name never shows in both
    // lists at once.
    c->objs = ObjectFilesOf(c->directory);
    c->objs.erase(std::remove_if(c->objs.begin(), c->objs.end(),
                                 [&](const std::string& n) {
                                     return std::find(c->selected.begin(), c->selected.end(), n) != c->selected.end();
                                 }),
                  c->objs.end());
    ShowChooser(dialog, *c);
}

// Add and Eliminate break out of the switch to the shared refresh at the end. Browse refreshes on
// its own and returns early.
INT_PTR CALLBACK ChooserProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    Chooser* c = DialogRecord<Chooser>(dialog, message, lparam);
    if (message == WM_INITDIALOG) {
        ShowChooser(dialog, *c);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
        case kAdd: MoveChosen(&c->objs, &c->selected, SelectedRows(GetDlgItem(dialog, kObjs))); break;
        case kEliminate: MoveChosen(&c->selected, &c->objs, SelectedRows(GetDlgItem(dialog, kSelected))); break;
        case kBrowse: Browse(dialog, c); return TRUE;
        case IDOK:
            // Closing with OK is refused while nothing is chosen, so a caller that gets IDOK
            // always has at least one path.
            if (c->selected.empty()) ShowError("No files selected");
            else EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
    }
    ShowChooser(dialog, *c);
    return TRUE;
}

// The chosen objects' paths, or none when the chooser was cancelled.
std::vector<std::string> ChooseModules(std::string* directory) {
    Chooser c;
    const Project* p = CurrentProject();
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    // The project's make folder is used when there is one and it is set; otherwise the process's
    // current directory.
    c.directory = p && !p->make.make_dir.empty() ? p->make.make_dir : current;
    c.objs = ObjectFilesOf(c.directory);
    DialogTemplate t("Choose the modules to include", 300, 190);
    t.Item(SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 7, 5, 286, 10, kDirectory, kStaticClass, "");
    t.Label(7, 19, 60, 9, "Objs");
    t.List(7, 29, 120, 130, kObjs, LBS_NOTIFY | LBS_EXTENDEDSEL);
    t.Button(131, 60, 38, 14, kAdd, "&Add");
    t.Button(131, 80, 38, 14, kEliminate, "&Eliminate");
    t.Label(173, 19, 60, 9, "Selected");
    t.List(173, 29, 120, 130, kSelected, LBS_NOTIFY | LBS_EXTENDEDSEL);
    t.Button(7, 168, 50, 14, kBrowse, "Browse dir");
    t.Button(183, 168, 50, 14, IDOK, "&Ok", true);
    t.Button(243, 168, 50, 14, IDCANCEL, "&Cancel");
    std::vector<std::string> paths;
    // On Cancel the result is empty and *directory is left untouched.
    if (t.Run(ChooserProc, reinterpret_cast<LPARAM>(&c)) != IDOK) return paths;
    // Paths are built from the folder shown when the dialog closed.
    for (const std::string& name : c.selected) paths.push_back(c.directory + "\\" + name);
    *directory = c.directory;
    return paths;
}

// --- The cross-reference window ------------------------------------------------------------

struct Xref {
    // The objects read from the chosen files. The folder is handed on to the plot, and plot is the
    // open plot window or null.
    std::vector<ObjectInfo> objects;
    std::string directory;
    HWND plot = nullptr;
};

// Returns LB_ERR (-1) when the list has no current row, and every caller checks for a negative
// value.
int SelectedRow(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0)); }

std::vector<std::string> NamesOf(const std::vector<ObjSymbol>& list) {
    std::vector<std::string> names;
    for (const ObjSymbol& s : list) names.push_back(s.name);
    return names;
}

void ShowModule(HWND dialog, const Xref& x, int m) {
    // The range check drops the -1 that SelectedRow gives when no module is current.
    if (m < 0 || m >= static_cast<int>(x.objects.size())) return;
    const ObjectInfo& o = x.objects[m];
    SetItemText(dialog, kInformation, ModuleText(o));
    SetItemText(dialog, kSymbolCount, SymbolCountText(o));
    FillList(GetDlgItem(dialog, kPublic), NamesOf(o.publics));
    FillList(GetDlgItem(dialog, kExtern), NamesOf(o.externs));
    std::vector<std::string> sections;
    // Each row is the section name, a tab, then its size. The tab stop set in WM_INITDIALOG lines
    // the sizes up in a column.
    for (const ObjSymbol& s : o.sections) sections.push_back(s.name + "\t" + std::to_string(s.size));
    FillList(GetDlgItem(dialog, kSections), sections);
    // This sets the horizontal extent so the list's scroll bar can reach the longest row.
    FitListWidth(GetDlgItem(dialog, kSections), sections);
    FillList(GetDlgItem(dialog, kUnreferenced), UnreferencedPublics(o));
}

// ShowModule filled the Public and Extern rows in the same order as o.publics and o.externs, so a
// row index selects the matching symbol. The size checks still guard against a row beyond the
// vector.
void ShowSymbol(HWND dialog, const Xref& x, int list) {
    int m = SelectedRow(dialog, kModules), row = SelectedRow(dialog, list);
    if (m < 0 || row < 0) return;
    const ObjectInfo& o = x.objects[m];
    if (list == kPublic && row < static_cast<int>(o.publics.size()))
        SetItemText(dialog, kInformation, PublicText(x.objects, o.publics[row]));
    else if (list == kExtern && row < static_cast<int>(o.externs.size()))
        SetItemText(dialog, kInformation, ExternText(x.objects, o.externs[row].name));
}

void Find(HWND dialog, const Xref& x) {
    std::string name;
    // Results replace the section totals in the summary pane; a cancelled or empty query changes
    // nothing.
    if (AskText("Find", "Symbol name", name, dialog) && !name.empty()) SetItemText(dialog, kSummary, FindText(x.objects, name));
}

INT_PTR CALLBACK XrefProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    Xref* x = DialogRecord<Xref>(dialog, message, lparam);
    switch (message) {
        case WM_INITDIALOG: {
            std::vector<std::string> modules;
            for (const ObjectInfo& o : x->objects) modules.push_back(ModuleLabel(o));
            FillList(GetDlgItem(dialog, kModules), modules);
            // LB_SETTABSTOPS takes a single stop, given in dialog units.
            int tab = 44;  // dialog units: the section names' column
            SendDlgItemMessageA(dialog, kSections, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
            SetItemText(dialog, kSummary, TotalsText(TotalSections(x->objects)));
            // The first module is made current and shown. ShowModule ignores index 0 when there
            // are no objects, though ObjXrefCommand opens this window only when objects were read.
            SendDlgItemMessageA(dialog, kModules, LB_SETCURSEL, 0, 0);
            ShowModule(dialog, *x, 0);
            return TRUE;
        }
        // The plot has gone, so the handle is cleared and the Plot button comes back. With the
        // button hidden while a plot is open, at most one plot exists at a time.
        case kMsgPlotClosed:
            x->plot = nullptr;
            ShowWindow(GetDlgItem(dialog, kPlot), SW_SHOW);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wparam)) {
                case kModules:
                    if (HIWORD(wparam) == LBN_SELCHANGE) ShowModule(dialog, *x, SelectedRow(dialog, kModules));
                    return TRUE;
                case kPublic: case kExtern:
                    if (HIWORD(wparam) == LBN_SELCHANGE) ShowSymbol(dialog, *x, LOWORD(wparam));
                    return TRUE;
                case kFind: Find(dialog, *x); return TRUE;
                case kPlot:
                    x->plot = OpenRelationPlot(dialog, &x->objects, x->directory);
                    // If the plot could not be opened, the handle is null and the button stays
                    // visible.
                    if (x->plot) ShowWindow(GetDlgItem(dialog, kPlot), SW_HIDE);
                    return TRUE;
                case IDOK: case IDCANCEL:
                    // Any open plot is destroyed before the dialog ends, so it never outlives the
                    // objects it reads.
                    if (x->plot) DestroyWindow(x->plot);
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

void ShowXref(Xref* x) {
    DialogTemplate t("Obj Xref", 400, 262);
    t.Label(7, 5, 90, 9, "Modules");
    t.List(7, 15, 90, 110, kModules);
    t.Label(7, 130, 90, 9, "Unreferenced publics");
    t.List(7, 140, 90, 98, kUnreferenced, LBS_NOSEL);
    // A group box takes no input, so it gets the id 0xFFFF.
    t.Item(BS_GROUPBOX, 103, 5, 190, 150, 0xFFFF, kButtonClass, "Symbols");
    t.Label(109, 16, 80, 9, "Public");
    t.List(109, 26, 85, 112, kPublic);
    t.Label(202, 16, 80, 9, "Extern");
    t.List(202, 26, 85, 112, kExtern);
    t.Item(SS_LEFT | SS_NOPREFIX, 109, 141, 178, 10, kSymbolCount, kStaticClass, "");
    t.Item(SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 103, 160, 190, 78, kInformation, kStaticClass, "");
    t.Label(299, 5, 90, 9, "Sections");
    t.List(299, 15, 94, 110, kSections, LBS_NOSEL | LBS_USETABSTOPS | WS_HSCROLL);
    t.Item(SS_LEFT | SS_NOPREFIX | SS_SUNKEN, 299, 130, 94, 108, kSummary, kStaticClass, "");
    t.Button(183, 243, 50, 14, kFind, "&Find");
    t.Button(243, 243, 50, 14, kPlot, "&Plot");
    t.Button(343, 243, 50, 14, IDCANCEL, "&Close", true);
    // Run is modal and returns only when the window closes, so *x remains valid for its whole
    // life.
    t.Run(XrefProc, reinterpret_cast<LPARAM>(x));
}

// The open callback allocates a MappedFile, maps the path read-only and returns its view, passing
// the MappedFile back as the handle. On failure it frees the MappedFile and returns false. The
// close callback unmaps the file and frees it.
FileViews MappedViews() {
    return {[](void*, const std::string& path, ByteRange* view, void** handle) {
                auto* f = new MappedFile;
                if (!MapFileReadOnly(path.c_str(), f)) {
                    delete f;
                    return false;
                }
                *view = f->view;
                *handle = f;
                return true;
            },
            [](void*, void* handle) {
                auto* f = static_cast<MappedFile*>(handle);
                UnmapFile(f);
                delete f;
            },
            nullptr};
}

}  // namespace

void ObjXrefCommand() {
    char saved[MAX_PATH] = "";
    // The current directory is saved here and restored at the end, whatever the chooser and the
    // reading did to it.
    GetCurrentDirectoryA(sizeof saved, saved);
    Xref x;
    std::vector<std::string> paths = ChooseModules(&x.directory);
    if (!paths.empty()) {
        x.objects = ReadObjectFiles(paths, MappedViews());
        // Relations between the objects are computed once, before the window shows them.
        ComputeRelations(&x.objects);
        // When no file could be read, no window is shown.
        if (!x.objects.empty()) ShowXref(&x);
    }
    SetCurrentDirectoryA(saved);
}
