// The engine's decisions over the fixture program mapped into a fake debuggee: breakpoints
// planted and restored, steps deciding between single steps and temporary breakpoints,
// the log, the event texts.
#include <gtest/gtest.h>

#include <cstring>

#include "config/value_formats.h"
#include "debugger/debug_events.h"
#include "debugger/debug_session.h"
#include "debugger/instruction.h"
#include "tests/debugger/dbginfo_fixture.h"
#include "tests/support/recorded_reports.h"

namespace {

// The fixture mapped at its base, a stack, and the registers of its one thread.
struct FakeDebuggee {
    // Exercises the debugging engine against an in-memory debuggee: FakeDebuggee maps the fixture
    // program's image and a small stack, and hands the engine a DebugTarget made of plain
    // callbacks. Engine wires a DebugSession to that target and to UI callbacks that only record
    // what would be shown. Each test puts the session into a stopped state, often with StopAt, and
    // calls one engine entry point such as ToggleBreakpoint, BeginStep, OnSingleStep or
    // OnBreakpoint. It then fakes the debuggee's next event by setting eip, esp, ebp or eax by
    // hand and calls the matching handler. Results are read from the mapped image bytes, the trap
    // flag, the breakpoint table, the recorded lines and marks, and the session log; file is
    // written from fixture and mapped is built from both, so these fields must keep this
    // declaration order.
    FixtureImage fixture = FixtureProgram();
    std::vector<uint8_t> file = WritePeImage(&fixture);
    MappedImage mapped{fixture, file};
    // At checks the image before the stack, so an address lying in both ranges would resolve to
    // the image.
    uint32_t stack_base = 0x00200000;
    std::vector<uint8_t> stack = std::vector<uint8_t>(0x1000);
    // Counted by set_registers, which ignores the registers passed in; the tests read and write
    // s.registers directly.
    int register_writes = 0;
    // The last value passed to protect_code, read by the library-code stepping test.
    bool protected_code = false;

    // Returns a pointer to size bytes of debuggee memory, or nullptr when any of them falls
    // outside both the image and the stack. The sum is widened to 64 bits so a large size cannot
    // wrap and pass the check; for example, stack_base + 0xFFF passes with size 1 and fails with
    // size 2.
    uint8_t* At(uint32_t address, uint32_t size) {
        if (address >= mapped.base && address - mapped.base + uint64_t(size) <= mapped.memory.size())
            return mapped.memory.data() + (address - mapped.base);
        if (address >= stack_base && address - stack_base + uint64_t(size) <= stack.size()) return stack.data() + (address - stack_base);
        return nullptr;
    }
    DebugTarget Target() {
        DebugTarget t;
        t.context = this;
        // Each callback is a captureless lambda that reaches the debuggee back through context, so
        // this FakeDebuggee must stay at the same address while the returned target is used. A
        // read copies all n bytes or nothing, and reports which.
        t.read = [](void* c, uint32_t a, void* out, uint32_t n) {
            uint8_t* p = static_cast<FakeDebuggee*>(c)->At(a, n);
            if (p) memcpy(out, p, n);
            return p != nullptr;
        };
        // A write to an unmapped address is refused by returning false rather than being dropped
        // silently.
        t.write_byte = [](void* c, uint32_t a, uint8_t b) {
            uint8_t* p = static_cast<FakeDebuggee*>(c)->At(a, 1);
            if (p) *p = b;
            return p != nullptr;
        };
        t.set_registers = [](void* c, const Registers&) {
            ++static_cast<FakeDebuggee*>(c)->register_writes;
            return true;
        };
        t.protect_code = [](void* c, bool on) {
            static_cast<FakeDebuggee*>(c)->protected_code = on;
            return true;
        };
        return t;
    }
    // Dereferences without a null check, so callers pass only addresses known to lie in the image
    // or the stack.
    uint8_t Byte(uint32_t address) { return *At(address, 1); }
};

// What the UI callbacks were told: the last module and line shown and, in order, every breakpoint
// mark with its line and whether it was set or cleared.
struct Shown {
    int module = 0, line = 0;
    std::vector<std::pair<int, bool>> marks;
};

struct Engine {
    FakeDebuggee debuggee;
    DebugSession s;
    Shown shown;
    RecordedReports reports;

