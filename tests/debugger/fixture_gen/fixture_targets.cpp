// Small programs for the debugger to run: a loop that never ends, faults with and without
// a handler of the program's own, debug strings, a second thread, a program without any
// exit path, a callback from the system, recursion, a child process, registers saved for
// a debugger that attaches. Each is one module, "<name>.c", with its source beside it.
#include "tests/debugger/fixture_gen/fixture_builder.h"
#include "tests/debugger/fixture_gen/fixture_programs.h"

namespace {

constexpr uint32_t kContextEip = 0xB8;  // CONTEXT.Eip
constexpr uint32_t kContextSize = 204;  // an i386 CONTEXT without its extended registers

struct Target {
    FixtureImage image;
    FixtureBuilder b{&image};

    explicit Target(const std::string& name) {
        image.file_name = name + ".exe";
        b.BeginModule(name + ".c", name + ".c");
    }
    // The entry: main's result goes to ExitProcess (or, without it, the entry returns).
    void Startup(bool exit_process = true) {
        image.entry = b.Here();
        b.Label("_mainCRTStartup");
        b.Call("_main");
        if (exit_process) {
            b.Bytes({0x50});
            b.Call("_ExitProcess@4");
        }
        b.Bytes({0xC3});
    }
    // The file's comment, its one global (0 at first) and the head of main.
    void MainHead(const std::string& comment, const std::string& global) {
        b.Source(comment);
        b.AddData({"_" + global, S_GDATA32, T_INT4}, {0});
        b.Source("int " + global + ";");
        b.Source("");
        b.Source("int main(void)");
        b.BeginFunction("_main");
    }
    void Kernel(const char* function, const std::string& symbol) { b.ImportStub("kernel32.dll", function, symbol); }
    // The entry and ExitProcess after the program's code; what the program returns.
    FixtureImage Done(int exit_code) {
        Startup();
        Kernel("ExitProcess", "_ExitProcess@4");
        return Close(exit_code);
    }
    FixtureImage Close(int exit_code) {
        b.EndModule();
        image.exit_code = exit_code;
        return std::move(image);
    }
};

// Loads a global into EAX, or stores EAX into it.
void IncGlobal(FixtureBuilder& b, uint32_t offset) { b.IncData(offset); }

FixtureImage Loop(const std::string& name, bool exit_process) {
    Target t(name);
    FixtureBuilder& b = t.b;
    t.MainHead("/* counts for ever, until the debugger stops it */", "counter");
    b.Local("i", -4, T_INT4);
    b.Code("{");
    b.Prologue(4);
    b.Source("    int i;");
    uint32_t top = b.Here();
    b.Code("    for (;;) {");
    b.Bytes({0x90});
    b.Code("        counter++;");
    IncGlobal(b, 0);
    b.Code("        i = counter;");
    b.LoadEaxData(0);
    b.StoreEbp(EAX, -4);
    b.Code("    }");
    b.Bytes({0xEB, uint8_t(top - (b.Here() + 2))});
    b.CloseFunction();
    if (exit_process) return t.Done(0);
    t.Startup(false);
    return t.Close(0);
}

// A write through a null pointer, inside a handler of the program's own (caught) or not.
FixtureImage AccessViolation(bool caught) {
    Target t(caught ? "avcaught" : "avfatal");
    FixtureBuilder& b = t.b;
    t.MainHead(caught ? "/* a fault that the program handles itself */" : "/* a fault that nobody handles */", "caught");
    b.Code("{");
    b.Prologue(0);
    if (caught) {
        b.Code("    __try {");
        b.PushCode("_handler");
        b.Bytes({0x64, 0xFF, 0x35, 0, 0, 0, 0});  // push dword fs:[0]
        b.Bytes({0x64, 0x89, 0x25, 0, 0, 0, 0});  // mov fs:[0], esp
    }
    b.Code(caught ? "        *(int *)0 = 1;" : "    *(int *)0 = 1;");
    b.Bytes({0xC7, 0x05, 0, 0, 0, 0, 1, 0, 0, 0});
    if (caught) {
        b.Code("    } __except (1) {");
        b.Label("_recovery");
        b.Code("        caught = 1;");
        IncGlobal(b, 0);
        b.Code("    }");
        b.Bytes({0x64, 0x8F, 0x05, 0, 0, 0, 0});  // pop dword fs:[0]
        b.DropArgs(4);
    }
    b.Code("    return caught;");
    b.LoadEaxData(0);
    b.CloseFunction();
    if (caught) {  // the handler (compiler-made, without lines): on at the recovery
        b.Label("_handler");
        b.Bytes({0x8B, 0x44, 0x24, 0x0C});  // mov eax,[esp+12]: the context
        b.Bytes({0xC7, 0x80, kContextEip, 0, 0, 0});
        b.Fix(FixupKind::CodeAddress, 0, "_recovery");
        b.Bytes({0x31, 0xC0, 0xC3});  // ExceptionContinueExecution
    }
    return t.Done(caught ? 1 : 0);  // uncaught, the system ends it
}

FixtureImage DivideByZero() {
    Target t("divzero");
    FixtureBuilder& b = t.b;
    t.MainHead("/* a division by zero */", "zero");
    b.Local("x", -4, T_INT4);
    b.Code("{");
    b.Prologue(4);
    b.Source("    int x;");
    b.Code("    x = 1 / zero;");
    b.LoadEaxData(0);
    b.Bytes({0x89, 0xC1, 0xB8, 1, 0, 0, 0, 0x99, 0xF7, 0xF9});  // mov ecx,eax; mov eax,1; cdq; idiv ecx
    b.StoreEbp(EAX, -4);
    b.Code("    return x;");
    b.LoadEbp(EAX, -4);
    b.CloseFunction();
    return t.Done(0);
}

FixtureImage DebugOutput() {
    Target t("output");
    FixtureBuilder& b = t.b;
    b.Source("/* talks to the debugger */");
    uint32_t loader = b.AddString("LDR: a note for the log only");
    uint32_t shown = b.AddString("hello from the program");
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Code("{");
    b.Prologue(0);
    b.Code("    OutputDebugString(\"LDR: a note for the log only\");");
    b.PushData(loader);
    b.Call("_OutputDebugStringA@4");
    b.Code("    OutputDebugString(\"hello from the program\");");
    b.PushData(shown);
    b.Call("_OutputDebugStringA@4");
    b.Code("    return 3;");
    b.Bytes({0xB8, 3, 0, 0, 0});
    b.CloseFunction();
    t.Kernel("OutputDebugStringA", "_OutputDebugStringA@4");
    return t.Done(3);
}

FixtureImage Threads() {
    Target t("threads");
    FixtureBuilder& b = t.b;
    b.Source("/* a second thread does the work */");
    b.AddData({"_shared", S_GDATA32, T_INT4}, {0});
    b.Source("int shared;");
    b.Source("");
    b.Source("DWORD WINAPI worker(void *p)");
    b.BeginFunction("_worker@4");
    b.Local("p", 8, T_32PRCHAR);
    b.Code("{");
    b.Prologue(0);
    b.Code("    shared = 42;");
    b.Bytes({0xC7, 0x05});
    b.Fix(FixupKind::Data, 0);
    b.U32(42);
    b.Code("    return 0;");
    b.Bytes({0x31, 0xC0});
    b.Code("}");
    b.function->debug_end = b.Here() - b.function->start;
    b.Bytes({0x89, 0xEC, 0x5D, 0xC2, 4, 0});  // ret 4
    b.EndFunction();
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Local("thread", -4, T_ULONG);
    b.Local("id", -8, T_ULONG);
    b.Code("{");
    b.Prologue(8);
    b.Source("    HANDLE thread;");
    b.Source("    DWORD id;");
    b.Code("    thread = CreateThread(0, 0, worker, 0, 0, &id);");
    b.Bytes({0x8D, 0x45, 0xF8, 0x50});  // lea eax,[ebp-8]; push eax
    b.PushImm(0);
    b.PushImm(0);
    b.PushCode("_worker@4");
    b.PushImm(0);
    b.PushImm(0);
    b.Call("_CreateThread@24");
    b.StoreEbp(EAX, -4);
    b.Code("    WaitForSingleObject(thread, INFINITE);");
    b.PushImm(0xFF);
    b.PushEbp(-4);
    b.Call("_WaitForSingleObject@8");
    b.Code("    return shared;");
    b.LoadEaxData(0);
    b.CloseFunction();
    t.Kernel("CreateThread", "_CreateThread@24");
    t.Kernel("WaitForSingleObject", "_WaitForSingleObject@8");
    return t.Done(42);
}

// The system calls the program back: CallWindowProc calls window_proc once.
FixtureImage Callback() {
    Target t("callback");
    FixtureBuilder& b = t.b;
    b.Source("/* the system calls the program back */");
    b.Source("");
    b.Source("LRESULT WINAPI window_proc(HWND w, UINT m, WPARAM wp, LPARAM lp)");
    b.BeginFunction("_window_proc@16");
    b.Code("{");
    b.Prologue(0);
    b.Code("    return 7;");
    b.Bytes({0xB8, 7, 0, 0, 0});
    b.Code("}");
    b.function->debug_end = b.Here() - b.function->start;
    b.Bytes({0x89, 0xEC, 0x5D, 0xC2, 16, 0});  // ret 16
    b.EndFunction();
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Local("result", -4, T_INT4);
    b.Code("{");
    b.Prologue(4);
    b.Source("    int result;");
    b.Code("    result = CallWindowProc(window_proc, 0, 0, 0, 0);");
    for (int i = 0; i < 4; ++i) b.PushImm(0);
    b.PushCode("_window_proc@16");
    b.Call("_CallWindowProcA@20");
    b.StoreEbp(EAX, -4);
    b.Code("    return result;");
    b.LoadEbp(EAX, -4);
    b.CloseFunction();
    b.ImportStub("user32.dll", "CallWindowProcA", "_CallWindowProcA@20");
    return t.Done(7);
}


// A function that calls itself: the same code runs in several frames at once.
FixtureImage Recursion() {
    Target t("recurse");
    FixtureBuilder& b = t.b;
    b.Source("/* a function that calls itself */");
    b.AddData({"_depth", S_GDATA32, T_INT4}, {0});
    b.Source("int depth;");
    b.Source("");
    b.Source("int factorial(int n)");
    b.BeginFunction("_factorial");
    b.Local("n", 8, T_INT4);
    b.Code("{");
    b.Prologue(0);
    b.Code("    depth++;");
    IncGlobal(b, 0);
    b.Code("    if (n <= 1)");
    b.Bytes({0x83, 0x7D, 8, 1, 0x7F, 7});  // cmp dword [ebp+8],1; jg over the return
    b.Code("        return 1;");
    b.Bytes({0xB8, 1, 0, 0, 0, 0xEB, 0});  // mov eax,1; jmp to the end
    uint32_t jump = b.Here();
    b.Code("    return n * factorial(n - 1);");
    b.LoadEbp(EAX, 8);
    b.Bytes({0x48, 0x50});  // dec eax; push eax
    b.Call("_factorial");
    b.DropArgs(4);
    b.Bytes({0x0F, 0xAF, 0x45, 8});  // imul eax,[ebp+8]
    b.image->text[jump - 1] = uint8_t(b.Here() - jump);
    b.CloseFunction();
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Code("{");
    b.Prologue(0);
    b.Code("    return factorial(4);");
    b.PushImm(4);
    b.Call("_factorial");
    b.DropArgs(4);
    b.CloseFunction();
    return t.Done(24);
}

// Starts another program (avcaught.exe, which returns 1) once "morla_fixture_spawn" is
// set or five seconds have passed, and returns what it returned plus 10.
FixtureImage Spawn() {
    Target t("spawn");
    FixtureBuilder& b = t.b;
    b.Source("/* starts another program and waits for it */");
    uint32_t child = b.AddString("avcaught.exe");
    b.Source("char child[] = \"avcaught.exe\";");
    uint32_t event = b.AddString("morla_fixture_spawn");
    uint32_t code = static_cast<uint32_t>(b.image->data.size());
    b.AddData({"_code", S_GDATA32, T_ULONG}, {0});
    b.Source("DWORD code;");
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Code("{");
    b.Prologue(84);
    b.Source("    STARTUPINFO si;");
    b.Source("    PROCESS_INFORMATION pi;");
    b.Code("    WaitForSingleObject(CreateEvent(0, TRUE, FALSE, \"morla_fixture_spawn\"), 5000);");
    b.PushData(event);
    b.PushImm(0);
    b.PushImm(1);
    b.PushImm(0);
    b.Call("_CreateEventA@16");
    b.Bytes({0x68, 0x88, 0x13, 0, 0, 0x50});  // push 5000; push eax
    b.Call("_WaitForSingleObject@8");
    b.Code("    memset(&si, 0, sizeof si);");
    b.Bytes({0x8D, 0x7D, 0xBC, 0x31, 0xC0, 0xB9, 17, 0, 0, 0, 0xF3, 0xAB});  // lea edi,[ebp-68]; xor eax,eax; mov ecx,17; rep stosd
    b.Code("    si.cb = sizeof si;");
    b.StoreImm(-68, 68);
    b.Code("    CreateProcess(0, child, 0, 0, FALSE, 0, 0, 0, &si, &pi);");
    b.Bytes({0x8D, 0x45, 0xAC, 0x50});  // lea eax,[ebp-84]; push eax
    b.Bytes({0x8D, 0x45, 0xBC, 0x50});  // lea eax,[ebp-68]; push eax
    for (int i = 0; i < 6; ++i) b.PushImm(0);
    b.PushData(child);
    b.PushImm(0);
    b.Call("_CreateProcessA@40");
    b.Code("    WaitForSingleObject(pi.hProcess, INFINITE);");
    b.PushImm(0xFF);
    b.PushEbp(-84);
    b.Call("_WaitForSingleObject@8");
    b.Code("    GetExitCodeProcess(pi.hProcess, &code);");
    b.PushData(code);
    b.PushEbp(-84);
    b.Call("_GetExitCodeProcess@8");
    b.Code("    return code + 10;");
    b.LoadEaxData(code);
    b.Bytes({0x83, 0xC0, 10});  // add eax,10
    b.CloseFunction();
    t.Kernel("CreateEventA", "_CreateEventA@16");
    t.Kernel("WaitForSingleObject", "_WaitForSingleObject@8");
    t.Kernel("CreateProcessA", "_CreateProcessA@40");
    t.Kernel("GetExitCodeProcess", "_GetExitCodeProcess@8");
    return t.Done(11);
}

// Keeps its registers where a debugger that attaches finds them (__CurrentContext) and
// waits for ever; put back, they let it go on to return 2 (the passes it made).
FixtureImage SavedContext() {
    Target t("jit");
    FixtureBuilder& b = t.b;
    b.Source("/* waits for a debugger to put its saved registers back */");
    b.AddData({"_passes", S_GDATA32, T_INT4}, {0});
    b.Source("int passes;");
    uint32_t saved = static_cast<uint32_t>(b.image->data.size());
    b.image->data.resize(saved + kContextSize);
    b.Source("CONTEXT saved;");
    uint32_t current = static_cast<uint32_t>(b.image->data.size());
    b.AddData({"__CurrentContext", S_GDATA32, T_ULONG}, {0});
    b.Source("CONTEXT *_CurrentContext;");
    b.Source("");
    // Some systems' RtlCaptureContext keep the registers of its caller's return (those of
    // main here), others those of its own return (in this function, which returns to main).
    b.Source("void save_context(void)");
    b.BeginFunction("_save_context");
    b.Code("{");
    b.Prologue(0);
    b.Code("    RtlCaptureContext(&saved);");
    b.PushData(saved);
    b.Call("_RtlCaptureContext@4");
    b.CloseFunction();
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Code("{");
    b.Prologue(0);
    b.Code("    _CurrentContext = &saved;");
    b.Bytes({0xC7, 0x05});
    b.Fix(FixupKind::Data, current);
    b.Fix(FixupKind::Data, saved);
    b.Code("    save_context();");
    b.Call("_save_context");
    b.Code("    passes++;");
    IncGlobal(b, 0);
    b.Code("    while (passes == 1)");
    uint32_t wait = b.Here();
    b.Bytes({0x83, 0x3D});  // cmp dword [passes],1
    b.Fix(FixupKind::Data, 0);
    b.Bytes({1, 0x74, uint8_t(wait - (b.Here() + 3))});  // je back
    b.Source("        ;");
    b.Code("    return passes;");
    b.LoadEaxData(0);
    b.CloseFunction();
    b.ImportStub("ntdll.dll", "RtlCaptureContext", "_RtlCaptureContext@4");
    return t.Done(0);  // it never ends by itself
}

// A known hot loop for the profiler: main only calls the function (its name longer than
// a report column) that spends the program's time.
FixtureImage HotLoop() {
    constexpr uint32_t kTurns = 150000000;
    Target t("hotloop");
    FixtureBuilder& b = t.b;
    b.Source("/* spends its time in one function */");
    b.AddData({"_turns", S_GDATA32, T_INT4}, {0});
    b.Source("int turns;");
    b.Source("");
    b.Source("void spin_through_a_long_loop_many_times(void)");
    b.BeginFunction("_spin_through_a_long_loop_many_times");
    b.Code("{");
    b.Prologue(0);
    b.Code("    int n = " + std::to_string(kTurns) + ";");
    b.Bytes({0xB9});  // mov ecx,n
    b.U32(kTurns);
    uint32_t top = b.Here();
    b.Code("    do turns++; while (--n);");
    IncGlobal(b, 0);
    b.Bytes({0x49, 0x75, uint8_t(top - (b.Here() + 2))});  // dec ecx; jnz top
    b.CloseFunction();
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Code("{");
    b.Prologue(0);
    b.Code("    spin_through_a_long_loop_many_times();");
    b.Call("_spin_through_a_long_loop_many_times");
    b.Code("    return 0;");
    b.Bytes({0x31, 0xC0});
    b.CloseFunction();
    return t.Done(0);
}

}  // namespace

std::vector<FixtureImage> DebugTargets() {
    return {Loop("loop", true), Loop("noexit", false), AccessViolation(true), AccessViolation(false), DivideByZero(),
            DebugOutput(), Threads(), Callback(), Recursion(), Spawn(), SavedContext(), HotLoop()};
}
