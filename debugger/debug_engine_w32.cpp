/*
 * Runs a Win32 debugging session on its own thread: it creates or attaches to a process, waits for
 * debug events and hands breakpoints, single steps and access violations to the session's decision
 * functions. One Run record holds all state; it is the context of the DebugTarget callbacks
 * (memory reads, code byte writes, register writes, code protection, stack regions) and of the UI
 * callbacks, which post messages to the frame window. The UI thread drives the loop through three
 * events: running, resume and kill. A stop leaves its debug event uncontinued until resume, while
 * Break suspends the main thread instead. Only one Run exists at a time, in g_run, from
 * StartDebugThread until EndDebugSession frees it after the thread has ended.
 */
#include "debugger/debug_engine_w32.h"

#include <vector>

#include "debugger/call_stack.h"
#include "debugger/dbginfo_map_w32.h"
#include "debugger/debug_events.h"
#include "debugger/debug_views_w32.h"
#include "debugger/profile_sample.h"
#include "debugger/debug_windows_w32.h"
#include "shell/command_ids.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr DWORD kContextFlags = 0x1000F;  // control, integer, segments, floating point
// A saved record is the i386 context without its extended registers; its floating-point
// part is not put back, so a record that never held one cannot unmask the FPU's faults.
constexpr DWORD kSavedContextSize = 204;
constexpr DWORD kRestoredContextFlags = 0x10007;  // control, integer, segments
// Each WaitForDebugEvent call waits this long, so the loop returns regularly to check the UI
// events; DrainToExit polls at the same pace.
constexpr DWORD kWaitMs = 100;
// A profiling run waits 1 ms while the loader runs and 0 ms once profiling has started, so nearly
// every empty wait turns into a sample in ProcessOneEvent.
constexpr DWORD kProfileLoaderWaitMs = 1, kProfileWaitMs = 0;
// SuspendThread failing with this error code is not reported by ProfileSample; any other error is
// shown.
constexpr DWORD kAccessDenied = 5;
// How long EndDebugSession waits for the debugger thread to end after signalling kill.
constexpr DWORD kThreadEndMs = 3000;

using ThreadRecord = DebugThread;

// All state of one debugging run, shared by the debugger thread and the UI-thread entry points
// below; its address is the context passed to every target and UI callback.
struct Run {
    DebugSession session;
    HWND frame = nullptr;
    DebugStart start;
    // event_running is manual-reset: it is set while the debuggee runs and reset at each stop.
    // event_resume and event_kill are auto-reset, so one SetEvent from the UI wakes the loop once.
    HANDLE event_running = nullptr, event_resume = nullptr, event_kill = nullptr;
    HANDLE thread = nullptr;
    // Filled by CreateProcessA; process points at its process handle when the program was
    // launched, and at the event's handle when attached.
    PROCESS_INFORMATION created{};
    HANDLE process = nullptr, main_thread = nullptr, exe_file = nullptr;
    DWORD process_id = 0, main_thread_id = 0;
    DWORD event_process_id = 0, event_thread_id = 0;  // of the last event
    // The thread that ReadContext and WriteRegisters work on: the exception's thread, or the main
    // thread for Break, Kill and the restored attach context.
    HANDLE event_thread = nullptr;
    DWORD continue_status = DBG_CONTINUE;  // for the event the debuggee is stopped at
    std::vector<ThreadRecord> threads;
    std::vector<DebugChild> children;
    // True while every thread except the event thread is suspended, so that a restored breakpoint
    // byte is stepped over by one thread only.
    bool others_suspended = false;
    // Set by Kill, so that the process's exit neither shows its return code nor posts another stop
    // command.
    bool killing = false;
    bool event_pending = false;  // the last event is not continued yet
    // The protection the code region had before it was first made inaccessible; a repeated
    // protection keeps it, because old would then read back as PAGE_NOACCESS.
    DWORD saved_protection = 0;
    uint32_t protected_base = 0, protected_size = 0;
    // The event thread's full context from the last ReadContext; WriteRegisters starts from it, so
    // the parts it does not change are written back as read.
    CONTEXT context{};
    // log_lock guards the session log between the debugger thread's writes (through LockLog) and
    // DebugLogLines; dll_lock is held while LoadDll extends the image's modules.
    CRITICAL_SECTION log_lock, dll_lock;
    DWORD wait_ms = kWaitMs;
    bool profiling_started = false;
    // Number of samples taken, passed to FinishProfile when the session ends.
    uint32_t profile_stops = 0;
    const DebugFunction* profile_entry = nullptr;  // where a sample's frame walk ends
    // The armed debug-register slots, empty when no data breakpoint is set; threads created later
    // receive the same slots.
    DataBreakpoint data_breakpoint;
};

// Set by StartDebugThread and cleared by EndDebugSession; every entry point below returns early or
// gives an empty value when it is null.
Run* g_run = nullptr;

// --- the debuggee, for the engine's decisions ---

bool ReadMemory(void* c, uint32_t address, void* out, uint32_t size) {
    // A read that delivers fewer bytes than asked for counts as a failure, so callers never work
    // with partial data.
    SIZE_T n = 0;
    return ReadProcessMemory(static_cast<Run*>(c)->process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), out,
                             size, &n) && n == size;
}

// Code pages are usually not writable: the single byte's page is made writable, written, given its
// old protection back, and the instruction cache flushed so that the processor runs the new byte.
// The result reports only the write.
bool WriteCodeByte(void* c, uint32_t address, uint8_t byte) {
    Run* run = static_cast<Run*>(c);
    LPVOID at = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(address));
    DWORD old = 0;
    if (!VirtualProtectEx(run->process, at, 1, PAGE_EXECUTE_READWRITE, &old)) return false;
    SIZE_T n = 0;
    bool ok = WriteProcessMemory(run->process, at, &byte, 1, &n) && n == 1;
    VirtualProtectEx(run->process, at, 1, old, &old);
    FlushInstructionCache(run->process, at, 1);
    return ok;
}

