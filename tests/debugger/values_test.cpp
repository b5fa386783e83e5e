// Values of a stopped program made in memory: primitive formatting by type, typed values
// from the type records, expressions with members and index arithmetic, watches, locals,
// and the stack: the search for the program's function, the call-stack and auto views.
#include <gtest/gtest.h>

#include <cstring>

#include "debugger/call_stack.h"
#include "debugger/expression.h"
#include "debugger/watches.h"
#include "tests/debugger/value_fixture.h"
#include "tests/support/recorded_reports.h"

namespace {

// Writes the bytes at kScalars, a spare spot in the data region, then formats them as the given
// type in the given base.
std::string Primitive(ValueProgram& p, const void* bytes, uint32_t size, uint32_t type, uint32_t base = 10) {
    p.memory.Put(kScalars, bytes, size);
    ValueScope scope = p.Scope();
    scope.base = base;
    return FormatPrimitive(scope, kScalars, type);
}

std::string Line(ValueProgram& p, const std::string& text, int depth = 1) {
    DebugValue v;
    bool found = false;
    if (!EvaluateText(p.Scope(), text, &v, &found)) return found ? "<failed>" : "<none>";
    return FormatValueLine(p.Scope(), v, depth);
}

TEST(ValueFormat, FloatingPointText) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{1.5, "1.5"}, {2.0, "2.0"}, {0.0, "0.0"}, {1e20, "1e+20"}, {-100, "-100"}, {0.125, "0.125"}};
    ValueProgram p;
    // Type 0x41 is read as 8 bytes here and 0x40 as 4. Whole numbers keep ".0" except -100, and
    // large ones switch to exponent form.
    for (const Case& c : cases) EXPECT_EQ(Primitive(p, &c.value, 8, 0x41), c.text) << c.value;
    float f = 2.5f;
    EXPECT_EQ(Primitive(p, &f, 4, 0x40), "2.5");
}

TEST(ValueFormat, PrimitivesByTypeAndBase) {
    ValueProgram p;
    uint32_t all_ones = 0xFFFFFFFF;
    uint64_t wide = ~0ull, minus_five = uint64_t(-5);
    uint8_t a = 65;
    uint16_t short_minus = 0xFFFE;
    struct Case {
        const void* bytes;
        uint32_t size, type, base;
        const char* text;
    } cases[] = {
        {&a, 1, 0x20, 10, "65 'A'"},
        {&a, 1, 0x10, 10, "65 'A'"},
        {&short_minus, 2, 0x11, 10, "-2"},
        {&short_minus, 2, 0x21, 10, "65534"},
        {&short_minus, 2, 0x21, 16, "0xfffe"},
        {&all_ones, 4, 0x74, 10, "-1"},
        {&all_ones, 4, 0x74, 16, "0xffffffff"},
        {&all_ones, 4, 0x22, 10, "4294967295"},  // unsigned long
        {&all_ones, 4, 0x75, 10, "4294967295"},  // unsigned int
        {&wide, 8, 0x77, 10, "18446744073709551615"},
        {&minus_five, 8, 0x76, 10, "-5"},
        {&minus_five, 8, 0x76, 16, "0xFFFFFFFFFFFFFFFB"},
    };
    // The same bytes read by type: 0x11 gives -2 and 0x21 gives 65534. One-byte types add the
    // character. 16- and 32-bit hex prints lowercase, but 64-bit hex prints uppercase.
    for (const Case& c : cases) EXPECT_EQ(Primitive(p, c.bytes, c.size, c.type, c.base), c.text) << std::hex << c.type;
}

