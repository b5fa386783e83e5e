/*
 * Holds the two key tables and looks them up in both directions. Each row gives a key, a command,
 * its modifiers and a fourth field, and a row whose command is 0 ends the table. CommandForKey
 * turns a virtual key and the held modifiers into a command from the table it is given. KeyRowOf
 * and KeyHint start from a command in whichever table ActiveKeyTable returns, and
 * CommandDescription fetches a command's message text.
 */
#include <cstdio>
#include <cstring>

#include "shell/commands.h"
#include "shell/key_table.h"
#include "shell/messages.h"

namespace {

// Virtual-key codes used by the tables.
enum : uint16_t {
    kVkBack = 0x08, kVkEscape = 0x1B, kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24,
    kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkInsert = 0x2D, kVkDelete = 0x2E,
    // F2 to F12 follow F1 by enumeration, so kVkF2 is 0x71 and kVkF12 is 0x7B.
    kVkF1 = 0x70, kVkF2, kVkF3, kVkF4, kVkF5, kVkF6, kVkF7, kVkF8, kVkF9, kVkF10, kVkF11, kVkF12,
};
// CommandForKey masks out every modifier bit except Ctrl, Alt and Shift, so X on a row never
// changes which key finds it.
constexpr uint16_t C = kModCtrl, A = kModAlt, S = kModShift, X = kModCarried;

}  // namespace