// Copies the ten integer and control registers into Registers, in the order of its members.
void FromContext(const CONTEXT& c, Registers* r) {
    *r = Registers{c.Eax, c.Ebx, c.Ecx, c.Edx, c.Esi, c.Edi, c.Ebp, c.Esp, c.Eip, c.EFlags};
}

// Fills the cache and session.registers from the event thread. On failure the cache has been
// zeroed and session.registers keep their previous values.
bool ReadContext(Run* run) {
    run->context = CONTEXT{};
    run->context.ContextFlags = kContextFlags;
    if (!GetThreadContext(run->event_thread, &run->context)) {
        ReportSystemFailure("GetThreadContext", static_cast<int>(GetLastError()));
        return false;
    }
    FromContext(run->context, &run->session.registers);
    return true;
}

// The cache holds the event thread's whole context: only the registers change in it.
bool WriteRegisters(void* c, const Registers& r) {
    Run* run = static_cast<Run*>(c);
    // Starting from the cached context keeps the segment and floating-point parts as they were
    // read, because SetThreadContext with these flags writes them all.
    CONTEXT context = run->context;
    context.ContextFlags = kContextFlags;
    context.Eax = r.eax, context.Ebx = r.ebx, context.Ecx = r.ecx, context.Edx = r.edx;
    context.Esi = r.esi, context.Edi = r.edi, context.Ebp = r.ebp, context.Esp = r.esp;
    context.Eip = r.eip, context.EFlags = r.eflags;
    if (!SetThreadContext(run->event_thread, &context)) {
        ReportSystemFailure("SetThreadContext", static_cast<int>(GetLastError()));
        return false;
    }
    // The cache is updated only after the thread accepted the registers, so it always matches the
    // thread.
    run->context = context;
    return true;
}

// With on, the whole region containing the image's code start becomes PAGE_NOACCESS, so executing
// the program's code raises an access violation that OnProtectedCodeReached handles. With off, the
// saved protection is put back; when nothing is protected it succeeds without a call.
// protected_size is zeroed even when restoring fails.
bool ProtectCode(void* c, bool on) {
    Run* run = static_cast<Run*>(c);
    LPVOID base = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(run->protected_base));
    DWORD old = 0;
    if (!on) {
        if (!run->protected_size) return true;
        bool ok = VirtualProtectEx(run->process, base, run->protected_size, run->saved_protection, &old);
        if (!ok) ReportSystemFailure("VirtualProtectEx", static_cast<int>(GetLastError()));
        run->protected_size = 0;
        return ok;
    }
    MEMORY_BASIC_INFORMATION info{};
    LPCVOID code = reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(run->session.image.facts.code_start));
    if (!VirtualQueryEx(run->process, code, &info, sizeof info)) {
        ReportSystemFailure("VirtualQueryEx", static_cast<int>(GetLastError()));
        return false;
    }
    if (!VirtualProtectEx(run->process, info.BaseAddress, info.RegionSize, PAGE_NOACCESS, &old)) {
        ReportSystemFailure("VirtualProtectEx", static_cast<int>(GetLastError()));
        return false;
    }
    // Only the first of consecutive protections records the original protection.
    if (!run->protected_size) run->saved_protection = old;
    run->protected_base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.BaseAddress));
    run->protected_size = static_cast<uint32_t>(info.RegionSize);
    return true;
}

// The committed region containing the address, end exclusive; reserved or free memory gives false.
bool StackRegion(void* c, uint32_t address, uint32_t* start, uint32_t* end) {
    MEMORY_BASIC_INFORMATION info{};
    if (!VirtualQueryEx(static_cast<Run*>(c)->process, reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)), &info,
                        sizeof info) ||
        info.State != MEM_COMMIT)
        return false;
    *start = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.BaseAddress));
    *end = *start + static_cast<uint32_t>(info.RegionSize);
    return true;
}

// The thread's DR0-DR3 and DR7 from the slots; true when the thread reads them back.
bool SetDebugRegisters(HANDLE thread, const std::vector<DataSlot>& slots) {
    // Only the debug-register flag is set, so the thread's other registers are not touched. Slots
    // beyond the fourth are ignored, and an empty list writes zero addresses with Dr7For of no
    // slots.
    CONTEXT c{};
    c.ContextFlags = CONTEXT_DEBUG_REGISTERS;
    DWORD* registers[kDebugRegisterSlots] = {&c.Dr0, &c.Dr1, &c.Dr2, &c.Dr3};
    for (size_t i = 0; i < slots.size() && i < kDebugRegisterSlots; ++i) *registers[i] = slots[i].address;
    c.Dr7 = Dr7For(slots);
    if (!SetThreadContext(thread, &c)) return false;
    CONTEXT back{};
    back.ContextFlags = CONTEXT_DEBUG_REGISTERS;
    // The read-back compares only DR7 and DR0.
    return GetThreadContext(thread, &back) && back.Dr7 == c.Dr7 && back.Dr0 == c.Dr0;
}

// A single step that a data breakpoint raised: DR6 names a slot (cleared for the next).
bool DataBreakpointFired(Run* run) {
    // Without armed slots every single step belongs to stepping or rearming.
    if (run->data_breakpoint.slots.empty()) return false;
    CONTEXT c{};
    c.ContextFlags = CONTEXT_DEBUG_REGISTERS;
    if (!GetThreadContext(run->event_thread, &c) || !(c.Dr6 & kDr6Hits)) return false;
    c.Dr6 = 0;
    SetThreadContext(run->event_thread, &c);
    return true;
}

// --- the user interface, reached by posting to the frame ---