    // Loads the debug information from the same bytes the debuggee maps, so addresses found
    // through s.image point at the bytes that the target reads and writes.
    Engine() {
        EXPECT_TRUE(LoadExecutable(&s.image, debuggee.file.data(), uint32_t(debuggee.file.size()), debuggee.fixture.base,
                                   "fixture.exe", false));
        s.target = debuggee.Target();
        s.ui.context = &shown;
        s.ui.show_line = [](void* c, int module, int line) {
            static_cast<Shown*>(c)->module = module;
            static_cast<Shown*>(c)->line = line;
        };
        s.ui.mark_breakpoint = [](void* c, int, int line, bool on) { static_cast<Shown*>(c)->marks.push_back({line, on}); };
        // Puts esp in the middle of the 0x1000-byte stack, so pushes below it and frame reads
        // above it both stay inside what At maps.
        s.registers.esp = debuggee.stack_base + 0x800;
        // Every test begins from a stopped session, the state in which the step and breakpoint
        // calls are made.
        s.stopped = true;
        s.breakpoint_phase = 2;
    }
    ~Engine() { ReleaseDebugInfo(&s.image); }

    const FixtureModule& Main() const { return debuggee.fixture.modules[0]; }
    // The line of main.c whose text starts (after blanks) with `text`.
    uint16_t LineOf(const char* text) const {
        // Returns the 1-based number of the first line whose text, after leading spaces, starts
        // with text. Empty or all-space lines are skipped because find_first_not_of gives npos.
        // With no match it records a non-fatal failure and returns 0.
        const std::vector<std::string>& source = Main().source;
        for (size_t i = 0; i < source.size(); ++i)
            if (source[i].find_first_not_of(' ') != std::string::npos && source[i].compare(source[i].find_first_not_of(' '), strlen(text), text) == 0)
                return uint16_t(i + 1);
        ADD_FAILURE() << text;
        return 0;
    }
    // Maps a line to its code address through the first line-table entry of main.c with that
    // number, or returns 0 when the line has no code.
    uint32_t AddressOf(uint16_t line) const {
        for (const FixtureLine& l : Main().lines)
            if (l.line == line) return debuggee.fixture.CodeAddress(l.offset);
        return 0;
    }
    // Stopped at the start of a line of main.c, main's context current.
    void StopAt(uint16_t line) {
        // ASSERT_TRUE here returns only from StopAt, so a failed context switch is reported while
        // the calling test still runs on.
        s.registers.eip = AddressOf(line);
        ASSERT_TRUE(SetFunctionContext(&s, 1, s.registers.eip));
        s.current_line = line;
    }
};

TEST(DebugLog, SplitsLinesAndDropsTheOldestHundredPastThreeHundred) {
    DebugLog log;
    AddToLog(&log, "one\ntwo");
    EXPECT_EQ(log.lines, (std::deque<std::string>{"one", "two"}));
    for (int i = 2; i < 301; ++i) AddToLog(&log, "line " + std::to_string(i));
    EXPECT_EQ(log.lines.size(), 301u);
    AddToLog(&log, "last");
    EXPECT_EQ(log.lines.size(), 202u);
    EXPECT_EQ(log.lines.front(), "line 100");
    EXPECT_EQ(log.lines.back(), "last");
}

TEST(DebugEvents, TextsOfEventsAndExceptions) {
    // ExceptionName gives a readable text for codes it knows and "Unknown (code N)" in decimal
    // otherwise, while KnownExceptionName gives just "unknown" for the same unknown code.
    EXPECT_EQ(ExceptionName(0xC0000005), "Access Violation");
    EXPECT_EQ(ExceptionName(0xC0000094), "Divide By Zero");
    EXPECT_EQ(ExceptionName(0xC000001D), "Illegal instruction");
    EXPECT_EQ(ExceptionName(17), "Unknown (code 17)");
    EXPECT_STREQ(KnownExceptionName(17), "unknown");
    // The false argument selects the second-chance wording; the address is printed as lowercase
    // hex with a 0x prefix.
    EXPECT_EQ(ExceptionLogLine(0xC0000094, 0x401020, false), "Exception: Divide By Zero at address 0x401020 - Second Chance");
    EXPECT_EQ(ThreadExitLogLine(0x2a, 3), "Thread 0x2a finished with code 3");
    // An empty DLL name still leaves the blank after the colon, giving two blanks before the
    // fallback text, and a symbol count of 0 leaves out the second line.
    EXPECT_EQ(DllLoadLogLine("", 0x30000000, 0), "Load DLL:  impossible to get dll name Base 0x30000000");
    EXPECT_EQ(DllLoadLogLine("a.dll", 0x10, 2), "Load DLL: a.dll Base 0x10\n + Loaded symbols for dll: 2 modules");
    EXPECT_EQ(DebugStringLogLine("hi"), "Output Debug String: \n + \"hi\"");
    // Event numbers are shown in lowercase hex, so 12 appears as 0xc.
    EXPECT_EQ(UnknownEventLogLine(12), "Debug Event:Unknown [0xc]");
}

TEST(DebugEvents, DebugStringsAreNarrowedAndTrimmed) {
    // Two-byte characters with zero high bytes are narrowed, and the trailing newline and zero
    // terminator are trimmed.
    const uint8_t wide[] = {'L', 0, 'D', 0, 'R', 0, ':', 0, 'x', 0, '\n', 0, 0, 0};
    EXPECT_EQ(CleanDebugString(wide, sizeof wide), "LDR:x");
    const uint8_t narrow[] = "hello\r\n\0\0";
    // The literal's own terminator adds a third zero byte; the CR, the LF and all the zeros at the
    // end are trimmed.
    EXPECT_EQ(CleanDebugString(narrow, sizeof narrow), "hello");
    const uint8_t one[] = {'a', 0};
    // Only one byte is passed, so the buffer is read as narrow text even though the array holds a
    // zero after it.
    EXPECT_EQ(CleanDebugString(one, 1), "a");
    // A loader message with this LDR: prefix is kept from the user, while other strings are shown.
    EXPECT_FALSE(ShownToUser("LDR: loaded"));
    EXPECT_TRUE(ShownToUser("hello"));
}

TEST(Instructions, CallLikeInstructionsAndTheirLengths) {
    FakeDebuggee debuggee;
    DebugTarget memory = debuggee.Target();
    Registers r;
    r.eip = 0x401000;
    r.eax = 0x401234;
    r.ebp = debuggee.stack_base + 0x100;
    // The target value planted in the two stack slots that the memory-indirect rows read through.
    uint32_t pointer = 0x00405678;
    // One copy sits at ebp + 8 and one at stack_base + 0x40, both inside the fake stack. The
    // eax-indexed row reads outside the image and the stack, so At fails and that target stays
    // unknown.
    memcpy(debuggee.At(r.ebp + 8, 4), &pointer, 4);
    memcpy(debuggee.At(debuggee.stack_base + 0x40, 4), &pointer, 4);
    // Each row gives the instruction bytes and the kind, length, target-known flag and target that
    // AnalyseInstruction must report; the target is compared only when it is known.
    struct Case {
        std::vector<uint8_t> code;
        InstructionKind kind;
        uint32_t length;
        bool known;
        uint32_t target;
    } cases[] = {
        {{0xE8, 0x10, 0, 0, 0}, InstructionKind::CallLike, 5, true, 0x401015},
        {{0x66, 0xE8, 0x10, 0}, InstructionKind::CallLike, 4, false, 0},
        {{0xFF, 0xD0}, InstructionKind::CallLike, 2, true, 0x401234},                 // call eax
        {{0xFF, 0x55, 0x08}, InstructionKind::CallLike, 3, true, pointer},            // call [ebp+8]
        {{0xFF, 0x15, 0x40, 0, 0x20, 0}, InstructionKind::CallLike, 6, true, pointer},  // call [abs]
        {{0xFF, 0x14, 0x85, 0, 0, 0, 0}, InstructionKind::CallLike, 7, false, 0},     // call [eax*4]: read fails
        {{0x9A, 1, 2, 3, 4, 5, 6}, InstructionKind::CallLike, 7, false, 0},
        {{0xCD, 0x2E}, InstructionKind::CallLike, 2, false, 0},
        {{0xE2, 0xFE}, InstructionKind::CallLike, 2, false, 0},
        {{0xF3, 0xA4}, InstructionKind::CallLike, 2, false, 0},
        {{0x2E, 0xF3, 0xAB}, InstructionKind::CallLike, 3, false, 0},
        {{0xA4}, InstructionKind::Other, 0, false, 0},
        {{0xFF, 0x45, 0xFC}, InstructionKind::Other, 0, false, 0},                   // inc [ebp-4]
        {{0x8B, 0x45, 0x08}, InstructionKind::Other, 0, false, 0},
        {{0xCC}, InstructionKind::Breakpoint, 1, false, 0},
    };
    for (const Case& c : cases) {
        // Only the first element is 0x90 and the rest are zero, and memcpy then overwrites the
        // leading bytes. So every byte past the row's own bytes is zero in the
        // kInstructionWindow-byte window.
        uint8_t code[kInstructionWindow] = {0x90};
        memcpy(code, c.code.data(), c.code.size());
        InstructionFacts f = AnalyseInstruction(code, r, memory);
        // Tags any failure below with the bytes of the row under test.
        SCOPED_TRACE(testing::PrintToString(c.code));
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.length, c.length);
        EXPECT_EQ(f.target_known, c.known);
        if (c.known) {
            EXPECT_EQ(f.target, c.target);
        }
    }
}