TEST(ValueFormat, PointersAndStrings) {
    ValueProgram p;
    ValueScope scope = p.Scope();
    // A char pointer shows its address and then the quoted text it points to, with escapes.
    EXPECT_EQ(FormatPrimitive(scope, kText, 0x470), "0x403080 \"a\\tb\"");
    uint32_t null = 0, wild = 0x90000000, table = kTable;
    EXPECT_EQ(Primitive(p, &null, 4, 0x470), "NULL");
    // A pointer into no readable memory is marked uninitialised, but a void pointer just shows its
    // address with a prefix.
    EXPECT_EQ(Primitive(p, &wild, 4, 0x470), "0x90000000 <Uninitialized pointer>");
    EXPECT_EQ(Primitive(p, &null, 4, 0x403), "void * NULL");
    EXPECT_EQ(Primitive(p, &wild, 4, 0x403), "void * 0x90000000");
    // An int pointer also shows its first pointee, table[0], which is 100.
    EXPECT_EQ(Primitive(p, &table, 4, 0x474), "int * 0x403030 = 100");
    // Reading the value itself at an unmapped address gives a bad-address text, except that
    // address 0 prints NULL.
    EXPECT_EQ(FormatPrimitive(scope, 0x90000000, 0x74), "<bad address 0x90000000>");
    EXPECT_EQ(FormatPrimitive(scope, 0, 0x74), "NULL");
    EXPECT_EQ(FormatPrimitive(scope, kMainStart, 0x205), "function at 0x401000");
    std::string controls = "q\"\x01\r\n";
    // Quotes and CR/LF get backslash escapes, and byte 1 becomes \01.
    EXPECT_EQ(QuotedText(controls), "\"q\\\"\\01\\r\\n\"");
    // Text of 80 characters is cut so the quoted result is exactly kStringShown long.
    EXPECT_EQ(QuotedText(std::string(80, 'x')).size(), size_t(kStringShown));
}

TEST(ValueFormat, TypeNames) {
    ValueProgram p;
    const TypeTable& t = p.s.image.facts.types;
    struct Case {
        uint32_t type;
        const char* name;
    } cases[] = {
        {0x74, "int"}, {0x22, "unsigned long"}, {0x474, "int *"}, {0x403, "void *"}, {0x320, "char *"},
        {0x510, "signed char *"}, {0x476, "pointer to long long"}, {0x176, "unknown type"}, {0x99, "unknown type"},
        {0x411, "short *"}, {0x421, "unsigned short *"}, {0x473, "unsigned short *"},  // pointers, named as such
        {kNodePointer, "struct node *"}, {kColour, "enum colour"}, {kValue, "union value"}, {kInt10, "int[10]"},
        {kProc, "int ()"}, {kSelfPointer, "unknown type"}, {0x1FFF, "unknown type"},
    };
    // Type 0x473 and 0x421 both expect "unsigned short *". KSelfPointer's chain never reaches a
    // real type, and 0x1FFF lies past the table, so both are unknown.
    for (const Case& c : cases) EXPECT_EQ(TypeName(t, c.type), c.name) << std::hex << c.type;
    EXPECT_EQ(TypeSize(t, kBuffer), 1500u) << "a length in an LF_USHORT leaf";
    // KSelfArray's size is the 8 bytes written in its record, even though its element is itself.
    EXPECT_EQ(TypeSize(t, kSelfArray), 8u);
}

TEST(Expressions, ExtractionKeepsVariablesOnly) {
    ValueProgram p;
    std::vector<std::string> found;
    for (const TokenList& e : ExtractExpressions("struct node *q = (struct node *) p; total += table[i+1, 0x10]; f(count); "
                                                 "p->next->value = pt.name[2*3-1] + 'c' + \"s\"; total = 2;",
                                                 kMaxExpressions, p.s.image.facts.types))
        found.push_back(ExpressionText(e));
    // Type names, casts, literals, function names like f and the declared struct are left out, and
    // each variable or member path is kept once per place it appears.
    EXPECT_EQ(found, (std::vector<std::string>{"q", "p", "total", "table[i+116]", "count", "p->next->value", "pt.name[2*3-1]"}));
    // The second argument caps the count: four bare names yield only 2.
    EXPECT_EQ(ExtractExpressions("a b c d", 2, p.s.image.facts.types).size(), 2u);
}