void PostShowLine(void* c, int module, int line) {
    static_cast<Run*>(c)->session.stopped = true;  // before the user interface can act on the stop
    // The module travels in wParam and the line in lParam; the frame handles the message on the UI
    // thread.
    PostMessageA(static_cast<Run*>(c)->frame, kMsgDebugShowLine, static_cast<WPARAM>(module), line);
}
void PostMark(void* c, int module, int line, bool on) {
    // wParam holds the module in its low bits and sets bit 16 when the mark goes on, so module
    // numbers must stay below 0x10000.
    PostMessageA(static_cast<Run*>(c)->frame, kMsgDebugMarkLine, static_cast<WPARAM>(module | (on ? 0x10000 : 0)), line);
}
void PostRefresh(void* c) { PostMessageA(static_cast<Run*>(c)->frame, kMsgDebugRefresh, 0, 0); }
void ReportBox(void*, const std::string& text) { Inform(text.c_str()); }
// The session's log writer calls this around each change; DebugLogLines takes the same lock.
void LockLog(void* c, bool enter) {
    Run* run = static_cast<Run*>(c);
    if (enter) EnterCriticalSection(&run->log_lock);
    else LeaveCriticalSection(&run->log_lock);
}

// Posted, not sent: the debugger thread never waits for the UI thread to end the session.
void PostStopDebugging(Run* run) { PostMessageA(run->frame, WM_COMMAND, kCmdDebugStop, 0); }

// Falls back to the main thread's handle when the id is not recorded.
HANDLE ThreadHandle(Run* run, DWORD id) {
    for (const ThreadRecord& t : run->threads)
        if (t.id == id) return t.handle;
    return run->main_thread;
}

// While a restored breakpoint byte is stepped over, no other thread may run past it.
void SuspendOthers(Run* run, bool suspend) {
    // Suspend counts add up, so the flag turns repeated calls with the same value into no-ops and
    // each thread is suspended at most once.
    if (run->others_suspended == suspend) return;
    for (const ThreadRecord& t : run->threads)
        if (t.id != run->event_thread_id) suspend ? SuspendThread(t.handle) : ResumeThread(t.handle);
    run->others_suspended = suspend;
}

// The other threads stay suspended exactly while a breakpoint byte waits to be written again, that
// is, while the next single step runs the original instruction.
void Continue(Run* run, DWORD status) {
    SuspendOthers(run, run->session.breakpoints.rearm_address != 0);
    run->event_pending = false;
    ContinueDebugEvent(run->event_process_id, run->event_thread_id, status);
}

// The debug event stays uncontinued; its status is kept for the resume, and resetting
// event_running tells the UI and the loop that the debuggee is stopped.
void Stop(Run* run, DWORD status) {
    run->continue_status = status;
    run->event_pending = true;
    run->session.stopped = true;
    ResetEvent(run->event_running);
}

// --- events ---

std::string DllName(Run* run, const LOAD_DLL_DEBUG_INFO& info) {
    // lpImageName is an address in the debuggee holding a pointer to the name, and either may be
    // null. The name is read with halving sizes until a read fits in mapped memory: a Unicode name
    // near the end of a page fails at 600 bytes and may succeed at 300 or 150.
    uint32_t pointer = 0;
    if (!info.lpImageName || !ReadMemory(run, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.lpImageName)), &pointer, 4) ||
        !pointer)
        return "";
    uint8_t bytes[600] = {};
    uint32_t size = info.fUnicode ? 600 : 300;
    while (size > 2 && !ReadMemory(run, pointer, bytes, size)) size /= 2;
    if (!info.fUnicode) {
        // Terminates an ANSI name after at most 299 characters.
        bytes[299] = 0;
        return reinterpret_cast<const char*>(bytes);
    }
    std::string name;
    // UTF-16 little endian: the low byte of each unit is kept, any unit with a nonzero high byte
    // becomes '?', and the name ends at a zero unit or at the end of the bytes read.
    for (uint32_t i = 0; i + 1 < size && (bytes[i] || bytes[i + 1]); i += 2) name.push_back(bytes[i + 1] ? '?' : char(bytes[i]));
    return name;
}

// Reads the DLL's debug information into the image unless no_debug_info is set or the file cannot
// be mapped; in that case a file handle is closed here. added counts the modules the DLL
// contributed and decides whether the modules menu is refreshed.
void LoadDllInfo(Run* run, const LOAD_DLL_DEBUG_INFO& info) {
    std::string name = DllName(run, info);
    uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.lpBaseOfDll));
    uint32_t added = 0;
    ImageView view;
    if (info.hFile && !run->session.no_debug_info && MapImageFile(info.hFile, &view)) {
        EnterCriticalSection(&run->dll_lock);
        int before = run->session.image.highest_module;
        if (LoadDll(&run->session.image, view.view, view.size, base, name.c_str(), info.hFile, view.mapping))
            added = static_cast<uint32_t>(run->session.image.highest_module - before);
        LeaveCriticalSection(&run->dll_lock);
        if (added) PostMessageA(run->frame, kMsgDebugModulesMenu, 0, 0);
    } else if (info.hFile) {
        CloseHandle(info.hFile);
    }
    Log(&run->session, DllLoadLogLine(name, base, added));
}

std::string DebugString(Run* run, const OUTPUT_DEBUG_STRING_INFO& info, DWORD process_id) {
    // nDebugStringLength counts characters, so a Unicode string needs twice as many bytes; the
    // buffer has two zeroed bytes beyond the capped size.
    uint32_t size = info.nDebugStringLength * (info.fUnicode ? 2 : 1);
    if (size > kDebugStringMax) size = kDebugStringMax;
    std::vector<uint8_t> bytes(size + 2);
    // A string from a child process is read through a handle opened just for reading and closed
    // afterwards.
    HANDLE process = process_id == run->process_id ? run->process : OpenProcess(PROCESS_VM_READ, FALSE, process_id);
    SIZE_T n = 0;
    ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), size, &n);
    if (process != run->process && process) CloseHandle(process);
    // Only the n bytes actually read are passed on, so a failed read gives an empty string.
    return CleanDebugString(bytes.data(), static_cast<uint32_t>(n));
}

std::string ImagePath(HANDLE process) {
    using QueryName = BOOL(WINAPI*)(HANDLE, DWORD, LPSTR, PDWORD);
    // Looked up at run time; where kernel32 lacks the function the path stays empty.
    auto query = reinterpret_cast<QueryName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA")));
    char path[MAX_PATH] = "";
    DWORD size = sizeof path;
    return query && query(process, 0, path, &size) ? std::string(path) : std::string();
}

