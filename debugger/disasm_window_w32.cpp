// The disassembly window ("Disassem"): the listing of the code around an address, its
// popup menu "DebuggerPopup", the program counter set from a line, instruction stepping,
// the information box on the selected line's function, and printing.
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "debugger/debug_engine_w32.h"
#include "debugger/debug_windows_w32.h"
#include "debugger/debug_views_w32.h"
#include "debugger/disasm_listing.h"
#include "debugger/program_info.h"
#include "editor/print_w32.h"
#include "shell/app_state_w32.h"
#include "shell/commands.h"
#include "shell/command_ids.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr const char* kDisasmClass = "Disassem";
constexpr int kListId = 100;

// Only one disassembly window exists at a time; it is null while closed.
HWND g_window = nullptr;
// The list box's own procedure, which ListProc hands every message it does not handle.
WNDPROC g_list_proc = nullptr;
DisasmOptions g_options;
// Zero means the listing follows the current eip, as Fill resolves it.
uint32_t g_address = 0;  // the address the listing is built around
// Kept so that a list box index maps straight to its line; LB_ADDSTRING keeps them aligned because
// the list is not sorted.
DisasmListing g_listing;

HWND List() { return GetDlgItem(g_window, kListId); }

// The source file of the function shown, as lines (empty when it cannot be read).
std::vector<std::string> SourceOf(const DebugSession& s, int module) {
    std::vector<std::string> lines;
    if (module <= 0 || module > s.image.highest_module) return lines;
    // The path recorded in the debug information is tried first. When it cannot be opened, the
    // file's base name is tried in the program's directory: "src/main.c" for "C:\work\app.exe"
    // opens "C:\work\main.c". With no separator, find_last_of gives npos, and npos + 1 wraps to 0.
    std::ifstream in(s.image.modules[module].source_file);
    if (!in) {
        std::string name = s.image.modules[module].source_file;
        std::string dir = s.program.substr(0, s.program.find_last_of("\\/") + 1);
        in.open(dir + name.substr(name.find_last_of("\\/") + 1));
    }
    for (std::string line; std::getline(in, line);) {
        // A trailing carriage return is dropped so CRLF lines do not show a stray character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void Fill() {
    DebugSession* s = Session();
    if (!g_window || !s) return;
    uint32_t address = g_address ? g_address : s->registers.eip;
    std::vector<std::string> source;
    // The range is chosen here only to learn which module's source to read; the file is read only
    // when source annotation is on.
    if (g_options.source_annotation) source = SourceOf(*s, ChooseDisasmRange(s, address).module);
    g_listing = BuildDisasmListing(s, address, g_options, source);
    SetWindowTextA(g_window, g_listing.title.c_str());
    HWND list = List();
    // Redrawing is off during the refill, and the final invalidate paints the list once.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const DisasmLine& line : g_listing.lines) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.text.c_str()));
    // A selected index of -1 clears the selection.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(g_listing.selected), 0);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

const DisasmLine* SelectedLine() {
    // LB_GETCURSEL gives -1 when nothing is selected, which yields nullptr.
    LRESULT i = SendMessageA(List(), LB_GETCURSEL, 0, 0);
    return i >= 0 && static_cast<size_t>(i) < g_listing.lines.size() ? &g_listing.lines[static_cast<size_t>(i)] : nullptr;
}

bool Stopped() {
    if (DebuggeeStopped()) return true;
    // Each command that needs a stopped debuggee reports this status in red and does nothing when
    // the program is running.
    ShowStatus("Program is running", StatusColour::Red);
    return false;
}

void SetProgramCounter() {
    const DisasmLine* line = SelectedLine();
    if (!line || !Stopped()) return;
    DebugSession* s = Session();
    // Source lines carry the address of the code that follows, so choosing one sets the counter to
    // its first instruction.
    if (!SetEip(s, line->address)) return;
    Inform(FormatString("Program counter changed to 0x%x", line->address).c_str());
    // Reset so that the rebuilt listing centres on the new eip.
    g_address = 0;
    Fill();
}

// One instruction: the trap flag is set and the program resumed; the stop shows here.
void StepInstruction() {
    if (!Stopped()) return;
    DebugSession* s = Session();
    // The flag is set before the trap is requested and cleared again if the trap cannot be set.
    s->instruction_stepping = true;
    if (!SetTrap(s, true)) {
        s->instruction_stepping = false;
        return;
    }
    g_address = 0;
    DebugGo();
}

// The line of the function's source whose code holds the selected address.
uint32_t ChosenLine() {
    DebugSession* s = Session();
    const DisasmLine* line = SelectedLine();
    // Zero means no line; a line is found only while stopped and only for addresses inside the
    // function being stepped.
    if (!s || !line || !DebuggeeStopped() || !s->current_function || !InsideCurrentFunction(*s, line->address)) return 0;
    return LineContaining(s, line->address);
}

// A click of the right button chooses the line under it, as the popup's commands act on it.
void SelectLineAt(POINT screen) {
    HWND list = List();
    ScreenToClient(list, &screen);
    LRESULT hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(screen.x, screen.y));
    // A nonzero high word means the point is past the last item. A negative y is above the list,
    // where the returned item is only the nearest one, so the selection is not moved.
    if (screen.y >= 0 && !HIWORD(hit)) SendMessageA(list, LB_SETCURSEL, LOWORD(hit), 0);
}

void PrintListing() {
    std::vector<std::string> lines;
    for (const DisasmLine& line : g_listing.lines) lines.push_back(line.text);
    PrintLines(g_listing.title, lines);
}

void ShowPopup(HWND window, int x, int y) {
    HMENU popup = CreatePopupMenu();
    HMENU disassembler = CreatePopupMenu();
    AppendMenuA(disassembler, MF_STRING | (g_options.source_annotation ? MF_CHECKED : 0), kDisasmSourceAnnotation, "Source annotation");
    AppendMenuA(disassembler, MF_STRING | (g_options.code_bytes ? MF_CHECKED : 0), kDisasmCodeBytes, "Code bytes");
    AppendMenuA(disassembler, MF_STRING, kDisasmPrint, "Print");
    // The submenu is owned by the popup, so the single DestroyMenu also frees it.
    AppendMenuA(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(disassembler), "&Disassembler");
    AppendMenuA(popup, MF_STRING, kDisasmFunctionInformation, "&Function information");
    AppendMenuA(popup, MF_STRING, kDisasmSetProgramCounter, "Set program &counter here");
    AppendMenuA(popup, MF_STRING, kDisasmStepInstruction, "Step one &instruction\tF8");
    // The "Set next statement" item appears only when the selected address maps to a line of the
    // current function.
    if (uint32_t line = ChosenLine())
        AppendMenuA(popup, MF_STRING, kDisasmSetNextStatement, FormatString("Set next statement at %s", FormatString("line %u", line).c_str()).c_str());
    // Without TPM_RETURNCMD, the chosen item comes back as WM_COMMAND to the window and is handled
    // in Command.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
    DestroyMenu(popup);
}

void Command(UINT item) {
    switch (item) {
        case kDisasmSourceAnnotation:
            g_options.source_annotation = !g_options.source_annotation;
            Fill();
            break;
        case kDisasmCodeBytes:
            g_options.code_bytes = !g_options.code_bytes;
            Fill();
            break;
        case kDisasmSetProgramCounter:
            SetProgramCounter();
            break;
        case kDisasmStepInstruction:
            StepInstruction();
            break;
        case kDisasmPrint:
            PrintListing();
            break;
        case kDisasmFunctionInformation:
            if (const DisasmLine* line = SelectedLine(); line && Session())
                Inform(FunctionInformation(Session()->image, line->address).c_str());
            break;
        case kDisasmSetNextStatement:
            // The listing is rebuilt around eip even when no line was chosen.
            if (uint32_t line = ChosenLine()) SetNextStatement(Session(), line);
            g_address = 0;
            Fill();
            break;
        default:
            break;
    }
}

// Function keys typed in the listing go to the frame; F8 steps one instruction here.
LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wparam, LPARAM lparam) {
    // Every function key is swallowed, even one without a command. Step-in becomes one instruction
    // step here, and the other commands are posted to the main frame.
    if (message == WM_KEYDOWN && wparam >= VK_F1 && wparam <= VK_F12) {
        uint16_t command = CommandForKey(kDebuggerKeys, static_cast<uint16_t>(wparam), 0);
        if (command == kCmdDebugStepIn) StepInstruction();
        else if (command) PostMessageA(g_app->frame, WM_COMMAND, command, 0);
        return 0;
    }
    return CallWindowProcA(g_list_proc, list, message, wparam, lparam);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0,
                                        0, 0, window, reinterpret_cast<HMENU>(kListId), g_app->instance, nullptr);
            // The stock fixed font is used when the application has no small fixed font.
            SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(g_app->fixed_font_small ? g_app->fixed_font_small : GetStockObject(ANSI_FIXED_FONT)), 0);
            // Sets a 2000-pixel scroll width so that long lines with code bytes can be scrolled
            // horizontally.
            SendMessageA(list, LB_SETHORIZONTALEXTENT, 2000, 0);
            g_list_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));
            return 0;
        }
        case WM_SIZE:
            MoveWindow(GetDlgItem(window, kListId), 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
            return 0;
        case WM_CONTEXTMENU: {
            // The coordinates are signed, since screen positions can be negative on multiple
            // monitors. -1,-1 comes from the keyboard, so the cursor position is used and the
            // current selection is kept.
            POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
            if (at.x == -1 && at.y == -1) GetCursorPos(&at);
            else SelectLineAt(at);
            ShowPopup(window, at.x, at.y);
            return 0;
        }
        case WM_COMMAND:
            // List box notifications carry the list's id; this keeps them from being taken for
            // menu commands, so 100 must not clash with any menu id.
            if (LOWORD(wparam) == kListId) return 0;
            Command(LOWORD(wparam));
            return 0;
        case WM_DESTROY:
            // Clearing the handle makes ShowDisassembly create a new window and makes refresh do
            // nothing.
            g_window = nullptr;
            return 0;
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void ShowDisassembly(uint32_t address) {
    if (!Session()) return;
    // The class is registered whenever the window has to be created.
    if (!g_window && RegisterToolClass(kDisasmClass, WindowProc, COLOR_WINDOW))
        g_window = CreateWindowExA(WS_EX_TOOLWINDOW, kDisasmClass, "Disassembly", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 640, 400, g_app->frame, nullptr, g_app->instance, nullptr);
    // A nonzero address shows that place; zero follows eip.
    g_address = address;
    Fill();
    ShowWindow(g_window, SW_SHOWNORMAL);
    SetFocus(List());
}

void RefreshDisassembly() {
    if (!g_window) return;
    g_address = 0;  // a stop shows its own place
    Fill();
}

void CloseDisassembly() {
    // The window's WM_DESTROY clears g_window.
    if (g_window) DestroyWindow(g_window);
}

// Null while the window is closed.
HWND DisassemblyWindow() { return g_window; }
