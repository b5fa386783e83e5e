/*
 * Decides where each command goes without carrying it out. RouteCommand takes a snapshot of shell
 * state and a command id, and returns a route, the possibly remapped command and, for table
 * commands, the installed handler. The handler table is a fixed list of command ids with a
 * parallel array of function pointers, each null until SetCommandHandler fills its slot, and every
 * lookup is a linear search of that list. The order of checks in RouteCommand sets precedence
 * between the routes. The record of the last action and the status-line reports for unavailable
 * commands also live here.
 */
#include "shell/dispatch.h"

#include <algorithm>
#include <iterator>

#include "shell/commands.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// Commands whose behaviour lives in the owning Part, reached through the handler table.
const uint16_t kHandlerCommands[] = {
    // Debugger
    kCmdDebugStop, kCmdDebugInsertBreakpoint, kCmdDebugRunToCursor, kCmdDebugGo, kCmdDebugStepIn,
    kCmdDebugStepOver, kCmdDebugStepOut, kCmdDebugSetNextStatement, kCmdDebugBreak,
    kCmdDebugRestart, kCmdDebugLog, kCmdDebugUnnamed3008, kCmdDebugEvaluate, kCmdDebugUnnamed3010,
    kCmdDebugCallStack, kCmdDebugLocals, kCmdDebugAuto, kCmdDebugRawStack, kCmdDebugWatchWindow, kCmdDebugAddWatch,
    kCmdDebugDeleteWatch, kCmdDebugBase16, kCmdDebugBase10,
    kCmdDebugDisassembly, kCmdDebugMemory, kCmdDebugMachineState, kCmdDebugProgramInfo, kCmdDebugMoreModules,
    // Files and editing
    kCmdNewFile, kCmdOpenFile, kCmdSave, kCmdUndo, kCmdConfiguration, kCmdUnnamed1125, kCmdCut, kCmdPaste,
    kCmdClearClipboard, kCmdSelectDown, kCmdMatchBrace, kCmdFileProperties, kCmdReplace, kCmdOpenAgain,
    kCmdCloseFile, kCmdDocumentListing, kCmdFindNext, kCmdFindPrevious, kCmdFind,
    kCmdInsertFile, kCmdGoToBookmark, kCmdNextBookmark, kCmdDeleteBookmark, kCmdGrep, kCmdReload, kCmdSelectUp,
    kCmdSelectRight, kCmdSelectLeft, kCmdUnnamed1157, kCmdSetDirectory, kCmdUnnamed1160, kCmdDiff,
    kCmdWordRight, kCmdWordLeft, kCmdSelectWordRight,
    kCmdSelectDownShadowed, kCmdSaveAll, kCmdFunctionList, kCmdGenerateHelp, kCmdMarkBlock, kCmdSelectTop,
    kCmdSelectBottom, kCmdXrefReport, kCmdStructureList, kCmdFunctionDescription, kCmdShowChanges, kCmdReformat,
    kCmdFileMetrics, kCmdFunctionMetrics, kCmdPrototypes, kCmdTimeStamp, kCmdFileDescription,
    kCmdIdentifyExecutable, kCmdFindFunction, kCmdLocals, kCmdSelectLineEnd, kCmdSpacesToTabs, kCmdTabsToSpaces,
    kCmdRecenter, kCmdGlobals, kCmdCommonSymbols, kCmdFunctionTree, kCmdProjectClose, kCmdSelectLineStart,
    kCmdBinaryEdit, kCmdCopyFunction, kCmdAudit, kCmdUsage, kCmdStructureUsage,
    kCmdWordRightShadowed, kCmdWordLeftShadowed, kCmdNextFunction, kCmdPreviousFunction, kCmdSelectPageUp,
    kCmdSelectPageDown, kCmdStringTable, kCmdComplete,
    // Versions and projects
    kCmdCmsPut, kCmdCmsGet, kCmdCmsGetAll, kCmdProjectOpen, kCmdCmsLocks, kCmdCmsRevisions,
    kCmdProjectParameters, kCmdProjectCreate, kCmdCmsPreferences, kCmdProjectFiles, kCmdCmsDifferences,
    kCmdCmsGetRelease, kCmdCmsSaveRelease, kCmdCmsDefaults, kCmdCmsShowRelease, kCmdCmsPutAll, kCmdCmsLog,
    kCmdCmsErase, kCmdCmsChangeLocks, kCmdCmsQuery, kCmdCmsOperations, kCmdCmsFunctionHistory, kCmdBreakpoints,
    kCmdProjectErase, kCmdCustomizeKeys, kCmdProfile, kCmdApplyPatch, kCmdSideBySide, kCmdObjXref,
    kCmdProjectOutline, kCmdGoToLineOrFunction, kCmdResourceOpen, kCmdGenerateMakefile, kCmdRebuildAll,
    kCmdLink, kCmdSelectWordLeft, kCmdToggleBreakpoint, kCmdProjectExport, kCmdProjectImport,
    kCmdProjectOpenAll, kCmdCompileFile, kCmdVersion, kCmdExecuteProject, kCmdHelpOnWord, kCmdExecutableStats,
};
// g_handlers is indexed by position in kHandlerCommands, so the two always have the same length;
// adding an id to the list adds its slot.
constexpr size_t kHandlerCount = std::size(kHandlerCommands);
CommandHandler g_handlers[kHandlerCount];