// The first process of the run: its debug information, the entry breakpoint.
void ProcessCreated(Run* run, const CREATE_PROCESS_DEBUG_INFO& info, DWORD thread_id) {
    DebugSession& s = run->session;
    s.active = s.stopped = true;
    run->process = s.attach_mode ? info.hProcess : run->created.hProcess;
    run->main_thread = info.hThread;
    run->main_thread_id = thread_id;
    run->exe_file = info.hFile;
    // The main thread is the first record in threads; its thread-local base is stored as a 32-bit
    // value.
    run->threads.push_back({thread_id, info.hThread, static_cast<DWORD>(reinterpret_cast<uintptr_t>(info.lpThreadLocalBase))});
    if (s.program.empty()) s.program = ImagePath(run->process);  // attached: the program is found by its process
    uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.lpBaseOfImage));
    uint32_t entry = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.lpStartAddress));
    ImageView view;
    bool loaded = false;
    if (info.hFile && MapImageFile(info.hFile, &view)) {
        s.image.release_view = ReleaseImageView;
        loaded = LoadExecutable(&s.image, view.view, view.size, base, s.program.c_str(), s.attach_mode);
        s.image.facts.mapping = view.mapping;
        s.image.facts.view = view.view;
    } else {
        run->exe_file = nullptr;  // closed with the failed mapping
    }
    // Without debug information the UI is told of a start with module 0, and a hidden breakpoint
    // at the entry point gives the first stop.
    if (!loaded) {
        SendMessageA(run->frame, kMsgDebugStarted, 0, 0);
        s.no_debug_info = true;
        PlantBreakpoint(&s.breakpoints, s.target, entry, 0, 0, kBpNoShow);
        return;
    }
    // Attached: no entry breakpoint is planted, the program runs on from where it was.
    if (s.attach_mode) {
        PostMessageA(run->frame, kMsgDebugModulesMenu, 0, 0);
        return;
    }
    // Debug information without the entry function ends the session.
    int module = FindEntryFunction(&s.image);
    if (!module) {
        PostStopDebugging(run);
        return;
    }
    PostMessageA(run->frame, kMsgDebugModulesMenu, 0, 0);
    // SendMessage waits for the UI's answer; zero means the entry module's source file could not
    // be found, and the run goes on without source display.
    if (SendMessageA(run->frame, kMsgDebugStarted, static_cast<WPARAM>(module), 0)) {
        if (run->start.profile) {
            PostMessageA(run->frame, WM_COMMAND, kCmdDebugGo, 0);
            return;
        }
        const DebugModule& m = s.image.modules[module];
        // Tries the three entry symbols in this order and plants a temporary breakpoint on the
        // first line of the first one that has line information.
        for (const char* name : {"_WinMain@16", "_main", "_MAIN__"}) {
            const DebugSymbol* symbol = SymbolByName(s.image, name);
            DebugFunction* f = symbol ? FunctionByAddress(m, symbol->address) : nullptr;
            if (!f || !BuildFunctionLines(m, f) || !f->line_count) continue;
            PlantBreakpoint(&s.breakpoints, s.target, m.line_addresses[f->first_line], m.line_numbers[f->first_line],
                            module, kBpTemporary);
            break;
        }
    } else {
        s.source_missing = true;
        ShowError(FormatString("Imposible to find %s\nRunning without source display", s.image.modules[module].source_file.c_str()).c_str());
    }
    // The run continues to that breakpoint without the user pressing Go.
    PostMessageA(run->frame, WM_COMMAND, kCmdDebugGo, 0);
}

// A program that called for a debugger keeps the registers of the place that went wrong
// in the record `__CurrentContext` points to: its main thread goes back there, so the
// fault happens again under the debugger.
void RestoreAttachContext(Run* run) {
    DebugSession& s = run->session;
    uint32_t pointer = 0, record = 0;
    CONTEXT saved{};
    if (!CoffAddressByName(s.image.facts, "__CurrentContext", &pointer) || !ReadMemory(run, pointer, &record, 4) || !record ||
        !ReadMemory(run, record, &saved, kSavedContextSize))
        return;
    // Only control, integer and segment registers are applied from the saved record.
    saved.ContextFlags = kRestoredContextFlags;
    // ReadContext below reads this thread, so the cache and the displayed registers show the
    // restored place.
    run->event_thread = run->main_thread;
    if (!SetThreadContext(run->main_thread, &saved)) {
        ReportSystemFailure("SetThreadContext", static_cast<int>(GetLastError()));
        return;
    }
    if (ReadContext(run)) PostRefresh(run);
}

// The system loader's breakpoint, before the program's own code runs.
EventOutcome FirstBreakpoint(Run* run) {
    DebugSession& s = run->session;
    // Phase 1 marks the loader's breakpoint as seen; OnBreakpoint moves it to 2 at the first
    // breakpoint of the program.
    s.breakpoint_phase = 1;
    DebuggeeMemory memory{ReadMemory, run};
    // The import stubs are resolved at this point by reading the debuggee's memory through
    // ReadMemory.
    ResolveImportStubs(&s.image, memory);
    if (s.attach_mode) {
        ShowWindow(run->frame, SW_SHOW);
        // When the caller supplied an event it is signalled instead of restoring the saved
        // context.
        if (run->start.attach_event) SetEvent(run->start.attach_event);
        else RestoreAttachContext(run);
        s.attach_context_restored = true;
        s.stopped = false;  // the program runs on as it did: Break stops it
        return EventOutcome::Continue;
    }
    if (run->start.profile) run->wait_ms = kProfileLoaderWaitMs;
    SetForegroundWindow(run->frame);
    // Without debug information there is nothing to show here; the hidden entry breakpoint gives
    // the first stop.
    return s.no_debug_info ? EventOutcome::Continue : EventOutcome::Stop;
}

// The stop's place: the function containing EIP, else the program's innermost caller
// found on the stack.
void LocateStop(Run* run) {
    if (FindCurrentFunctionInStack(&run->session)) return;
    // Without debug information the machine instructions are all there is to show.
    if (run->session.no_debug_info) PostMessageA(run->frame, WM_COMMAND, kCmdDebugDisassembly, 0);
    PostRefresh(run);
}