TEST(Breakpoints, RecordsAtOneAddressShareTheOriginalByte) {
    FakeDebuggee debuggee;
    DebugTarget target = debuggee.Target();
    BreakpointTable table;
    // The first function's first byte, so the address lies in the mapped image and holds code.
    uint32_t address = debuggee.fixture.CodeAddress(debuggee.fixture.modules[0].functions[0].start);
    uint8_t original = debuggee.Byte(address);
    Breakpoint* user = PlantBreakpoint(&table, target, address, 5, 1, kBpLine);
    // A second record at the same address is planted over the int3 that the first one wrote, yet
    // must still save the original byte.
    Breakpoint* step = PlantBreakpoint(&table, target, address, 5, 1, kBpStepTarget);
    ASSERT_TRUE(user && step);
    EXPECT_EQ(step->saved, original);
    EXPECT_EQ(debuggee.Byte(address), kInt3);
    // Removing one of two records keeps the int3. Only removing the last record at the address
    // writes the saved byte back, after which the table is empty.
    RemoveBreakpoint(&table, target, user);
    EXPECT_EQ(debuggee.Byte(address), kInt3) << "the other record still stands there";
    RemoveBreakpoint(&table, target, step);
    EXPECT_EQ(debuggee.Byte(address), original);
    EXPECT_EQ(table.head, nullptr);
}