// Row order matters. CommandForKey returns the first row whose key and modifiers match, so a later
// duplicate such as the second Shift+Down row is never reached. KeyRowOf returns a command's first
// row, so Exit's hint comes from Alt+X rather than Alt+F4.
const KeyRow kCommandKeys[] = {
    {kVkF1, kCmdHelpOnWord, 0, 1},
    {kVkF2, kCmdToggleBreakpoint, 0, 0},
    {'S', kCmdSave, C | X, 0},
    {'X', kCmdExit, A | X, 1},
    {kVkF4, kCmdExit, A, 1},
    {kVkBack, kCmdUndo, A | X, 0},
    {kVkDelete, kCmdCut, S, 0},
    {kVkInsert, kCmdCopy, C, 0},
    {kVkInsert, kCmdPaste, S, 0},
    {kVkDown, kCmdSelectDown, S, 0},
    {kVkDown, kCmdSelectDownShadowed, S, 0},  // shadowed by the row above
    {kVkUp, kCmdSelectUp, S, 0},
    {kVkRight, kCmdSelectRight, S, 0},
    {kVkLeft, kCmdSelectLeft, S, 0},
    {kVkEnd, kCmdSelectLineEnd, S, 0},
    {kVkHome, kCmdSelectLineStart, S, 0},
    {kVkPrior, kCmdSelectPageUp, S, 0},
    {kVkNext, kCmdSelectPageDown, S, 0},
    {kVkHome, kCmdSelectTop, C | S, 0},
    {kVkEnd, kCmdSelectBottom, C | S, 0},
    {kVkRight, kCmdSelectWordRight, C | S, 0},
    {kVkLeft, kCmdSelectWordLeft, C | S, 0},
    {kVkRight, kCmdWordRight, C, 0},
    {kVkLeft, kCmdWordLeft, C, 0},
    {kVkRight, kCmdWordRightShadowed, C, 0},  // shadowed
    {kVkLeft, kCmdWordLeftShadowed, C, 0},   // shadowed
    {kVkF11, kCmdRecenter, C, 0},
    {kVkF11, kCmdMatchBrace, 0, 0},
    {kVkEscape, kCmdFileProperties, S, 0},
    {kVkHome, kCmdTop, C, 0},
    {kVkEnd, kCmdEnd, C, 0},
    {'G', kCmdGoToLine, C | X, 0},
    {kVkF12, kCmdFunctionList, 0, 0},
    {kVkF12, kCmdStructureList, A, 0},
    {kVkF3, kCmdFind, A, 0},
    {kVkF3, kCmdFindNext, 0, 0},
    {kVkF3, kCmdFindPrevious, C, 0},
    {kVkF5, kCmdDebugger, 0, 0},
    {kVkF5, kCmdExecuteProject, C, 0},
    {kVkF7, kCmdSetBookmark, 0, 0},
    {kVkF7, kCmdGoToBookmark, C, 0},
    {kVkF7, kCmdNextBookmark, C | S, 0},
    {kVkF8, kCmdDefinition, 0, 0},
    {kVkF8, kCmdUsage, C, 0},
    {kVkF9, kCmdMake, 0, 1},
    // Commands without a key: the rest of the command list.
    {0, kCmdNewFile, 0, 1}, {0, kCmdOpenFile, 0, 1}, {0, kCmdSaveAs, 0, 0}, {0, kCmdPrint, 0, 0},
    {0, kCmdAbout, 0, 1},
    {0, kCmdClose, 0, 0}, {0, kCmdClearClipboard, 0, 0}, {0, kCmdOpenNamed, 0, 1}, {0, kCmdConfiguration, 0, 1},
    {0, kCmdReplace, 0, 0},
    {0, kCmdExecute, 0, 1}, {0, kCmdUnnamed1125, 0, 1}, {0, kCmdCopyToFile, 0, 0}, {0, kCmdOpenAgain, 0, 1},
    {0, kCmdExitCloseAll, 0, 1},
    {0, kCmdCloseFile, 0, 0}, {0, kCmdDocumentListing, 0, 0}, {0, kCmdCascade, 0, 0}, {0, kCmdTile, 0, 0},
    {0, kCmdArrangeIcons, 0, 0},
    {0, kCmdInsertFile, 0, 0}, {0, kCmdQuit, 0, 1}, {0, kCmdDeleteBookmark, 0, 0}, {0, kCmdGrep, 0, 1},
    {0, kCmdReload, 0, 0},
    {0, kCmdUtilities, 0, 1}, {0, kCmdUnnamed1157, 0, 1}, {0, kCmdSetDirectory, 0, 1},
    {0, kCmdUnnamed1160, 0, 1}, {0, kCmdDiff, 0, 1},
    {0, kCmdSaveAll, 0, 0}, {0, kCmdGenerateHelp, 0, 0}, {0, kCmdMarkBlock, 0, 0}, {0, kCmdXrefReport, 0, 0},
    {0, kCmdFunctionDescription, 0, 0},
    {0, kCmdShowChanges, 0, 0}, {0, kCmdReformat, 0, 0}, {0, kCmdFileMetrics, 0, 0},
    {0, kCmdFunctionMetrics, 0, 0}, {0, kCmdPrototypes, 0, 0},
    {0, kCmdTimeStamp, 0, 0}, {0, kCmdFileDescription, 0, 0}, {0, kCmdIdentifyExecutable, 0, 0},
    {0, kCmdFindFunction, 0, 0}, {0, kCmdLocals, 0, 0},
    {0, kCmdSpacesToTabs, 0, 0}, {0, kCmdTabsToSpaces, 0, 0}, {0, kCmdMakeResults, 0, 0},
    {0, kCmdGlobals, 0, 0}, {0, kCmdCommonSymbols, 0, 0},
    {0, kCmdFunctionTree, 0, 0}, {0, kCmdProjectClose, 0, 1}, {0, kCmdBinaryEdit, 0, 1},
    {0, kCmdCopyFunction, 0, 0}, {0, kCmdAudit, 0, 0},
    {0, kCmdUsage, 0, 0}, {0, kCmdStructureUsage, 0, 0}, {0, kCmdNextFunction, 0, 0},
    {0, kCmdPreviousFunction, 0, 0}, {0, kCmdStringTable, 0, 0},
    {0, kCmdBraceLevels, 0, 0}, {0, kCmdCmsPut, 0, 0}, {0, kCmdCmsGet, 0, 0}, {0, kCmdCmsGetAll, 0, 0},
    {0, kCmdProjectOpen, 0, 1},
    {0, kCmdCmsLocks, 0, 0}, {0, kCmdCmsRevisions, 0, 0}, {0, kCmdProjectParameters, 0, 0},
    {0, kCmdProjectCreate, 0, 1}, {0, kCmdCmsPreferences, 0, 0},
    {0, kCmdProjectFiles, 0, 1}, {0, kCmdCmsDifferences, 0, 0}, {0, kCmdCmsGetRelease, 0, 0},
    {0, kCmdCmsSaveRelease, 0, 0}, {0, kCmdCmsDefaults, 0, 0},
    {0, kCmdCmsShowRelease, 0, 0}, {0, kCmdCmsPutAll, 0, 0}, {0, kCmdCmsLog, 0, 0}, {0, kCmdCmsErase, 0, 0},
    {0, kCmdCmsChangeLocks, 0, 0},
    {0, kCmdCmsQuery, 0, 0}, {0, kCmdCmsOperations, 0, 0}, {0, kCmdCmsFunctionHistory, 0, 0},
    {0, kCmdBreakpoints, 0, 0}, {0, kCmdProjectErase, 0, 1},
    {0, kCmdDocumentationHelp, 0, 0}, {0, kCmdCustomizeKeys, 0, 1}, {0, kCmdProfile, 0, 0},
    {0, kCmdApplyPatch, 0, 0}, {0, kCmdResourceSymbols, 0, 0},
    {0, kCmdSideBySide, 0, 0}, {0, kCmdObjXref, 0, 0}, {0, kCmdResourceGroup, 0, 0},
    {0, kCmdResourceStrings, 0, 0}, {0, kCmdProjectOutline, 0, 0},
    {0, kCmdResourceAccelerator, 0, 0}, {0, kCmdGoToLineOrFunction, 0, 0}, {0, kCmdResourceOpen, 0, 0},
    {0, kCmdGenerateMakefile, 0, 0}, {0, kCmdRebuildAll, 0, 0},
    {0, kCmdLink, 0, 0}, {0, kCmdProjectExport, 0, 0}, {0, kCmdProjectImport, 0, 0},
    {0, kCmdProjectOpenAll, 0, 0}, {0, kCmdCompileFile, 0, 0},
    {0, kCmdVersion, 0, 0}, {0, kCmdExecutableStats, 0, 0},
    // Recent files, resource editor, user utilities and help.
    {0, kCmdRecentFirst, 0, 1}, {0, kCmdRecentFirst + 1, 0, 1}, {0, kCmdRecentFirst + 2, 0, 1},
    {0, kCmdRecentLast, 0, 1},
    {0, kCmdResourceDirectory, 0, 0}, {0, kCmdResourceItem1451, 0, 0}, {0, kCmdResourceItem1452, 0, 0},
    {0, kCmdResourceDialog, 0, 0}, {0, kCmdResourceMenu, 0, 0},
    {0, kCmdResourceIcon, 0, 0}, {0, kCmdResourceCursor, 0, 0}, {0, kCmdResourceBitmap, 0, 0},
    {0, kCmdResourceZoom, 0, 0}, {0, kCmdResourceClose, 0, 0},
    {0, kCmdResourceConfig, 0, 0},
    {0, 1300, 0, 0}, {0, 1301, 0, 0}, {0, 1302, 0, 0}, {0, 1303, 0, 0}, {0, 1304, 0, 0},
    {0, 1305, 0, 0}, {0, 1306, 0, 0}, {0, 1307, 0, 0}, {0, 1308, 0, 0}, {0, 1309, 0, 0},
    {0, 1310, 0, 0}, {0, 1311, 0, 0},
    {0, kCmdHelpIndex, 0, 1},
    {0, 0, 0, 0},
};