// The watched bytes were written: the program stops after the writing instruction.
EventOutcome DataBreakpointStop(Run* run) {
    DebugSession& s = run->session;
    // A breakpoint byte that was waiting for a single step is written again before the stop.
    Rearm(&s.breakpoints, s.target);
    // The step state is cleared, so resuming after this stop does not carry on an earlier step.
    s.stepping = s.awaiting_target = false;
    s.stopped = true;
    std::string text = FormatString("Data breakpoint: %s changed", run->data_breakpoint.text.c_str());
    Log(&s, text);
    LocateStop(run);
    ShowStatus(text.c_str());
    return EventOutcome::Stop;
}

// The order of tests matters: a child's exceptions come first, then first-chance access
// violations, the breakpoints, single steps and protected code, and anything left is the program's
// own exception.
EventOutcome Exception(Run* run, const EXCEPTION_DEBUG_INFO& info, DWORD* status) {
    DebugSession& s = run->session;
    DWORD code = info.ExceptionRecord.ExceptionCode;
    uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info.ExceptionRecord.ExceptionAddress));
    if (run->event_process_id != run->process_id) {  // a child process runs on by itself
        *status = code == kExceptionBreakpoint ? DBG_CONTINUE : DBG_EXCEPTION_NOT_HANDLED;
        return EventOutcome::Continue;
    }
    if (!ReadContext(run)) return EventOutcome::Stop;
    // While code is not protected and no attach context was restored, a first-chance access
    // violation goes to the program's handlers, with the trap flag cleared so that no single step
    // follows.
    if (code == kExceptionAccessViolation && info.dwFirstChance && !s.code_protected && !s.attach_context_restored) {
        SetTrap(&s, false);
        *status = DBG_EXCEPTION_NOT_HANDLED;
        return EventOutcome::Continue;
    }
    if (code == kExceptionBreakpoint) {
        // The first breakpoint of the process is the loader's.
        if (s.breakpoint_phase == 0) return FirstBreakpoint(run);
        EventOutcome outcome = OnBreakpoint(&s, address);
        // The first stop of the main thread is at the entry: the top of the stack searched.
        if (outcome == EventOutcome::Stop && !s.initial_stack && run->event_thread_id == run->main_thread_id)
            s.initial_stack = s.registers.esp;
        return outcome;
    }
    // A single step is checked against DR6 first; only when no data breakpoint fired is it a step
    // or a rearm.
    if (code == kExceptionSingleStep) return DataBreakpointFired(run) ? DataBreakpointStop(run) : OnSingleStep(&s);
    if (code == kExceptionAccessViolation && s.code_protected) return OnProtectedCodeReached(&s);
    // An exception of the program: it stops; resumed, the program's handler (or the
    // system's end of the program) gets it, not the faulting instruction again.
    *status = DBG_EXCEPTION_NOT_HANDLED;
    // The program's exception is shown and the stop located at the function containing EIP or its
    // innermost caller.
    s.stopped = true;
    ShowExceptionWindow(run->frame, info.ExceptionRecord, run->context);
    ReadContext(run);
    LocateStop(run);
    return EventOutcome::Stop;
}

// Breakpoints and single steps are not logged, as stepping raises them constantly.
void LogEvent(Run* run, const DEBUG_EVENT& e) {
    DebugSession& s = run->session;
    switch (e.dwDebugEventCode) {
        case EXCEPTION_DEBUG_EVENT: {
            DWORD code = e.u.Exception.ExceptionRecord.ExceptionCode;
            if (code != kExceptionBreakpoint && code != kExceptionSingleStep)
                Log(&s, ExceptionLogLine(code, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.u.Exception.ExceptionRecord.ExceptionAddress)),
                                         e.u.Exception.dwFirstChance != 0));
            return;
        }
        case CREATE_THREAD_DEBUG_EVENT:
            Log(&s, ThreadCreatedLogLine(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.u.CreateThread.hThread)),
                                         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.u.CreateThread.lpThreadLocalBase)),
                                         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.u.CreateThread.lpStartAddress))));
            return;
        case CREATE_PROCESS_DEBUG_EVENT: {
            const CREATE_PROCESS_DEBUG_INFO& p = e.u.CreateProcessInfo;
            // process_id is still zero for the first process, because ProcessOneEvent sets it
            // after logging; later processes are children and only their handle is logged.
            if (s.breakpoint_phase == 0 && !run->process_id) {
                auto u = [](const void* v) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v)); };
                Log(&s, ProcessCreatedLogLine({u(p.hProcess), u(p.hThread), u(p.lpBaseOfImage), p.dwDebugInfoFileOffset,
                                                p.nDebugInfoSize, u(p.lpThreadLocalBase), u(reinterpret_cast<void*>(p.lpStartAddress)),
                                                u(p.lpImageName), p.fUnicode}));
            } else {
                Log(&s, ChildProcessLogLine(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.hProcess))));
            }
            return;
        }
        case EXIT_THREAD_DEBUG_EVENT: Log(&s, ThreadExitLogLine(e.dwThreadId, e.u.ExitThread.dwExitCode)); return;
        case EXIT_PROCESS_DEBUG_EVENT: Log(&s, ProcessExitLogLine(e.u.ExitProcess.dwExitCode)); return;
        case UNLOAD_DLL_DEBUG_EVENT:
            Log(&s, DllUnloadLogLine(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.u.UnloadDll.lpBaseOfDll))));
            return;
        case RIP_EVENT: Log(&s, RipLogLine(e.u.RipInfo.dwError, e.u.RipInfo.dwType)); return;
        case LOAD_DLL_DEBUG_EVENT:
        case OUTPUT_DEBUG_STRING_EVENT: return;  // logged with what their handling finds
        default: Log(&s, UnknownEventLogLine(e.dwDebugEventCode)); return;
    }
}