TEST(Breakpoints, AnInt3OfTheProgramIsNeverOverwritten) {
    FakeDebuggee debuggee;
    DebugTarget target = debuggee.Target();
    BreakpointTable table;
    // An address inside the mapped image where the test itself writes an int3, as if the program
    // carried one.
    uint32_t address = 0x401000 + 10;
    *debuggee.At(address, 1) = kInt3;
    Breakpoint* b = PlantBreakpoint(&table, target, address, 0, 0, kBpLine);
    ASSERT_NE(b, nullptr);
    // The saved byte is the program's own int3, so removing the record leaves it in place.
    RemoveBreakpoint(&table, target, b);
    EXPECT_EQ(debuggee.Byte(address), kInt3);
    RecordedReports reports;
    // Address 0x10 lies outside the image and the stack, so planting there returns nullptr and
    // exactly one error is reported to the recorder made after the successful plant.
    EXPECT_EQ(PlantBreakpoint(&table, target, 0x10, 0, 0, kBpLine), nullptr);
    EXPECT_EQ(reports.errors.size(), 1u);
}

TEST(Breakpoints, ToggleMovesACommentLineToCodeAndTwiceRestoresTheByte) {
    Engine e;
    uint16_t comment = e.LineOf("int sum_table");
    uint16_t next_code = 0;
    // Finds the smallest line with code at or after the comment line, which is the line a
    // breakpoint set on the comment moves to.
    for (const FixtureLine& l : e.Main().lines)
        if (l.line >= comment && (!next_code || l.line < next_code)) next_code = l.line;
    uint32_t address = e.AddressOf(next_code);
    uint8_t original = e.debuggee.Byte(address);
    // A path with another directory and other letter case still names main.c, and the call returns
    // the line the breakpoint actually landed on.
    EXPECT_EQ(ToggleBreakpoint(&e.s, "c:\\work\\MAIN.C", comment, ToggleMode::Toggle), next_code);
    EXPECT_EQ(e.debuggee.Byte(address), kInt3);
    // Toggling the same comment line again removes the moved breakpoint, returns 0 and restores
    // the byte.
    EXPECT_EQ(ToggleBreakpoint(&e.s, "main.c", comment, ToggleMode::Toggle), 0u);
    EXPECT_EQ(e.debuggee.Byte(address), original);
    EXPECT_EQ(e.shown.marks, (std::vector<std::pair<int, bool>>{{next_code, true}, {next_code, false}}));
    // An unknown file returns 0 without an error, while a line past all code in main.c reports
    // one, as the exact error list shows.
    EXPECT_EQ(ToggleBreakpoint(&e.s, "other.c", comment, ToggleMode::Toggle), 0u);
    EXPECT_EQ(ToggleBreakpoint(&e.s, "main.c", 9999, ToggleMode::Toggle), 0u);
    EXPECT_EQ(e.reports.errors, std::vector<std::string>{"No code at line 9999"});
}

