/*
 * Runs the MDI frame window. It registers the frame's class, builds the main menu and accelerators
 * from the command tables, and lays out the MDI client above the output window. Menu picks,
 * accelerators, shortcut keys and posted dispatch messages all become DispatchCommand calls.
 * DispatchCommand takes a snapshot of the debugging, resource-editor and document state, gets a
 * route from RouteCommand and records the last action. It then runs a handler routine, a frame
 * command, an inter-process command, a module hook or the default frame procedure. Other Parts are
 * reached through g_shell_hooks, and a null member makes its commands report that they are not
 * available.
 */
#include "shell/frame_w32.h"

#include <shellapi.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "analysis/analysis_commands_w32.h"
#include "build/build_run_w32.h"
#include "build/build_state.h"
#include "build/compile_file_w32.h"
#include "config/configuration.h"
#include "editor/edit_window_w32.h"
#include "editor/recent_files.h"
#include "editor/text_document.h"
#include "project/current_project.h"
#include "project/utilities_w32.h"
#include "editor/view_commands_w32.h"
#include "shell/app_state_w32.h"
#include "shell/close_dialog_w32.h"
#include "shell/commands.h"
#include "shell/key_table.h"
#include "shell/dispatch.h"
#include "shell/format_buffer.h"
#include "shell/menu_state.h"
#include "shell/messages.h"
#include "shell/program_commands_w32.h"
#include "shell/report.h"
#include "shell/resource_editor_w32.h"
#include "shell/settings_w32.h"
#include "shell/shared_area_w32.h"
#include "shell/shell_hooks_w32.h"

namespace {

constexpr int kResourcesPopup = 4;  // the fifth popup; the sixth while a child is maximized
constexpr int kAboutDialog = 17300;

// Recursively builds a popup from an item list ended by kMenuEnd. A nested popup is appended with
// MF_POPUP and its handle as the id. A command item gets its first key binding after a tab, which
// the menu shows right-aligned.
HMENU BuildPopup(const MenuItem* items) {
    HMENU menu = CreatePopupMenu();
    for (const MenuItem* i = items; i->command != kMenuEnd; ++i) {
        if (i->popup) {
            AppendMenuA(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(BuildPopup(i->popup)), i->label);
        } else if (!i->label) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            char hint[32];
            KeyHint(i->command, hint, sizeof hint);
            std::string text = i->label;
            if (*hint) text += std::string("\t") + hint;
            AppendMenuA(menu, MF_STRING, i->command, text.c_str());
        }
    }
    return menu;
}

// A second instance shows the title with "0" appended.
std::string ProgramTitle() { return std::string(kProgramTitle) + (g_app->another_instance ? "0" : ""); }

bool BuildRunning() { return CurrentBuildState() != BuildState::Idle; }