// Gives F2, F4, F5, F7, F8 and F9 without modifiers their debugger meanings; passing this table
// turns F7 into RunToCursor instead of the main table's SetBookmark.
const KeyRow kDebuggerKeys[] = {
    {kVkF2, kCmdDebugInsertBreakpoint, 0, 0}, {kVkF7, kCmdDebugRunToCursor, 0, 0}, {kVkF5, kCmdDebugGo, 0, 0},
    {kVkF8, kCmdDebugStepIn, 0, 0}, {kVkF4, kCmdDebugStepOver, 0, 0}, {kVkF9, kCmdDebugStepOut, 0, 0},
    {0, 0, 0, 0},
};

uint16_t CommandForKey(const KeyRow* table, uint16_t key, uint16_t held) {
    // A row matches only when its masked modifiers equal this exactly, so Ctrl+Shift+Right does
    // not hit the Ctrl+Right row.
    const uint16_t wanted = held & (kModCtrl | kModAlt | kModShift);
    // The key != 0 test means keyless rows are never reached by a key, and a zero key argument
    // always yields 0.
    for (const KeyRow* r = table; r->command != 0; ++r)
        if (r->key == key && key != 0 && (r->modifiers & (kModCtrl | kModAlt | kModShift)) == wanted)
            return r->command;
    return 0;
}

const KeyRow* KeyRowOf(uint16_t command) {
    // Searches ActiveKeyTable rather than a given table, so the answer follows whichever table is
    // active.
    for (const KeyRow* r = ActiveKeyTable(); r->command != 0; ++r)
        if (r->command == command) return r;
    return nullptr;
}

void KeyHint(uint16_t command, char* out, int size) {
    // A non-positive size leaves out untouched; otherwise snprintf cuts the text to size - 1
    // characters and ends it with a NUL.
    if (size <= 0) return;
    const KeyRow* r = KeyRowOf(command);
    // A command with no row yields the empty string; KeyText's temporary lives until this
    // statement ends, so its c_str stays valid while snprintf copies it.
    snprintf(out, static_cast<size_t>(size), "%s", r ? KeyText(r->key, r->modifiers).c_str() : "");
}

const char* CommandDescription(uint16_t command) {
    // kCmdHelpIndex (14000) takes message 21000 directly; every other command adds
    // kDescriptionOffset, and the sum is cast back to 16 bits.
    return MessageText(command == 14000 ? 21000 : static_cast<uint16_t>(command + kDescriptionOffset));
}