TEST(Breakpoints, ReplantingKeepsAnExistingBreakpoint) {
    Engine e;
    uint16_t line = e.LineOf("result = add(2, 3);");
    // Replant on a line that already has a breakpoint returns the line again instead of removing
    // it, and leaves a single record at the address.
    EXPECT_EQ(ToggleBreakpoint(&e.s, "main.c", line, ToggleMode::Replant), line);
    EXPECT_EQ(ToggleBreakpoint(&e.s, "main.c", line, ToggleMode::Replant), line);
    EXPECT_EQ(CountBreakpointsAt(e.s.breakpoints, e.AddressOf(line)), 1);
}

TEST(Stepping, AHitMovesEipBackAndTheNextStepWritesTheByteAgain) {
    Engine e;
    uint16_t line = e.LineOf("result = add(2, 3);");
    uint32_t address = e.AddressOf(line);
    ASSERT_EQ(ToggleBreakpoint(&e.s, "main.c", line, ToggleMode::Toggle), line);
    // After the int3 runs, eip is one past it; OnBreakpoint must move it back so the original
    // instruction runs next.
    e.s.registers.eip = address + 1;
    EXPECT_EQ(OnBreakpoint(&e.s, address), EventOutcome::Stop);
    EXPECT_EQ(e.s.registers.eip, address);
    // While stopped, the original byte is back in place and the trap flag is set, so the next
    // single step is where the int3 gets written again.
    EXPECT_NE(e.debuggee.Byte(address), kInt3);
    EXPECT_TRUE(e.s.registers.eflags & kTrapFlag);
    EXPECT_EQ(e.shown.line, line);
    EXPECT_EQ(e.s.current_function->name, "_main");
    // With no step in progress, the single step that follows only re-plants the breakpoint, clears
    // the trap flag and lets the program run.
    e.s.stepping = false;
    EXPECT_EQ(OnSingleStep(&e.s), EventOutcome::Continue);
    EXPECT_EQ(e.debuggee.Byte(address), kInt3);
    EXPECT_FALSE(e.s.registers.eflags & kTrapFlag);
}