// WM_MDIGETACTIVE writes the active child's maximized state through lparam when lparam is not
// null.
HWND ActiveChild(BOOL* maximized = nullptr) {
    if (!g_app->mdi_client) return nullptr;
    return reinterpret_cast<HWND>(SendMessageA(g_app->mdi_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
}

// False when no Part has installed the hook.
bool DocumentOpen() { return g_shell_hooks.any_document_open && g_shell_hooks.any_document_open(); }

// The output window takes its height from the bottom of the client area, clipped to the client
// height, and the MDI client fills the rest. With no output window, the MDI client gets the whole
// area.
void LayOutFrame(HWND frame) {
    RECT r;
    GetClientRect(frame, &r);
    int out_h = g_app->output ? g_app->output_height : 0;
    if (out_h > r.bottom) out_h = r.bottom;
    if (g_app->output) MoveWindow(g_app->output, 0, r.bottom - out_h, r.right, out_h, TRUE);
    if (g_app->mdi_client) MoveWindow(g_app->mdi_client, 0, 0, r.right, r.bottom - out_h, TRUE);
}

// Runs at WM_INITMENU, so enable states are worked out each time the menu opens. Every command in
// the active key table is enabled or grayed by CommandEnabled against a context built from the
// current project and view.
void UpdateMenuState(HMENU menu) {
    UpdateBuildMenuItems(menu);
    MenuContext context;
    context.document_open = DocumentOpen();
    context.configuration_saving = g_app->save_configuration;
    context.build_running = BuildRunning();
    if (const Project* project = CurrentProject()) {
        context.project_current = true;
        context.project_named = !project->name.empty();
        context.project_has_make = project->has_make;
        context.project_has_releases = !project->releases.empty();
        context.link_disabled = (project->compiler_flags & 0x400) != 0;
    }
    if (EditWindow* view = CurrentView()) {
        const TextDocument* doc = view->cursor.doc;
        // A current view overrides the earlier document flag: a document named untitled, compared
        // case-insensitively, counts as not open.
        context.document_open = doc && _stricmp(doc->name, "untitled") != 0;
        context.document_modified = doc && IsModified(doc);
        // A selection exists when an anchor is set and it differs from the caret in either line or
        // column.
        context.has_selection = view->cursor.anchor.line != nullptr &&
                                (view->cursor.anchor.line != view->cursor.caret.line ||
                                 view->cursor.anchor.column != view->cursor.caret.column);
        context.c_source = doc && (doc->flags & kDocCSource);
    }
    for (const KeyRow* row = ActiveKeyTable(); row->command; ++row)
        EnableMenuItem(menu, row->command, MF_BYCOMMAND | (CommandEnabled(row->command, context) ? MF_ENABLED : MF_GRAYED));
    BOOL maximized = FALSE;
    HWND child = ActiveChild(&maximized);
    // A maximized child puts its system menu first on the bar, which shifts the resources popup
    // one place to the right.
    HMENU resources = GetSubMenu(menu, kResourcesPopup + (maximized ? 1 : 0));
    bool editor_active = child && child == ResourceEditorWindow() && !g_app->debugging;
    for (UINT c : {kCmdResourceDirectory, kCmdResourceItem1451, kCmdResourceItem1452})
        EnableMenuItem(menu, c, MF_BYCOMMAND | (editor_active ? MF_ENABLED : MF_GRAYED));
    if (resources) {
        // Positions 2 to 10 of the resources popup follow whether the resource editor is the
        // active child and no debugging is under way.
        for (int pos = 2; pos <= 10; ++pos)
            EnableMenuItem(resources, pos, MF_BYPOSITION | (editor_active ? MF_ENABLED : MF_GRAYED));
        if (editor_active) {
            EnableMenuItem(resources, 0, MF_BYPOSITION | MF_GRAYED);
            ResourceEditorInitMenu(resources);
        } else if (ResourceEditorWindow()) {
            EnableMenuItem(menu, 1265, MF_BYCOMMAND | MF_GRAYED);
        }
    }
}

void ShowMenuHelp(UINT item, UINT flags, HMENU menu) {
    if (!g_app->output) return;
    if (flags == 0xFFFF && !menu) {  // the menu closed
        SendMessageA(g_app->output, kMsgOutputStatusMenu, kMsgOutputStatusMenu, reinterpret_cast<LPARAM>(""));
        return;
    }
    // No help is shown for popups, grayed or disabled items, or separators, nor while no document
    // is open.
    if (!DocumentOpen() || (flags & (MF_POPUP | MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) return;
    // Utility help comes first; otherwise the command description is used with a full stop added.
    std::string text = UtilityMenuHelp(static_cast<int>(item));
    const char* description = CommandDescription(static_cast<uint16_t>(item));
    // The shared format buffer is copied into text at once, so later formatting cannot change it.
    if (text.empty() && *description) text = FormatText("%s.", description);
    if (text.empty()) return;
    SendMessageA(g_app->output, kMsgOutputStatusMenu, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetDlgItemTextA(dialog, 101, MessageText(4233));
        SetDlgItemTextA(dialog, 102, MessageText(4234));
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// Commands the frame handles itself; those of subsystems not built yet report so.
void RunFrameCommand(HWND frame, UINT command, LPARAM parameter) {
    switch (command) {
        case kCmdExit:
        case kCmdQuit:
            // Posting WM_CLOSE sends both commands through FrameMayClose, the same path as the
            // window's close button.
            PostMessageA(frame, WM_CLOSE, 0, 0);
            return;
        case kCmdAbout:
            DialogBoxParamA(g_app->instance, MAKEINTRESOURCEA(kAboutDialog), frame, AboutProc, 0);
            return;
        case kCmdClose:
            if (HWND child = ActiveChild()) SendMessageA(child, WM_CLOSE, 0, 0);
            return;
        case kCmdOpenNamed:
            // The parameter carries a pointer to a file name; a zero parameter does nothing.
            if (parameter) OpenNamedFile(reinterpret_cast<const char*>(parameter), false);
            return;
        case kCmdCascade:
            SendMessageA(g_app->mdi_client, WM_MDICASCADE, 0, 0);
            return;
        case kCmdTile:
            SendMessageA(g_app->mdi_client, WM_MDITILE, MDITILE_VERTICAL, 0);
            return;
        case kCmdArrangeIcons:
            SendMessageA(g_app->mdi_client, WM_MDIICONARRANGE, 0, 0);
            return;
        case kCmdCopy:
            EditorCopy();
            return;
        case kCmdTop:
            EditorTop();
            return;
        case kCmdEnd:
            EditorEnd();
            return;
        case kCmdGoToLine:
            EditorGoToLineDialog();
            return;
        case kCmdCopyToFile:
            EditorCopyToFile();
            return;
        case kCmdSetBookmark:
            EditorSetBookmark();
            return;
        case kCmdBraceLevels:
            EditorToggleBraceLevels();
            return;
        case kCmdSaveAs:
            EditorSaveAs();
            return;
        case kCmdPrint:
            EditorPrint();
            return;
        case kCmdMake:
            if (g_app->debugging) return;
            // "Save files automatically before a build": all are saved first, unless a
            // build runs, when Make only asks it to stop.
            if ((g_config.editor_flags & kSaveBeforeBuild) && !BuildRunning() && !SaveModifiedDocuments()) return;
            StartBuild();
            return;
        case kCmdDefinition:
            DefinitionCommand();
            return;
        case kCmdDebugger:
            if (!g_shell_hooks.debug_program) break;
            // While debugging, this command is dispatched again as Go, so it takes the handler
            // route. Otherwise the hook is called with null arguments.
            if (g_app->debugging) DispatchCommand(frame, kCmdDebugGo, 0);
            else g_shell_hooks.debug_program(nullptr, nullptr);
            return;
        case kCmdUtilities:
            UtilitiesDialog();
            return;
        case kCmdExecute:
            RunProgramCommand();
            return;
        case kCmdHelpIndex:
            HelpIndexCommand();
            return;
        case kCmdDocumentationHelp:
            DocumentationHelpCommand();
            return;
        case kCmdMakeResults:
            if (BuildRunning()) ShowStatus(MessageText(4565), StatusColour::Red);
            else ShowBuildResults();
            return;
        default:
            break;
    }
    // These ranges are reached only for commands that no case above handled; both ranges are
    // inclusive.
    if (command >= kCmdRecentFirst && command <= kCmdRecentLast) {
        EditorOpenRecent(static_cast<uint16_t>(command));
        return;
    }
    if (command >= kCmdUtilityFirst && command <= kCmdUtilityExtra) {
        RunUtility(static_cast<int>(command));
        return;
    }
    // Resource editor commands that arrive here are forwarded only if the editor's window exists;
    // otherwise a red status message names the command.
    if (IsResourceEditorCommand(static_cast<uint16_t>(command))) {
        if (HWND editor = ResourceEditorWindow()) SendMessageA(editor, WM_COMMAND, command, 0);
        else ShowStatus(FormatText("%s: the resource editor is not open", CommandName(command).c_str()), StatusColour::Red);
        return;
    }
    // Anything left over is reported as not available yet.
    ReportNotAvailable(static_cast<uint16_t>(command));
}

LRESULT CALLBACK FrameProc(HWND frame, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            CLIENTCREATESTRUCT ccs{};
            ccs.hWindowMenu = g_app->window_popup;
            ccs.idFirstChild = kFirstChildId;
            g_app->frame = frame;
            // The MDI client lists its children in the window popup and numbers them from
            // kFirstChildId.
            g_app->mdi_client = CreateWindowExA(WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, "mdiclient", nullptr,
                                                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                                0, 0, 0, 0, frame, nullptr, g_app->instance, &ccs);
            // Layout is posted rather than done now, so it runs after WM_CREATE has returned.
            PostMessageA(frame, kMsgLayout, 0, 0);
            DragAcceptFiles(frame, TRUE);
            return 0;
        }
        case WM_DESTROY:
            // Cleared before the quit, so code that checks mdi_client afterwards sees no client.
            g_app->mdi_client = nullptr;
            if (g_app->child_brush) DeleteObject(g_app->child_brush);
            g_app->child_brush = nullptr;
            PostQuitMessage(0);
            return 0;
        case WM_MOVE:
        case WM_SIZE:
            // Only the restored rectangle is kept, so minimizing or maximizing does not overwrite
            // the remembered normal position.
            if (!IsIconic(frame) && !IsZoomed(frame)) GetWindowRect(frame, &g_app->frame_normal);
            LayOutFrame(frame);
            // WM_MOVE also goes to DefFrameProcA, but WM_SIZE does not, because DefFrameProcA
            // would resize the MDI client over the whole client area and cover the output window.
            return message == WM_SIZE ? 0 : DefFrameProcA(frame, g_app->mdi_client, message, wparam, lparam);
        case kMsgLayout:
            LayOutFrame(frame);
            return 0;
        case WM_SETFOCUS:
            // Focus arriving from a window that is neither a child nor a descendant of the frame
            // posts a disk check, which runs after the focus change. No check is posted while a
            // file is being opened or when the window losing focus is null.
            if (!g_app->opening_in_progress && wparam && GetParent(reinterpret_cast<HWND>(wparam)) != frame &&
                !IsChild(frame, reinterpret_cast<HWND>(wparam)))
                PostMessageA(frame, kMsgCheckDisk, 0, 0);
            break;
        case kMsgCheckDisk:
            EditorCheckDisk();
            return 0;
        case WM_CLOSE:
        case WM_QUERYENDSESSION:
            // For WM_QUERYENDSESSION, 0 refuses the end of the session and 1 allows it; the window
            // is not destroyed here in that case.
            if (!FrameMayClose(frame)) return 0;
            if (message == WM_QUERYENDSESSION) return 1;
            DestroyWindow(frame);
            return 0;
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased, so the frame paints none of its own.
            return 1;
        case WM_ACTIVATEAPP:  // the internal clipboard and the system's change hands
            if (wparam) TakeSystemClipboard();
            else PublishClipboard();
            break;
        case WM_GETMINMAXINFO: {
            TEXTMETRICA tm{};
            HDC dc = GetDC(frame);
            // Without an editor font, the stock fixed font sets the measure.
            HGDIOBJ old = SelectObject(dc, g_app->editor_font ? g_app->editor_font : GetStockObject(ANSI_FIXED_FONT));
            GetTextMetricsA(dc, &tm);
            SelectObject(dc, old);
            ReleaseDC(frame, dc);
            auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
            // The minimum tracking size is 30 average character widths in both directions; for
            // example, 8-pixel characters give 240 by 240.
            info->ptMinTrackSize.x = info->ptMinTrackSize.y = 30 * tm.tmAveCharWidth;
            return 0;
        }
        case WM_INITMENU:
            UpdateMenuState(reinterpret_cast<HMENU>(wparam));
            return 0;
        case WM_MENUSELECT:
            ShowMenuHelp(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<HMENU>(lparam));
            return 0;
        case WM_MENUCHAR: {
            // Alt+letter presses that match no menu mnemonic arrive here. The letter is
            // upper-cased to match letter key codes, and the first row with that key and the Alt
            // bit set runs, whatever its other bits. A high word of 1 tells the menu to close.
            UINT ch = static_cast<UINT>(toupper(LOWORD(wparam) & 0xFF));
            for (const KeyRow* row = ActiveKeyTable(); row->command; ++row)
                if (row->key == ch && (row->modifiers & kModAlt)) {
                    DispatchCommand(frame, row->command, 0);
                    return MAKELRESULT(0, 1);
                }
            break;
        }
        case WM_COMMAND:
            // Command 1128 first closes every document through the hook. If that refuses, or the
            // frame may not close, nothing more happens.
            if (LOWORD(wparam) == 1128) {
                if (g_shell_hooks.close_all_documents && !g_shell_hooks.close_all_documents()) return 0;
                if (FrameMayClose(frame)) DestroyWindow(frame);
                return 0;
            }
            return DispatchCommand(frame, LOWORD(wparam), lparam);
        case kMsgDispatch:
            // kMsgDispatch carries the whole command in wparam, whereas WM_COMMAND keeps only the
            // low word.
            return DispatchCommand(frame, static_cast<UINT>(wparam), lparam);
        case WM_DROPFILES: {
            HDROP drop = reinterpret_cast<HDROP>(wparam);
            // 0xFFFFFFFF asks for the number of dropped files. Each name is then fetched into a
            // 401-byte buffer, and the drop handle is released afterwards.
            UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                char name[401];
                if (DragQueryFileA(drop, i, name, sizeof name)) OpenNamedFile(name, false);
            }
            DragFinish(drop);
            return 0;
        }
        case kMsgExternalText:
            // External text reaches the output window only while a build runs; otherwise it is
            // dropped and 0 is returned.
            if (BuildRunning() && g_app->output) return SendMessageA(g_app->output, kMsgExternalText, wparam, lparam);
            return 0;
        case kMsgBuildRunning:
            return BuildRunning();
        case kMsgFrameKey:
            return ForwardKeyToCurrentView(wparam, lparam);
        case kMsgDebugAttach:
            if (g_shell_hooks.debug_attach) g_shell_hooks.debug_attach(static_cast<long>(wparam), 0);
            return 0;
        default:
            // Messages in the debugger range go to the hook only when one is installed; otherwise
            // they fall through to the default.
            if (message >= kMsgDebuggerFirst && message <= kMsgDebuggerLast && g_shell_hooks.debugger_message)
                return g_shell_hooks.debugger_message(message, wparam, lparam);
            break;
    }
    return DefFrameProcA(frame, g_app->mdi_client, message, wparam, lparam);
}

}  // namespace

ShellHooks g_shell_hooks;

bool RegisterWindowClasses(HINSTANCE instance) {
    struct ClassRow {
        const char* name;
        WNDPROC proc;
        LPCSTR cursor;
        HBRUSH brush;
    };
    // Both classes share the style, icon, cursor and extra bytes. smallTextPopup uses the default
    // procedure and differs only in its yellow background.
    const ClassRow rows[] = {
        {g_app->frame_class, FrameProc, IDC_ARROW, g_app->frame_brush},
        {"smallTextPopup", DefWindowProcA, IDC_ARROW, g_app->yellow_brush},
    };
    for (const ClassRow& row : rows) {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS | CS_OWNDC;
        wc.lpfnWndProc = row.proc;
        wc.cbWndExtra = kWindowExtraBytes;
        wc.hInstance = instance;
        wc.hIcon = g_app->document_icon;
        wc.hCursor = LoadCursorA(nullptr, row.cursor);
        wc.hbrBackground = row.brush;
        wc.lpszClassName = row.name;
        // The first failed registration ends the loop; a class registered before it stays
        // registered.
        if (!RegisterClassA(&wc)) return false;
    }
    return true;
}

HMENU BuildMainMenu() {
    HMENU bar = CreateMenu();
    for (const MenuPopup* p = kMainMenu; p->label; ++p)
        AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(BuildPopup(p->items)), p->label);
    return bar;
}

// Rewrites each command item's key hint after the key table changes. Text after the first tab is
// dropped, the current hint is appended, and the item is modified only when the text differs.
// Popups are walked recursively, and items with id 0 or -1 are skipped.
void RefreshMenuKeyHints(HMENU menu) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        if (HMENU popup = GetSubMenu(menu, i)) {
            RefreshMenuKeyHints(popup);
            continue;
        }
        UINT command = GetMenuItemID(menu, i);
        char text[256] = "";
        if (command == 0 || command == static_cast<UINT>(-1) || !GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION))
            continue;
        std::string label = text;
        label = label.substr(0, label.find('\t'));
        char hint[32];
        KeyHint(static_cast<uint16_t>(command), hint, sizeof hint);
        if (*hint) label += std::string("\t") + hint;
        if (label != text) ModifyMenuA(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, command, label.c_str());
    }
}

