// The main menu ("EditMenu"): popups in order with their items' command ids.
#include "shell/commands.h"

namespace {

// A leaf item is a command id with no popup.
constexpr MenuItem Item(uint16_t command, const char* label) { return {command, label, nullptr}; }
// A popup entry carries command 0; Walk tells it apart from a separator only by its non-null items
// pointer.
constexpr MenuItem Popup(const char* label, const MenuItem* items) { return {0, label, items}; }
constexpr MenuItem kSeparator = {0, nullptr, nullptr};
// kMenuEnd ends an item table. It must differ from 0 and from every real id, or Walk would stop
// early.
constexpr MenuItem kEnd = {kMenuEnd, nullptr, nullptr};

// Each item table is read up to its kEnd entry, and Walk has no other bound, so a table without
// kEnd would be read past its end. The & in a label marks the next letter as the item's menu
// mnemonic.
const MenuItem kFile[] = {
    Item(kCmdNewFile, "&New"), Item(kCmdOpenFile, "&Open..."), Item(kCmdBinaryEdit, "Open &binary..."),
    Item(kCmdInsertFile, "&Insert a file"), kSeparator, Item(kCmdSave, "&Save"),
    Item(kCmdSaveAs, "Save &as..."), Item(kCmdSaveAll, "Save a&ll"), Item(kCmdReload, "&Reload"),
    Item(kCmdClose, "&Close"), kSeparator, Item(kCmdPrint, "&Print..."), kEnd,
};
// Reached only through the Description popup in kEdit, so its two commands sit one level below the
// Edit popup.
const MenuItem kDescription[] = {
    Item(kCmdFunctionDescription, "&Function..."), Item(kCmdFileDescription, "F&ile..."), kEnd,
};
// kCmdSetBookmark appears here and again in kBookmarks, so ForEachMenuCommand reports it twice.
// The same holds for kCmdGoToBookmark (kGoto and kBookmarks) and kCmdFunctionList (kGoto and
// kSearch).
const MenuItem kEdit[] = {
    Item(kCmdUndo, "&Undo"), kSeparator, Item(kCmdCut, "Cu&t"), Item(kCmdCopy, "&Copy"),
    Item(kCmdPaste, "&Paste"), Item(kCmdCopyFunction, "Copy &function..."),
    Item(kCmdCopyToFile, "Copy to &File"), kSeparator, Item(kCmdBraceLevels, "&Level"),
    Item(kCmdMarkBlock, "&Mark block"), Item(kCmdSetBookmark, "Set &bookmark"),
    Item(kCmdSpacesToTabs, "Spaces->tabs"), Item(kCmdTabsToSpaces, "Tabs->Spaces"),
    Item(kCmdRecenter, "&Recenter"), Popup("&Description", kDescription),
    Item(kCmdShowChanges, "Show c&hanges..."), Item(kCmdReformat, "Ref&ormat..."), kEnd,
};
// Nested in kSearch as the Goto popup.
const MenuItem kGoto[] = {
    Item(kCmdTop, "&Top"), Item(kCmdEnd, "&End"), Item(kCmdGoToLine, "&Line"),
    Item(kCmdFunctionList, "&Function"), Item(kCmdPreviousFunction, "&Previous function"),
    Item(kCmdNextFunction, "&Next function"), Item(kCmdGoToBookmark, "&Bookmark"), kEnd,
};
const MenuItem kBookmarks[] = {
    Item(kCmdSetBookmark, "&Set"), Item(kCmdGoToBookmark, "&Goto"), Item(kCmdNextBookmark, "Goto &next"),
    Item(kCmdDeleteBookmark, "&Delete"), kEnd,
};
// kGoto and kBookmarks are popups inside this one, and Walk visits their items between Grep and
// Functions list, in table order.
const MenuItem kSearch[] = {
    Item(kCmdFind, "&Find..."), Item(kCmdFindNext, "Find &Next"), Item(kCmdFindPrevious, "Find &Previous"),
    Item(kCmdReplace, "&Replace ..."), Item(kCmdGrep, "&Grep..."), kSeparator, Popup("G&oto", kGoto),
    Popup("&Bookmarks", kBookmarks), kSeparator, Item(kCmdFunctionList, "Functions &list..."),
    Item(kCmdStructureList, "&Structures list..."), Item(kCmdFindFunction, "Search a f&unction..."),
    Item(kCmdDefinition, "Search &definition"), Item(kCmdUsage, "Symbol &usage"), kSeparator,
    Item(kCmdTimeStamp, "&ID..."), Item(kCmdIdentifyExecutable, "Identify &file..."), kEnd,
};
const MenuItem kProject[] = {
    Item(kCmdConfiguration, "&Configuration"), kSeparator, Item(kCmdProjectCreate, "C&reate..."),
    Item(kCmdProjectOpen, "&Open..."), Item(kCmdProjectClose, "&Close..."), Item(kCmdProjectErase, "&Erase..."),
    Item(kCmdProjectFiles, "&Add/Delete files..."), kSeparator, Item(kCmdProjectExport, "E&xport..."),
    Item(kCmdProjectImport, "&Import..."), Item(kCmdProjectOpenAll, "Open a&ll files"),
    Item(kCmdProjectOutline, "O&utline"), kEnd,
};
// Nested in kResources as the New popup, with one id for each resource kind.
const MenuItem kResourceNew[] = {
    Item(kCmdResourceDialog, "&Dialog"), Item(kCmdResourceMenu, "&Menu"), Item(kCmdResourceIcon, "&Icon"),
    Item(kCmdResourceCursor, "&Cursor"), Item(kCmdResourceAccelerator, "&Accelerator"),
    Item(kCmdResourceBitmap, "&Bitmap"), Item(kCmdResourceStrings, "&Strings"), kEnd,
};
// The resource editor supplies these items' texts when it runs.
constexpr MenuItem Layout(int n, const char* label) {
    // Each offset n is added to kCmdResourceLayoutFirst, so Layout(0) is that id itself and
    // Layout(11) is 11 above it. A new layout item needs an offset that no other Layout call uses.
    return Item(static_cast<uint16_t>(kCmdResourceLayoutFirst + n), label);
}
// Each popup takes three consecutive offsets, so the four popups cover offsets 0 to 11 without
// overlap. Right appears in both kAlignment and kButtons, but with offsets 2 and 9, so the ids
// differ.
const MenuItem kAlignment[] = {Layout(0, "Left"), Layout(1, "Centre"), Layout(2, "Right"), kEnd};
const MenuItem kSpacing[] = {Layout(3, "Across"), Layout(4, "Down"), Layout(5, "Even"), kEnd};
const MenuItem kSameSize[] = {Layout(6, "Width"), Layout(7, "Height"), Layout(8, "Both"), kEnd};
const MenuItem kButtons[] = {Layout(9, "Right"), Layout(10, "Bottom"), Layout(11, "Help"), kEnd};
// Five entries here are popups (New and the four layout popups). Walk descends into each one where
// it sits in this list.
const MenuItem kResources[] = {
    Item(kCmdResourceOpen, "&Open"), Item(kCmdResourceDirectory, "Show &directory"),
    Item(kCmdResourceSymbols, "S&ymbols"), Item(kCmdResourceGroup, "&Group"), Popup("&New", kResourceNew),
    Popup("&Alignment", kAlignment), Popup("S&pacing", kSpacing), Popup("Same si&ze", kSameSize),
    Popup("&Buttons", kButtons), Item(kCmdResourceZoom, "&Zoom"), Item(kCmdResourceConfig, "&Config"),
    Item(kCmdResourceClose, "C&lose"), kEnd,
};
const MenuItem kCompiler[] = {
    Item(kCmdMake, "&Make"), Item(kCmdMakeResults, "Show &results..."), Item(kCmdLink, "&Link"),
    Item(kCmdGenerateMakefile, "&Generate Makefile"), Item(kCmdRebuildAll, "Re&build all"), kSeparator,
    Item(kCmdDebugger, "&Debugger"), Item(kCmdBreakpoints, "Brea&kpoints"),
    Item(kCmdToggleBreakpoint, "&Set breakpoint"), kEnd,
};
// Reached through the Analysis popup inside kUtils.
const MenuItem kAnalysis[] = {
    Item(kCmdObjXref, "&Obj Xref"), Item(kCmdFunctionTree, "Function &Tree"),
    Item(kCmdGenerateHelp, "Generate .&HLP..."), Item(kCmdStringTable, "&Strings..."),
    Item(kCmdFileMetrics, "File &metrics"), Item(kCmdFunctionMetrics, "F&unction metrics"),
    Item(kCmdPrototypes, "Write &prototypes"), Item(kCmdXrefReport, "&Browse fn defs"),
    Item(kCmdGlobals, "Show &globals"), Item(kCmdLocals, "Slice by &local"),
    Item(kCmdCommonSymbols, "File &relations"), Item(kCmdAudit, "&Audit"), kEnd,
};
const MenuItem kUtils[] = {
    Item(kCmdExecute, "&Execute..."), Item(kCmdDiff, "&Diff..."), Item(kCmdProfile, "&Profiler"),
    Popup("&Analysis", kAnalysis), Item(kCmdApplyPatch, "Apply pa&tch"),
    Item(kCmdExecutableStats, "Executable &stats"), kEnd,
};
// Its two separators have command 0 and no popup, so Walk skips them.
const MenuItem kVersions[] = {
    Item(kCmdCmsGet, "&Get..."), Item(kCmdCmsGetAll, "Get &all..."), Item(kCmdCmsPut, "&Put..."),
    Item(kCmdCmsPutAll, "P&ut all..."), kSeparator, Item(kCmdCmsChangeLocks, "&Change locks..."),
    Item(kCmdCmsLocks, "See &locks..."), Item(kCmdCmsDifferences, "&Differences..."),
    Item(kCmdCmsFunctionHistory, "&Function history..."), Item(kCmdCmsRevisions, "&Revisions..."),
    Item(kCmdCmsLog, "See l&og..."), Item(kCmdCmsDefaults, "D&efaults..."), Item(kCmdCmsErase, "Erase..."),
    Item(kCmdCmsQuery, "&Query..."), Item(kCmdCmsOperations, "See &operations..."), kSeparator,
    Item(kCmdCmsSaveRelease, "&Save release..."), Item(kCmdCmsGetRelease, "Get rele&ase..."),
    Item(kCmdCmsShowRelease, "Sho&w release..."), kEnd,
};
const MenuItem kArrange[] = {
    Item(kCmdTile, "&Tile"), Item(kCmdSideBySide, "&Disposition..."), Item(kCmdArrangeIcons, "Arrange &icons"),
    kEnd
};
// kArrange hangs under this popup, so Tile, Disposition and Arrange icons sit one level down.
const MenuItem kWindow[] = {
    Item(kCmdCascade, "&Cascade"), Item(kCmdDocumentListing, "&Statistics"), Popup("&Arrange", kArrange), kEnd
};
// kCmdHelpIndex appears only here, and HelpPopup in the help commands finds the Help popup by that
// id.
const MenuItem kHelp[] = {
    Item(kCmdHelpIndex, "&Index"), Item(kCmdAbout, "&About"), Item(kCmdVersion, "&Version"), kEnd
};

// Visits every leaf id depth first, in table order. A popup entry is descended into and its own
// command 0 is not reported. An entry with command 0 and no popup is a separator and is skipped.
// The loop stops at kMenuEnd. No popup table here is nested in two places, so repeats come only
// from ids listed twice.
void Walk(const MenuItem* items, void (*visit)(uint16_t, void*), void* context) {
    for (const MenuItem* i = items; i->command != kMenuEnd; ++i) {
        if (i->popup) Walk(i->popup, visit, context);
        else if (i->command != 0) visit(i->command, context);
    }
}

}  // namespace

// The ten top-level popups in menu-bar order, ended by an entry with a null label.
const MenuPopup kMainMenu[] = {
    {"&File", kFile}, {"&Edit", kEdit}, {"&Search", kSearch}, {"&Project", kProject},
    {"&Resources", kResources}, {"&Compiler", kCompiler}, {"&Utils", kUtils}, {"&Versions", kVersions},
    {"&Window", kWindow}, {"&Help", kHelp}, {nullptr, nullptr},
};

void ForEachMenuCommand(void (*visit)(uint16_t, void*), void* context) {
    // The loop stops at the entry with the null label, so that entry itself is never walked.
    for (const MenuPopup* p = kMainMenu; p->label; ++p) Walk(p->items, visit, context);
}