TEST(Expressions, EvaluatedAndFormattedLines) {
    ValueProgram p;
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"count", "int count = 3"},
        {"i", "int i = 2"},
        {"table[2*3-1]", "int table[2*3-1] = 105"},  // left to right: (2*3)-1
        {"table[1+2*3]", "int table[1+2*3] = 109"},  // (1+2)*3, no precedence
        {"table[i+1]", "int table[i+1] = 103"},
        {"table[4/zero]", "int table[4/zero] = 100"},  // a division by zero is 0
        {"p->next->value", "int p->next->value = 22"},
        {"first.name", "char[8] first.name = [0..5] = \"first\""},
        {"shade", "enum colour shade = blue"},
        {"mixed", "union value mixed = { i: 65\nc: 65 'A'\n }"},
        {"first", "struct node first = { value: 11\nnext: 0x403010 -> { ... } 0x403010\nname: [0..5] = \"first\"\n }"},
        {"k", "int k = ebx:0x7 7"},
        {"greeting", "constant greeting = \"hello\""},
        {"walk", "function walk = function at 0x401100"},
        {"text", "char * text = 0x403080 \"a\\tb\""},
        {"p[1].value", "int p[1].value = 22"},
        {"nothing", "<failed>"},
        {"first.missing", "<failed>"},
        {"table[", "<none>"},
        {"+ 3", "<none>"},
    };
    // Member access, -> and indexing all go through the type records. A register local shows its
    // register before the value, and a constant or function shows its kind instead of a type.
    for (const Case& c : cases) EXPECT_EQ(Line(p, c.text), c.line) << c.text;
    // At depth 0 a struct collapses to "{ ... }" and its address.
    EXPECT_EQ(Line(p, "first", 0), "struct node first = { ... } 0x403000");
}

// Each self-referring type must end. At depth 3 the struct nests, the self-pointer chain stops at
// "unknown type" and the self-array shows "[ ... ]". A long path is still evaluated, but its value
// expands only one level.
TEST(Expressions, SelfReferringTypesEnd) {
    ValueProgram p;
    p.AddGlobal("_ring", kLoop, kFirst);
    p.AddGlobal("_looping", kSelfPointer, kP);
    p.AddGlobal("_nest", kSelfArray, kFirst);
    p.memory.PutU32(kP, kP);  // points at itself
    EXPECT_EQ(Line(p, "ring", 3).rfind("struct loop ring = { self: { self: ", 0), 0u);
    std::string looping = Line(p, "looping");
    EXPECT_EQ(looping.rfind("unknown type looping = 0x403020 -> 0x403020 -> ", 0), 0u);
    EXPECT_EQ(looping.substr(looping.size() - 12), "unknown type");
    EXPECT_NE(Line(p, "nest", 2).find("[ ... ]"), std::string::npos);
    EXPECT_EQ(Line(p, "ring.self.self.self.self.self.self.self.self.self.self.self.self.self.self"),
              "struct loop ring.self.self.self.self.self.self.self.self.self.self.self.self.self.self = { self: { ... } 0x403000\n }");
}