HACCEL BuildAccelerators() {
    // One Alt+Backspace entry, plus twelve Shift+F1 to Shift+F12 entries mapped to 1300 to 1311;
    // for example, Shift+F3 gives 1302.
    ACCEL keys[13];
    keys[0] = {FALT | FVIRTKEY, VK_BACK, 1110};
    for (int i = 0; i < 12; ++i) keys[i + 1] = {FSHIFT | FVIRTKEY, static_cast<WORD>(VK_F1 + i), static_cast<WORD>(1300 + i)};
    return CreateAcceleratorTableA(keys, 13);
}

HWND CreateFrame(int x, int y, int width, int height, bool maximized) {
    std::string title = ProgramTitle();
    DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (maximized ? WS_MAXIMIZE : 0);
    return CreateWindowExA(0, g_app->frame_class, title.c_str(), style, x, y, width, height, nullptr, g_app->main_menu,
                           g_app->instance, nullptr);
}

void SetFrameTitle(const char* project_name) {
    std::string title = ProgramTitle();
    // With a project named "demo", the title becomes the program title followed by "-demo", and
    // the whole title is then lower-cased.
    if (project_name && *project_name) title = std::string(FormatText("%s-%s", title.c_str(), project_name));
    for (char& c : title) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    SetWindowTextA(g_app->frame, title.c_str());
}