TEST(Stepping, SameLevelRunsOverACallIntoDoesNot) {
    // Runs the same scenario as step over (into false) and step into (into true); the two differ
    // only at the call.
    for (bool into : {false, true}) {
        Engine e;
        uint16_t line = e.LineOf("result = add(2, 3);");
        e.StopAt(line);
        // push 3; push 2 are single-stepped.
        ASSERT_TRUE(BeginStep(&e.s, into));
        EXPECT_TRUE(e.s.registers.eflags & kTrapFlag);
        // Stands in for the two single-stepped pushes by moving eip the 4 bytes to the call.
        e.s.registers.eip += 4;  // at the call
        // At the call the engine stops single-stepping and plants a step-target breakpoint
        // instead: at add's entry for step into, or 5 bytes on, after the call, for step over.
        EXPECT_EQ(OnSingleStep(&e.s), EventOutcome::Continue);
        EXPECT_FALSE(e.s.registers.eflags & kTrapFlag);
        const FixtureFunction& add = e.Main().functions[0];
        uint32_t target = into ? e.debuggee.fixture.CodeAddress(add.start) : e.s.registers.eip + 5;
        Breakpoint* b = FindBreakpoint(e.s.breakpoints, target);
        ASSERT_NE(b, nullptr) << into;
        EXPECT_EQ(b->flags, kBpStepTarget);
        EXPECT_EQ(e.debuggee.Byte(target), kInt3);
        // The temporary breakpoint is hit.
        e.s.registers.eip = target + 1;
        e.s.registers.eax = 5;
        if (into) {
            EXPECT_EQ(OnBreakpoint(&e.s, target), EventOutcome::Stop);
            EXPECT_EQ(e.s.current_function->name, "_add");
            EXPECT_TRUE(e.s.return_values.empty()) << "a function's entry is no return";
            // Stepping into stops on the line after add's signature.
            EXPECT_EQ(e.shown.line, e.LineOf("int add(int a, int b)") + 1);
        } else {
            // Stepping over takes the callee's return value from eax and keeps going, because the
            // rest of the line still has to run. The next single step, which reaches line + 1,
            // ends the step.
            EXPECT_EQ(OnBreakpoint(&e.s, target), EventOutcome::Continue) << "the line goes on after the call";
            ASSERT_EQ(e.s.return_values.size(), 1u);
            EXPECT_EQ(ReturnValueRows(e.s), std::vector<std::string>{"_add() returns 5 (0x5)"});
            e.s.registers.eip = e.AddressOf(line + 1);
            EXPECT_EQ(OnSingleStep(&e.s), EventOutcome::Stop);
            EXPECT_EQ(e.shown.line, line + 1);
            EXPECT_FALSE(e.s.stepping);
        }
        // In both modes the temporary target is gone once it has been hit.
        EXPECT_EQ(FindBreakpoint(e.s.breakpoints, target), nullptr);
    }
}

TEST(Stepping, LeavingForLibraryCodeProtectsTheProgramUntilItComesBack) {
    Engine e;
    uint16_t line = e.LineOf("return counter;");
    e.StopAt(line);
    e.s.stepping = true;
    // An address outside the image and the stack, as library code would have.
    e.s.registers.eip = 0x7B000000;  // in a system DLL
    // Rather than single-step through library code, the engine turns on protect_code, drops
    // stepping and lets the program run until it comes back into its own code.
    EXPECT_EQ(OnSingleStep(&e.s), EventOutcome::Continue);
    EXPECT_TRUE(e.debuggee.protected_code);
    EXPECT_FALSE(e.s.stepping);
    e.s.registers.eip = e.AddressOf(line);
    // Back at a line of the program, protection is lifted and single-stepping resumes with the
    // trap flag.
    EXPECT_EQ(OnProtectedCodeReached(&e.s), EventOutcome::Continue);
    EXPECT_FALSE(e.debuggee.protected_code);
    EXPECT_TRUE(e.s.stepping);
    EXPECT_TRUE(e.s.registers.eflags & kTrapFlag);
}