// Commands the frame handles itself.
bool FrameHandles(uint16_t c) {
    switch (c) {
        case kCmdSaveAs: case kCmdPrint: case kCmdExit: case kCmdAbout: case kCmdClose: case kCmdCopy:
        case kCmdOpenNamed: case kCmdTop: case kCmdEnd:
        case kCmdGoToLine: case kCmdExecute: case kCmdCopyToFile: case kCmdExitCloseAll: case kCmdQuit:
        case kCmdCascade: case kCmdTile: case kCmdArrangeIcons: case kCmdSetBookmark: case kCmdUtilities:
        case kCmdMake: case kCmdDefinition: case kCmdMakeResults: case kCmdBraceLevels:
        case kCmdDocumentationHelp: case kCmdDebugger: case kCmdHelpIndex:
            return true;
        default:
            // The recent-file and utility ranges include both ends.
            return (c >= kCmdRecentFirst && c <= kCmdRecentLast) ||
                   (c >= kCmdUtilityFirst && c <= kCmdUtilityExtra) || IsResourceEditorCommand(c);
    }
}

// While the resource editor's window is active these go to it.
const uint16_t kResourceEditorCommands[] = {
    kCmdSave, kCmdSaveAs, kCmdReload, kCmdUndo, kCmdCut, kCmdCopy, kCmdPaste, kCmdClose, kCmdResourceZoom,
    kCmdResourceDialog, kCmdResourceCommand1141, kCmdResourceCommand1134, kCmdResourceMenu, kCmdResourceDirectory,
    kCmdResourceSymbols, kCmdResourceCommand1259, kCmdResourceGroup, kCmdResourceAccelerator, kCmdResourceStrings,
    kCmdResourceConfig,
};

// Returns the position of the first match, so a duplicated id would only ever use its first slot.
int HandlerIndex(uint16_t command) {
    for (size_t i = 0; i < kHandlerCount; ++i)
        if (kHandlerCommands[i] == command) return static_cast<int>(i);
    return -1;
}

LastAction g_last_action;

}  // namespace

CommandRouting RouteCommand(const DispatchState& state, uint16_t command) {
    // While debugging, a command in the debugger key range is turned back into a key code (the
    // command less 888) and looked up in the debugger key table with no modifiers held. An unbound
    // key leaves the command unchanged.
    if (state.debugging && command >= kCmdDebugKeyFirst && command <= kCmdDebugKeyLast) {
        uint16_t mapped = CommandForKey(kDebuggerKeys, static_cast<uint16_t>(command - 888), 0);
        if (mapped) command = mapped;
    }
    // This check comes before the document check, so the resource editor's commands reach its
    // window even when no text document is open.
    if (state.resource_editor_active &&
        std::find(std::begin(kResourceEditorCommands), std::end(kResourceEditorCommands), command) !=
            std::end(kResourceEditorCommands))
        return {CommandRoute::ResourceEditor, command, nullptr};
    // A command with no key-table row is not ignored here, and neither is a row marked
    // without_document. Opening a named file and opening all project files pass regardless.
    if (!state.document_open && command != kCmdOpenNamed && command != kCmdProjectOpenAll) {
        const KeyRow* row = KeyRowOf(command);
        if (row && row->without_document == 0) return {CommandRoute::Ignored, command, nullptr};
    }
    int h = HandlerIndex(command);
    // A handler command gets its slot even when that slot is null; the caller decides what an
    // empty slot means.
    if (h >= 0) return {CommandRoute::Handler, command, g_handlers[h]};
    if (FrameHandles(command)) return {CommandRoute::Frame, command, nullptr};
    if (!state.debugging && command >= kCmdInterProcessFirst && command <= kCmdInterProcessLast)
        return {CommandRoute::InterProcess, command, nullptr};
    // The module check needs both the debuggee's module count and the fixed upper end. For
    // example, with module_count 3, only the three ids starting at kCmdDebugModuleFirst match.
    if (state.debugging && command >= kCmdDebugModuleFirst && command < kCmdDebugModuleFirst + state.module_count &&
        command <= kCmdDebugModuleLast)
        return {CommandRoute::DebuggerModule, command, nullptr};
    return {CommandRoute::Default, command, nullptr};
}

void RecordLastAction(uint16_t command, uintptr_t parameter, void* active_child) {
    // Overwrites the single record, so only the most recent dispatch is kept.
    g_last_action = {command, parameter, active_child};
}

const LastAction& LastDispatched() { return g_last_action; }

bool SetCommandHandler(uint16_t command, CommandHandler handler) {
    int h = HandlerIndex(command);
    // Commands outside the handler list are refused, so no slot can be added at run time.
    if (h < 0) return false;
    g_handlers[h] = handler;
    return true;
}

bool IsHandlerCommand(uint16_t command) { return HandlerIndex(command) >= 0; }
bool IsFrameCommand(uint16_t command) { return FrameHandles(command); }

void ForEachHandlerCommand(void (*visit)(uint16_t, void*), void* context) {
    for (uint16_t c : kHandlerCommands) visit(c, context);
}

bool IsResourceEditorCommand(uint16_t c) {
    // Both ranges are inclusive, and the four named commands are accepted outside them.
    return (c >= kCmdResourceDirectory && c <= kCmdResourceClose) ||
           (c >= kCmdResourceLayoutFirst && c <= kCmdResourceConfig) || c == kCmdResourceSymbols ||
           c == kCmdResourceGroup || c == kCmdResourceStrings || c == kCmdResourceAccelerator;
}

std::string CommandName(uint16_t command) {
    const char* what = CommandDescription(command);
    // A command with an empty description is named by its number, for example "Command 1234".
    return *what ? std::string(what) : "Command " + std::to_string(command);
}

void ReportNotAvailable(uint16_t command) {
    const char* what = CommandDescription(command);
    // The description form is used when one exists; otherwise only the number is shown. Both
    // appear in red.
    if (*what) ShowStatus(FormatText("Not available yet: %s (command %d)", what, command), StatusColour::Red);
    else ShowStatus(FormatText("Not available yet: command %d", command), StatusColour::Red);
}