LRESULT DispatchCommand(HWND frame, UINT command, LPARAM parameter) {
    DispatchState state;
    state.debugging = g_app->debugging;
    // Every Modules menu command reaches the debugger, which knows its modules.
    state.module_count = g_app->debugging ? kCmdDebugModuleLast - kCmdDebugModuleFirst + 1 : 0;
    HWND child = ActiveChild();
    state.resource_editor_active = child && child == ResourceEditorWindow();
    state.document_open = DocumentOpen();
    CommandRouting routing = RouteCommand(state, static_cast<uint16_t>(command));
    switch (routing.route) {
        // ResourceEditor and Ignored return here, before the last action is recorded, so neither
        // appears in the journal.
        case CommandRoute::ResourceEditor:
            return SendMessageA(child, WM_COMMAND, routing.command, 0);
        case CommandRoute::Ignored:
            ShowStatus(FormatText("%s: no file is open", CommandName(routing.command).c_str()), StatusColour::Red);
            return 0;
        default:
            break;
    }
    RecordLastAction(routing.command, static_cast<uintptr_t>(parameter), child);
    switch (routing.route) {
        case CommandRoute::Handler:
            if (routing.handler) routing.handler();
            else ReportNotAvailable(routing.command);
            return 0;
        case CommandRoute::Frame:
            RunFrameCommand(frame, routing.command, parameter);
            return 0;
        case CommandRoute::InterProcess:
            // The inter-process handler's result is passed back as the message result.
            return HandleInterProcessCommand(*g_app, routing.command);
        case CommandRoute::DebuggerModule:
            if (g_shell_hooks.debug_module) g_shell_hooks.debug_module(routing.command - kCmdDebugModuleFirst);
            else ReportNotAvailable(routing.command);
            return 0;
        default:
            // Unknown commands pass the original, unmapped id to DefFrameProcA, which handles
            // picks from the MDI window list.
            return DefFrameProcA(frame, g_app->mdi_client, WM_COMMAND, command, parameter);
    }
}