TEST(Stepping, StepOutPlantsOnTheClosingLineAndStepsFromThere) {
    Engine e;
    e.StopAt(e.LineOf("sum = a + b;"));
    const FixtureFunction& add = e.Main().functions[0];
    // Stepping out from inside add plants a kBpStepOut breakpoint on the line after "return sum;",
    // which is where the test looks for it.
    ASSERT_TRUE(StepOut(&e.s));
    uint16_t closing = e.LineOf("return sum;") + 1;
    Breakpoint* b = FindBreakpoint(e.s.breakpoints, e.AddressOf(closing));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->flags, kBpStepOut);
    e.s.registers.eip = b->address + 1;
    // Hitting it does not stop: the engine switches to single-stepping from that line and sets the
    // trap flag.
    EXPECT_EQ(OnBreakpoint(&e.s, b->address), EventOutcome::Continue);
    EXPECT_TRUE(e.s.stepping);
    EXPECT_TRUE(e.s.registers.eflags & kTrapFlag);
    (void)add;
}

// A recursive call passes the step's targets: only the frame the step began in (or an
// outer one) stops on them.
TEST(Stepping, TargetsOfAStepWaitForTheirOwnFrame) {
    Engine e;
    uint16_t line = e.LineOf("result = add(2, 3);");
    e.StopAt(line);
    // Gives main a frame pointer above esp, so the step has a frame to compare later hits against.
    e.s.registers.ebp = e.s.registers.esp + 0x20;
    ASSERT_TRUE(BeginStep(&e.s, false));
    e.s.registers.eip += 4;  // at the call
    // The esp at the call, which a hit on the return-address target is compared against.
    uint32_t at_call = e.s.registers.esp;
    EXPECT_EQ(OnSingleStep(&e.s), EventOutcome::Continue);
    uint32_t behind = e.s.registers.eip + 5;
    // First a deeper esp, as when a recursive call reaches the same return address, then the
    // step's own esp.
    for (uint32_t esp : {at_call - 0x40, at_call}) {
        e.s.registers.eip = behind + 1;
        e.s.registers.esp = esp;
        e.s.registers.eax = 5;
        EXPECT_EQ(OnBreakpoint(&e.s, behind), EventOutcome::Continue);
        // In both cases eip is moved back onto the target so the original instruction can run.
        EXPECT_EQ(e.s.registers.eip, behind);
        bool deeper = esp < at_call;
        // In a deeper frame the target stays recorded and no return value is taken. In the step's
        // own frame it is removed and add's return value is recorded.
        EXPECT_EQ(FindBreakpoint(e.s.breakpoints, behind) != nullptr, deeper) << esp;
        EXPECT_EQ(e.s.return_values.size(), deeper ? 0u : 1u);
        if (deeper) {
            // After a deeper hit, the next single step writes the int3 again, so the target still
            // waits for the step's own frame.
            EXPECT_EQ(OnSingleStep(&e.s), EventOutcome::Continue);
            EXPECT_EQ(e.debuggee.Byte(behind), kInt3) << "planted again for the frame it waits for";
        }
    }

    Engine out;
    out.StopAt(out.LineOf("sum = a + b;"));
    // Sets ebp 8 above esp and keeps it as the frame that step out began in.
    uint32_t frame = out.s.registers.ebp = out.s.registers.esp + 8;
    ASSERT_TRUE(StepOut(&out.s));
    uint32_t closing = out.AddressOf(out.LineOf("return sum;") + 1);
    // Step out compares ebp where step over compared esp: a hit with a lower ebp is passed over,
    // and only the starting ebp switches to stepping.
    for (uint32_t ebp : {frame - 0x30, frame}) {
        out.s.registers.eip = closing + 1;
        out.s.registers.ebp = ebp;
        EXPECT_EQ(OnBreakpoint(&out.s, closing), EventOutcome::Continue);
        EXPECT_EQ(out.s.stepping, ebp == frame) << "stepping out begins in its own frame only";
        if (ebp != frame) {
            // Lets the passed-over hit finish with its single step before the hit in the frame's
            // own ebp is tried.
            EXPECT_EQ(OnSingleStep(&out.s), EventOutcome::Continue);
        }
    }
}