TEST(Watches, ChangedValuesStandOut) {
    RecordedReports reports;
    ValueProgram p;
    WatchList watches;
    ASSERT_TRUE(AddWatch(&watches, p.Scope(), "table[1]"));
    ASSERT_TRUE(AddWatch(&watches, p.Scope(), "big"));
    ASSERT_TRUE(AddWatch(&watches, p.Scope(), "table[1]"));
    // Adding the same text twice leaves a single watch.
    ASSERT_EQ(watches.entries.size(), 2u) << "one watch per text";
    EXPECT_EQ(watches.entries[0].text, "table[1]");
    EXPECT_EQ(watches.entries[1].bytes.size(), size_t(kWatchBytesCompared)) << "a 1,500-byte buffer keeps 1,024";
    // A register local can't be watched and an unknown name fails. Both go to the reported errors,
    // in that order.
    EXPECT_FALSE(AddWatch(&watches, p.Scope(), "k"));
    EXPECT_FALSE(AddWatch(&watches, p.Scope(), "nothing"));
    EXPECT_EQ(reports.errors, (std::vector<std::string>{"Can't set watch for register variable", "Evaluation of nothing failed"}));

    uint8_t late = 1;
    // Offset 1200 is past the 1,024 bytes kept, so this change goes unnoticed.
    p.memory.Put(kBig + 1200, &late, 1);  // beyond the bytes compared
    RefreshWatches(&watches, p.Scope());
    EXPECT_FALSE(watches.entries[0].changed);
    EXPECT_FALSE(watches.entries[1].changed);
    // Table[1] and byte 10 of the buffer both lie in the compared bytes, so both watches change.
    p.memory.PutU32(kTable + 4, 55);
    p.memory.Put(kBig + 10, &late, 1);
    RefreshWatches(&watches, p.Scope());
    EXPECT_TRUE(watches.entries[0].changed);
    EXPECT_TRUE(watches.entries[1].changed);
    EXPECT_EQ(watches.entries[0].shown, "int table[1] = 55");
    // A refresh with no writes in between clears the changed flags.
    RefreshWatches(&watches, p.Scope());
    EXPECT_FALSE(watches.entries[0].changed);
    DeleteWatch(&watches, 0);
    EXPECT_EQ(watches.entries.size(), 1u);
}

TEST(Watches, LocalsOfTheFrame) {
    ValueProgram p;
    std::vector<std::string> rows = LocalsRows(p.Scope(), true);
    // One row per local, in declaration order: p, count, i, zero, k, pt.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "struct node * p = 0x403000 -> { value: 11 next: 0x403010 -> { ... } 0x403010 name: [0..5] = \"first\"  }");
    EXPECT_EQ(rows[4], "int k = ebx:0x7 7");
    EXPECT_EQ(rows[5].rfind("struct node * pt = 0x403010 -> { value: 22", 0), 0u);
    p.s.registers.eip = kWalkStart + 1;  // before the prologue has run
    // EIP 1 byte into walk is before debug_start, start + 3, so there are no locals to show.
    EXPECT_TRUE(LocalsRows(p.Scope(), true).empty());
    p.s.registers.ebp = 0x90000000;
    // With EBP at 0x90000000, count's slot at +12 is 0x9000000c, which is unreadable.
    EXPECT_EQ(LocalsRows(p.Scope(), false)[1], "int count = <bad address 0x9000000c>");
}

// walk's caller main called it from 0x40101B: a five-byte call that ends line 11, its
// return address starting line 12.
void PlantCall(ValueProgram& p) {
    uint8_t call[5] = {0xE8};
    // The rel32 displacement counts from the end of the call, 0x401020, to walk at 0x401100, which
    // gives 0xE0.
    uint32_t displacement = kWalkStart - (kMainStart + 0x20);
    memcpy(call + 1, &displacement, 4);
    // The opcode E8 and the displacement go at main + 0x1B, so the call ends at main + 0x20.
    p.memory.Put(kMainStart + 0x1B, call, 5);
}