// One sample of a profiling run: the main thread is suspended, charged and resumed.
void ProfileSample(Run* run) {
    if (!run->main_thread) return;
    if (SuspendThread(run->main_thread) == static_cast<DWORD>(-1)) {
        DWORD error = GetLastError();
        if (error != kAccessDenied) ShowError(FormatString("Unable to stop debuggee: error code %d\n", static_cast<int>(error)).c_str());
        return;
    }
    ++run->profile_stops;
    CONTEXT c{};
    c.ContextFlags = kContextFlags;
    if (GetThreadContext(run->main_thread, &c)) {
        Registers r;
        FromContext(c, &r);
        // The function where a sample's frame walk ends is looked up once, at the first successful
        // sample.
        if (!run->profile_entry) run->profile_entry = ProfileEntryFunction(run->session.image);
        ChargeProfileSample(&run->session.image, run->session.target, r, run->profile_entry);
    }
    // The main thread is resumed even when its context could not be read.
    if (ResumeThread(run->main_thread) == static_cast<DWORD>(-1))
        ShowError(FormatString("Unable to resume debuggee: error code %d\n", static_cast<int>(GetLastError())).c_str());
}

void ProcessOneEvent(Run* run) {
    DebugSession& s = run->session;
    DEBUG_EVENT e{};
    // No event within wait_ms; in a profiling run this timeout is the sampling tick.
    if (!WaitForDebugEvent(&e, run->wait_ms)) {
        if (run->start.profile) ProfileSample(run);
        return;
    }
    // These ids are the ones Continue passes to ContinueDebugEvent.
    run->event_process_id = e.dwProcessId;
    run->event_thread_id = e.dwThreadId;
    LogEvent(run, e);
    EventOutcome outcome = EventOutcome::Continue;
    DWORD status = DBG_CONTINUE;
    switch (e.dwDebugEventCode) {
        case EXCEPTION_DEBUG_EVENT:
            run->event_thread = ThreadHandle(run, e.dwThreadId);
            outcome = Exception(run, e.u.Exception, &status);
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            // The first process created is the debuggee; any later one is a child, only recorded.
            if (!run->process_id) {
                run->process_id = e.dwProcessId;
                run->event_thread = e.u.CreateProcessInfo.hThread;
                ProcessCreated(run, e.u.CreateProcessInfo, e.dwThreadId);
            } else {
                // Set so that the next unknown breakpoint is continued without a report.
                s.child_seen = true;
                run->children.push_back({e.dwProcessId, e.dwThreadId, false});
                if (e.u.CreateProcessInfo.hFile) CloseHandle(e.u.CreateProcessInfo.hFile);
            }
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            // Children are marked finished, not removed, so DebugChildren still lists them.
            for (DebugChild& c : run->children)
                if (c.process_id == e.dwProcessId) c.finished = true;
            if (e.dwProcessId == run->process_id) {
                s.active = false;
                run->profiling_started = false;
                if (!run->killing && !run->start.profile) Inform(FormatString("Finished. Return code %d", static_cast<int>(e.u.ExitProcess.dwExitCode)).c_str());
                if (!run->killing) PostStopDebugging(run);
            }
            break;
        case CREATE_THREAD_DEBUG_EVENT:
            if (e.dwProcessId == run->process_id) {
                run->threads.push_back({e.dwThreadId, e.u.CreateThread.hThread,
                                        static_cast<DWORD>(reinterpret_cast<uintptr_t>(e.u.CreateThread.lpThreadLocalBase))});
                // A new thread gets the armed debug registers, so the data breakpoint covers it as
                // well.
                if (!run->data_breakpoint.slots.empty()) SetDebugRegisters(e.u.CreateThread.hThread, run->data_breakpoint.slots);
            }
            break;
        case EXIT_THREAD_DEBUG_EVENT:
            // The main thread's record is never removed.
            for (size_t i = 0; i < run->threads.size(); ++i)
                if (run->threads[i].id == e.dwThreadId && e.dwThreadId != run->main_thread_id) run->threads.erase(run->threads.begin() + i);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (e.dwProcessId == run->process_id) LoadDllInfo(run, e.u.LoadDll);
            else if (e.u.LoadDll.hFile) CloseHandle(e.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT: {
            std::string text = DebugString(run, e.u.DebugString, e.dwProcessId);
            Log(&s, DebugStringLogLine(text));
            if (ShownToUser(text)) ShowError(text.c_str());
            break;
        }
        default:
            break;
    }
    // When the rearm finished during this event, the other threads run again.
    if (run->others_suspended && !s.breakpoints.rearm_address) SuspendOthers(run, false);
    // A stop is kept only while the session is active; after the main process has exited the event
    // is continued.
    if (outcome == EventOutcome::Stop && s.active) Stop(run, status);
    else Continue(run, status);
}

// Continues events until the main process has exited or the time is up.
bool DrainToExit(Run* run, DWORD ms) {
    // The signed difference handles the tick counter wrapping: with until just past the wrap,
    // until minus now stays positive until the time has passed.
    DWORD until = GetTickCount() + ms;
    while (static_cast<int>(until - GetTickCount()) > 0) {
        DEBUG_EVENT e{};
        if (!WaitForDebugEvent(&e, kWaitMs)) continue;
        // Nothing else uses these file handles while draining, so they are closed here.
        if (e.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && e.u.LoadDll.hFile) CloseHandle(e.u.LoadDll.hFile);
        if (e.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && e.u.CreateProcessInfo.hFile) CloseHandle(e.u.CreateProcessInfo.hFile);
        bool exited = e.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT && e.dwProcessId == run->process_id;
        if (exited) Log(&run->session, ProcessExitLogLine(e.u.ExitProcess.dwExitCode));
        // The program's own exceptions go to its handlers; breakpoints and single steps are
        // continued as handled.
        DWORD status = e.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
                               e.u.Exception.ExceptionRecord.ExceptionCode != kExceptionBreakpoint &&
                               e.u.Exception.ExceptionRecord.ExceptionCode != kExceptionSingleStep
                           ? DBG_EXCEPTION_NOT_HANDLED
                           : DBG_CONTINUE;
        ContinueDebugEvent(e.dwProcessId, e.dwThreadId, status);
        if (exited) return true;
    }
    return false;
}

// The program leaves through its own exit path; without one it is terminated. Runs on the
// debugger thread with the debuggee stopped (at an event not yet continued, or by Break).
void Kill(Run* run) {
    DebugSession& s = run->session;
    run->killing = true;
    if (!run->process) return;
    // Where an exit path is known, breakpoints and code protection are removed and the main
    // thread's EIP is moved there, so the program runs to its exit without stopping again.
    uint32_t exit_address = ExitAddress(s);
    bool redirected = false;
    if (exit_address) {
        if (s.code_protected) ProtectCode(run, false);
        s.code_protected = false;
        RemoveAllBreakpoints(&s.breakpoints, s.target);
        SuspendOthers(run, false);
        run->event_thread = run->main_thread;
        s.stepping = false;
        if (ReadContext(run)) {
            // The trap flag is cleared so that no single step follows the redirection.
            s.registers.eflags &= ~kTrapFlag;
            redirected = SetEip(&s, exit_address);
        }
    }
    // ResumeThread returns the count before the call, so the loop ends once it returns 1 or less;
    // with a count of 3 it takes three calls, and it gives up after 100.
    if (s.suspended_by_break) {
        s.suspended_by_break = false;
        for (int calls = 0; calls < 100 && ResumeThread(run->main_thread) > 1; ++calls) {
        }
    }
    if (!redirected) TerminateProcess(run->process, 0);
    // The debuggee only runs again once the event it is stopped at is continued.
    if (run->event_pending) ContinueDebugEvent(run->event_process_id, run->event_thread_id, DBG_CONTINUE);
    run->event_pending = false;
    // Two seconds for the exit; failing that the process is terminated and drained for two more.
    if (DrainToExit(run, 2000)) return;
    TerminateProcess(run->process, 0);
    DrainToExit(run, 2000);
}

DWORD WINAPI DebuggerThread(void* parameter) {
    Run* run = static_cast<Run*>(parameter);
    DebugSession& s = run->session;
    if (run->start.attach_process) {
        s.attach_mode = true;
        // Attaching makes the system raise the debuggee's events for this thread, which must be
        // the one that waits for them.
        if (!DebugActiveProcess(run->start.attach_process)) {
            ShowError("Impossible to attach to debuggee");
            ShowWindow(run->frame, SW_SHOW);
            PostStopDebugging(run);
            return 0;
        }
    } else {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_SHOWDEFAULT;
        // CreateProcessA may change its command line, so it gets a writable, terminated copy.
        std::vector<char> line(s.command_line.begin(), s.command_line.end());
        line.push_back(0);
        SetLastError(0);
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS, nullptr,
                            run->start.directory.empty() ? nullptr : run->start.directory.c_str(), &si, &run->created)) {
            char reason[101] = "";
            FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, reason,
                           sizeof reason - 1, nullptr);
            ShowError(FormatString("Impossible to start %s \n%s", s.command_line.c_str(), reason).c_str());
            PostStopDebugging(run);
            return 0;
        }
    }
    // event_running is set, so the loop starts by waiting for the debuggee's first events.
    s.active = true;
    SetEvent(run->event_running);
    HANDLE events[3] = {run->event_running, run->event_resume, run->event_kill};
    while (s.active) {
        // A profiling run under way takes its samples between events without waiting.
        DWORD which = run->profiling_started && !s.stopped && WaitForSingleObject(run->event_kill, 0) != WAIT_OBJECT_0
                          ? WAIT_OBJECT_0
                          : WaitForMultipleObjects(3, events, FALSE, INFINITE);
        // event_running stays set while the debuggee runs, so this wait returns at once on each
        // pass and WaitForDebugEvent's timeout paces the loop.
        if (which == WAIT_OBJECT_0) {
            ProcessOneEvent(run);
        } else if (which == WAIT_OBJECT_0 + 1) {
            s.stopped = false;
            SetEvent(run->event_running);
            if (run->start.profile) {
                run->profiling_started = true;
                run->wait_ms = kProfileWaitMs;
            }
            if (s.suspended_by_break) {
                s.suspended_by_break = false;
                int calls = 0;
                while (calls < 100 && ResumeThread(run->main_thread) > 1) ++calls;
                // The main thread could not be resumed within 100 calls, so the session stays
                // stopped.
                if (calls == 100) {
                    ShowError("Unable to restart the program");
                    Stop(run, run->continue_status);
                }
            } else if (run->event_pending) {
                Continue(run, run->continue_status);
                run->continue_status = DBG_CONTINUE;
            }
        } else {
            Kill(run);
            s.active = false;
        }
    }
    ResetEvent(run->event_running);
    s.active = false;
    return 0;
}

}  // namespace