// A child process's own first breakpoint is passed over once; the next unknown one is
// reported and stops.
TEST(Stepping, AChildsFirstBreakpointIsPassedOverOnce) {
    Engine e;
    // Replaces the UI report callback with one that discards the text, so reporting the unknown
    // breakpoint below needs no window.
    e.s.ui.report = [](void*, const std::string&) {};
    // One byte into a line's code, where no breakpoint record exists, as with an int3 that the
    // program itself executes.
    uint32_t address = e.AddressOf(e.LineOf("return counter;")) + 1;  // inside a line: no record there
    e.s.registers.eip = address + 1;
    e.s.child_seen = true;
    // With child_seen set, the first unknown breakpoint is passed over and the flag is cleared;
    // the second one stops and is logged.
    EXPECT_EQ(OnBreakpoint(&e.s, address), EventOutcome::Continue);
    EXPECT_FALSE(e.s.child_seen);
    EXPECT_EQ(OnBreakpoint(&e.s, address), EventOutcome::Stop);
    ASSERT_FALSE(e.s.log.lines.empty());
    EXPECT_EQ(e.s.log.lines.front(), "Breakpoint found in code:");
}

TEST(Stepping, NextStatementStaysInsideTheFunction) {
    Engine e;
    uint16_t first = e.LineOf("result = add(2, 3);");
    e.StopAt(first);
    uint16_t later = e.LineOf("pt.x = result;");
    // A line of the current function moves eip to that line's address and returns the line.
    EXPECT_EQ(SetNextStatement(&e.s, later), later);
    EXPECT_EQ(e.s.registers.eip, e.AddressOf(later));
    uint16_t closing = e.LineOf("return counter;") + 1;
    // The line after "return counter;" is refused with an error and the call returns 0, leaving
    // eip where the previous jump put it.
    EXPECT_EQ(SetNextStatement(&e.s, closing), 0u);
    EXPECT_EQ(e.reports.errors, std::vector<std::string>{"Impossible to jump outside the current function"});
    EXPECT_EQ(e.s.registers.eip, e.AddressOf(later));
}

TEST(Stepping, RunToCursorPlantsATemporaryBreakpointUnlessAlreadyThere) {
    Engine e;
    uint16_t line = e.LineOf("result = add(2, 3);");
    e.StopAt(line);
    // Running to the line already stopped on returns false and plants nothing.
    EXPECT_FALSE(RunToLine(&e.s, 1, line));
    EXPECT_EQ(e.s.breakpoints.head, nullptr);
    uint16_t later = e.LineOf("return counter;");
    // Any other line gets one kBpTemporary record at its address, which is now at the head of the
    // table.
    EXPECT_TRUE(RunToLine(&e.s, 1, later));
    ASSERT_NE(e.s.breakpoints.head, nullptr);
    EXPECT_EQ(e.s.breakpoints.head->flags, kBpTemporary);
    EXPECT_EQ(e.s.breakpoints.head->address, e.AddressOf(later));
}

TEST(Session, TheExitPathNeedsTheFilledImportTable) {
    Engine e;
    // Fills the image's import stubs from the mapped image; ExitAddress reads from them.
    ASSERT_TRUE(ResolveImportStubs(&e.s.image, e.debuggee.mapped.Reader()));
    // ExitAddress depends on breakpoint_phase: in phase 0 it gives 0, and in phase 1 it returns
    // the address now held in the import slot.
    e.s.breakpoint_phase = 0;
    EXPECT_EQ(ExitAddress(e.s), 0u) << "before the loader ran, the slot is empty";
    e.s.breakpoint_phase = 1;
    EXPECT_EQ(ExitAddress(e.s), 0x7B000000u);
}

TEST(Session, CommandLineQuotesAPathWithBlanks) {
    // A path containing a blank is wrapped in quotes. Arguments always follow one blank, so empty
    // arguments leave a trailing blank.
    EXPECT_EQ(DebugCommandLine("c:\\my programs\\a.exe", "-x 1"), "\"c:\\my programs\\a.exe\" -x 1");
    EXPECT_EQ(DebugCommandLine("c:\\a.exe", ""), "c:\\a.exe ");
}

TEST(Session, PersistedBreakpointsSplitAtTheLastAt) {
    BreakpointSetting b;
    // The split is made at the last @, so an @ inside the directory name stays in the file part.
    ASSERT_TRUE(ParseBreakpoint("c:\\me@home\\main.c@12", b));
    EXPECT_EQ(b.file, "c:\\me@home\\main.c");
    EXPECT_EQ(b.line, 12);
}

}  // namespace