// Keys are handled here only when they are aimed at the frame or the MDI client itself, so a
// focused child keeps its own keys. While debugging, the debugger table is tried first and then
// the active key table; a hit is dispatched and the message is consumed.
bool TranslateFrameKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    if (!g_app->frame || (msg.hwnd != g_app->frame && msg.hwnd != g_app->mdi_client)) return false;
    uint16_t held = (GetKeyState(VK_CONTROL) < 0 ? kModCtrl : 0) | (GetKeyState(VK_MENU) < 0 ? kModAlt : 0) |
                    (GetKeyState(VK_SHIFT) < 0 ? kModShift : 0);
    uint16_t key = static_cast<uint16_t>(msg.wParam), command = 0;
    if (g_app->debugging) command = CommandForKey(kDebuggerKeys, key, held);
    if (!command) command = CommandForKey(ActiveKeyTable(), key, held);
    if (!command) return false;
    DispatchCommand(g_app->frame, command, 0);
    return true;
}

bool OpenNamedFile(const char* name, bool maximize) {
    // Executables go to the debugger hook with an empty argument string, resource files go to the
    // resource editor, and anything else goes to the open-file hook.
    if (NamesExecutable(name)) {
        if (!g_shell_hooks.debug_program) {
            ReportNotAvailable(kCmdDebugger);
            return false;
        }
        return g_shell_hooks.debug_program(name, "");
    }
    if (IsResourceFileName(name)) return StartResourceEditor(name);
    if (!g_shell_hooks.open_file) {
        ReportNotAvailable(1102);
        return false;
    }
    // The flag stops WM_SETFOCUS from posting a disk check while the open moves the focus around.
    g_app->opening_in_progress = 1;
    bool ok = g_shell_hooks.open_file(name, maximize);
    g_app->opening_in_progress = 0;
    return ok;
}

bool FrameMayClose(HWND frame) {
    if (BuildRunning()) {  // the build's worker still writes its results to this window
        ShowStatus(MessageText(4565), StatusColour::Red);
        return false;
    }
    if (g_app->debugging) {
        // Debugging ends only after the user confirms; a refusal keeps the frame open.
        if (!AskId(31)) return false;
        if (g_shell_hooks.stop_debugging) g_shell_hooks.stop_debugging();
        g_app->debugging = false;
    }
    // Each step can refuse. The placement and configuration are saved only after every check has
    // passed.
    if (!CloseResourceEditor()) return false;
    if (!AskToSaveModifiedDocuments()) return false;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(frame, &placement);
    // The normal rectangle is stored even when the frame is maximized, together with a separate
    // zoomed flag.
    g_app->frame_normal = placement.rcNormalPosition;
    g_app->frame_zoomed = IsZoomed(frame) != 0;
    // The configuration is saved only when saving is turned on and a Part has supplied the hook.
    if (g_app->save_configuration && g_shell_hooks.save_configuration) g_shell_hooks.save_configuration();
    QuitHelp();
    return true;
}