bool StartDebugThread(const DebugStart& start, HWND frame) {
    // Only one run at a time.
    if (g_run) return false;
    auto* run = new Run;
    run->frame = frame;
    run->start = start;
    DebugSession& s = run->session;
    s.program = start.program;
    s.arguments = start.arguments;
    s.directory = start.directory;
    s.command_line = DebugCommandLine(start.program, start.arguments);
    // The target's callbacks all take run as their context.
    s.target = DebugTarget{run, ReadMemory, WriteCodeByte, WriteRegisters, ProtectCode, StackRegion};
    s.ui.context = run;
    s.ui.show_line = PostShowLine;
    s.ui.mark_breakpoint = PostMark;
    s.ui.refresh = PostRefresh;
    s.ui.report = ReportBox;
    s.ui.lock_log = LockLog;
    InitializeCriticalSection(&run->log_lock);
    InitializeCriticalSection(&run->dll_lock);
    // The running event is manual-reset, resume and kill auto-reset, as the loop's wait expects.
    run->event_running = CreateEventA(nullptr, TRUE, FALSE, "event_running");
    run->event_resume = CreateEventA(nullptr, FALSE, FALSE, "event_resume");
    run->event_kill = CreateEventA(nullptr, FALSE, FALSE, "event_kill");
    if (run->event_running && run->event_resume && run->event_kill) {
        g_run = run;
        DWORD id = 0;
        run->thread = CreateThread(nullptr, 0, DebuggerThread, run, 0, &id);
        if (run->thread) return true;
        ShowError(FormatString("Error %d in %s, line %d", static_cast<int>(GetLastError()), "dbgintf", __LINE__).c_str());
        g_run = nullptr;
    }
    // On any failure every handle, both locks and the record are released, and g_run stays null.
    for (HANDLE h : {run->event_running, run->event_resume, run->event_kill})
        if (h) CloseHandle(h);
    DeleteCriticalSection(&run->log_lock);
    DeleteCriticalSection(&run->dll_lock);
    delete run;
    ShowError("Impossible to start the debugger");
    return false;
}