TEST(CallStack, CallSitesThroughBreakpoints) {
    ValueProgram p;
    PlantCall(p);
    EXPECT_EQ(CallSiteTarget(p.s, kMainStart + 0x20), uint32_t(kWalkStart));
    ASSERT_TRUE(PlantBreakpoint(&p.s.breakpoints, p.s.target, kMainStart + 0x1B, 11, 1, kBpLine));
    EXPECT_EQ(CallSiteTarget(p.s, kMainStart + 0x20), uint32_t(kWalkStart)) << "read through the planted byte";
    struct Case {
        std::vector<uint8_t> bytes;  // the six bytes before the return address
        uint32_t target;
    } cases[] = {
        {{0x90, 0x90, 0x90, 0x90, 0xFF, 0xD3}, kMainStart + 0x50},  // call ebx
        {{0x90, 0x90, 0x90, 0xFF, 0x55, 0x08}, kMainStart + 0x50},  // call [ebp+8]
        {{0xFF, 0x15, 0x00, 0x50, 0x40, 0x00}, 0x405000},           // call [slot]
        {{0x90, 0x90, 0x90, 0x90, 0x90, 0x90}, 0},
    };
    // Each case writes the six bytes that end at return address main + 0x50. Register calls expect
    // that same address back, the call through a slot expects the slot's address 0x405000 from the
    // instruction bytes, and no call gives 0.
    for (const Case& c : cases) {
        p.memory.Put(kMainStart + 0x4A, c.bytes.data(), 6);
        EXPECT_EQ(CallSiteTarget(p.s, kMainStart + 0x50), c.target);
    }
}

TEST(CallStack, StopInLibraryCodeShowsTheCallingLine) {
    RecordedReports reports;
    ValueProgram p;
    PlantCall(p);
    p.s.current_function = nullptr;
    p.s.registers.eip = kDllCode + 0x10;
    p.s.registers.esp = kStackEnd - 0x10;
    // Main + 0x34 lies in main, but no call ends there, so the search has to go past it to the
    // next word.
    p.memory.PutU32(kStackEnd - 0x10, kMainStart + 0x34);  // in the program, but no call before it
    p.memory.PutU32(kStackEnd - 0x0C, kMainStart + 0x20);
    EXPECT_EQ(FindCurrentFunctionInStack(&p.s), 1);
    EXPECT_EQ(p.s.current_function, p.main);
    EXPECT_EQ(p.s.current_line, 11u) << "the line of the call, not of the return address";
    EXPECT_TRUE(p.s.stack_view_wanted);
    EXPECT_TRUE(reports.Quiet());
    // ESP at 0x120FF0 is 16 bytes from the stack region's end at 0x121000, so only 16 bytes are
    // read.
    EXPECT_EQ(p.s.log.lines.front(), " + Read 16 bytes of stack (0-120ff0)") << "bounded by the stack's region";
}

TEST(CallStack, UnreadableStacks) {
    RecordedReports reports;
    ValueProgram p;
    p.s.registers.esp = 0x200;
    EXPECT_EQ(FindCurrentFunctionInStack(&p.s), 0);
    p.s.registers.esp = 0x90000000;
    EXPECT_EQ(FindCurrentFunctionInStack(&p.s), 0);
    // Esp 0x200 is 512, shown in decimal. The two unreadable stacks give two different messages.
    EXPECT_EQ(reports.errors, (std::vector<std::string>{"Error reading the stack (esp is 512)\nProbably stack overflow",
                                                       "Impossible to read the stack from the application\n.Unable to continue"}));
}

TEST(CallStack, FramesWithTheirParameters) {
    ValueProgram p;
    PlantCall(p);
    p.memory.PutU32(kFrame, kFrame + 0x40);
    p.memory.PutU32(kFrame + 4, kMainStart + 0x20);
    std::vector<std::string> rows;
    for (const StackRow& r : CallStackRows(&p.s)) rows.push_back(r.text);
    EXPECT_EQ(rows, (std::vector<std::string>{"_walk: main.c: 21", "    struct node * p 0x403000", "           int count 3",
                                              "_main: main.c: 11", "        (void)"}));
    // A chain that loops back on itself ends instead of hanging the view.
    p.memory.PutU32(kFrame, kFrame);
    // A saved EBP pointing at its own frame would walk forever. The rows stop at 6 instead.
    p.memory.PutU32(kFrame + 4, kWalkStart + 0x30);
    EXPECT_EQ(CallStackRows(&p.s).size(), 6u);
}