bool DebugRunning() { return g_run != nullptr; }
DebugSession* Session() { return g_run ? &g_run->session : nullptr; }
// Stopped only while the session is also active.
bool DebuggeeStopped() { return g_run && g_run->session.stopped && g_run->session.active; }
CONTEXT StoppedContext() { return g_run ? g_run->context : CONTEXT{}; }
// Returns a copy, so the caller's list does not change with later thread events.
std::vector<DebugThread> DebugThreads() { return g_run ? g_run->threads : std::vector<DebugThread>(); }
DWORD DebugMainThreadId() { return g_run ? g_run->main_thread_id : 0; }
std::vector<DebugChild> DebugChildren() { return g_run ? g_run->children : std::vector<DebugChild>(); }

// After a Break the main thread is resumed directly from the calling thread; after a stop at an
// event, event_resume wakes the debugger thread to continue it.
void DebugGo() {
    if (!g_run) return;
    DebugSession& s = g_run->session;
    if (!s.stopped) {
        ShowStatus("Program is running", StatusColour::Red);
        return;
    }
    PrepareGo(&s);
    if (s.suspended_by_break) {
        s.suspended_by_break = false;
        for (int calls = 0; calls < 100 && ResumeThread(g_run->main_thread) > 1; ++calls) {
        }
        s.stopped = false;
        SetEvent(g_run->event_running);
        return;
    }
    SetEvent(g_run->event_resume);
}

// Called from the UI thread: only the main thread is suspended, and the stop is marked so that Go
// and Kill resume it.
bool DebugBreakIn(bool display) {
    if (!g_run || !g_run->main_thread) return false;
    DebugSession& s = g_run->session;
    if (SuspendThread(g_run->main_thread) == static_cast<DWORD>(-1)) {
        ShowError(FormatString("Unable to stop debuggee: error code %d\n", static_cast<int>(GetLastError())).c_str());
        return false;
    }
    ResetEvent(g_run->event_running);
    s.stopped = true;
    s.suspended_by_break = true;
    // ReadContext reads the suspended main thread's registers for display.
    g_run->event_thread = g_run->main_thread;
    ReadContext(g_run);
    if (display) LocateStop(g_run);
    return true;
}

void EndDebugSession() {
    // Guards against reentry while the wait below answers sent messages.
    static bool ending = false;
    if (!g_run || ending) return;
    ending = true;
    Run* run = g_run;
    // The thread has not ended yet: a running debuggee is stopped by Break first, then the thread
    // is told to kill it.
    if (WaitForSingleObject(run->thread, 0) == WAIT_TIMEOUT) {
        if (run->session.active && !run->session.stopped) DebugBreakIn(false);
        SetEvent(run->event_kill);
        // The thread may be sending to this window meanwhile: sent messages are answered.
        DWORD until = GetTickCount() + kThreadEndMs;
        while (static_cast<int>(until - GetTickCount()) > 0 &&
               MsgWaitForMultipleObjects(1, &run->thread, FALSE, until - GetTickCount(), QS_SENDMESSAGE) != WAIT_OBJECT_0) {
            MSG msg;
            // PeekMessage answers pending sent messages, so the debugger thread's SendMessageA
            // calls cannot block its ending.
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
    }
    // Cleared before freeing, so the accessors see no run even when the record is kept.
    g_run = nullptr;
    bool ended = WaitForSingleObject(run->thread, 0) == WAIT_OBJECT_0;
    if (ended) {
        if (run->start.profile) FinishProfile(run->session, run->start, run->profile_stops);
        FreeBreakpoints(&run->session.breakpoints);
        ReleaseDebugInfo(&run->session.image);
        for (HANDLE h : {run->exe_file, run->created.hProcess, run->created.hThread, run->thread, run->event_running,
                         run->event_resume, run->event_kill})
            if (h) CloseHandle(h);
        DeleteCriticalSection(&run->log_lock);
        DeleteCriticalSection(&run->dll_lock);
        delete run;  // a thread that did not end keeps its record
    }
    ending = false;
}

// Copies the log lines under the lock the debugger thread writes them under.
std::vector<std::string> DebugLogLines() {
    std::vector<std::string> lines;
    if (!g_run) return lines;
    EnterCriticalSection(&g_run->log_lock);
    lines.assign(g_run->session.log.lines.begin(), g_run->session.log.lines.end());
    LeaveCriticalSection(&g_run->log_lock);
    return lines;
}

// Only while stopped. Each thread is tried even after one fails, since the call comes before the
// &&; if any fails, or there are no threads, every thread's debug registers are cleared and no
// breakpoint is recorded.
bool ArmDataBreakpoint(const DataBreakpoint& breakpoint) {
    if (!g_run || !DebuggeeStopped()) return false;
    bool honoured = !g_run->threads.empty();
    for (const ThreadRecord& t : g_run->threads) honoured = SetDebugRegisters(t.handle, breakpoint.slots) && honoured;
    g_run->data_breakpoint = honoured ? breakpoint : DataBreakpoint{};
    if (!honoured)
        for (const ThreadRecord& t : g_run->threads) SetDebugRegisters(t.handle, {});
    return honoured;
}

const DataBreakpoint& ArmedDataBreakpoint() {
    // A static empty breakpoint answers when no run exists.
    static const DataBreakpoint none;
    return g_run ? g_run->data_breakpoint : none;
}