TEST(CallStack, RawStackAndAutoView) {
    ValueProgram p;
    p.memory.PutU32(p.s.registers.esp, 0x1F);
    std::vector<std::string> raw = RawStackRows(p.s);
    // Rows are the kRawStackWords words plus one EBP marker.
    ASSERT_EQ(raw.size(), size_t(kRawStackWords) + 1);
    EXPECT_EQ(raw[0], "[0] 31");
    // ESP is 0x20 below EBP, so the marker follows the eighth word, at index 8.
    EXPECT_EQ(raw[8], "<--ebp-->");
    p.s.display_base = 16;
    EXPECT_EQ(RawStackRows(p.s)[0], "[0] 0x1f");

    std::vector<uint32_t> lines = AutoLines(&p.s);
    EXPECT_EQ(lines, (std::vector<uint32_t>{20, 21, 22, 23}));
    p.s.return_values.push_back({kMainStart, 5});
    std::vector<std::string> rows = AutoRows(&p.s, "total += table[i+1]; f(count); struct node n = first;");
    // The values come in hex, one row per expression, in the order found. A long struct wraps with
    // an indent, and the recorded return value of main comes last.
    EXPECT_EQ(rows, (std::vector<std::string>{"int table[i+1] = 0x67", "int count = 0x3",
                                              "struct node first = { value: 0xb next: 0x403010 -> { ... } 0x403010",
                                              "      name: [0..5] = \"first\"  }", "_main() returns 5 (0x5)"}));
}

TEST(CallStack, AutoTextBreaks) {
    // Line breaks in the text become spaces when the result fits on one line.
    EXPECT_EQ(BreakAutoText("short\ntext"), (std::vector<std::string>{"short text"}));
    std::string a(45, 'a'), b(45, 'b');
    // Too long to fit on one row, the text wraps, and each further row is indented.
    EXPECT_EQ(BreakAutoText(a + "\n" + b + "\nc\nd"), (std::vector<std::string>{a, "     " + b, "      c d"}));
}

}  // namespace

#include "debugger/data_breakpoints.h"

namespace {

TEST(DataBreakpoints, WatchedBytesInAlignedPieces) {
    struct Case {
        uint32_t address, size;
        std::vector<std::pair<uint32_t, uint32_t>> pieces;  // empty: does not fit
    } cases[] = {
        {0x1000, 4, {{0x1000, 4}}},
        {0x1000, 16, {{0x1000, 4}, {0x1004, 4}, {0x1008, 4}, {0x100C, 4}}},
        {0x1001, 6, {{0x1001, 1}, {0x1002, 2}, {0x1004, 2}, {0x1006, 1}}},
        {0x1000, 17, {}},
        {0x1000, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<DataSlot> slots;
        // The range is split into aligned pieces of 1, 2 or 4 bytes, four at most. So 16 bytes
        // fit, 17 bytes do not, and a zero size fails. For example, 0x1001 with 6 bytes becomes 1
        // + 2 + 2 + 1.
        bool fits = CoverWithSlots(c.address, c.size, &slots);
        EXPECT_EQ(fits, !c.pieces.empty()) << c.address << " " << c.size;
        if (!fits) continue;
        std::vector<std::pair<uint32_t, uint32_t>> pieces;
        for (const DataSlot& s : slots) pieces.push_back({s.address, s.length});
        EXPECT_EQ(pieces, c.pieces);
    }
    std::vector<DataSlot> two = {{0x1000, 4}, {0x1004, 1}};
    // In the debug-control register, bits 0 and 2 enable slots 0 and 1. Bits 16 to 19 hold 0xD for
    // slot 0 (break on write, 4 bytes), and bits 20 to 23 hold 0x1 for slot 1 (write, 1 byte).
    EXPECT_EQ(Dr7For(two), 0x1u | 0x4u | 0xDu << 16 | 0x1u << 20);
}

}  // namespace
