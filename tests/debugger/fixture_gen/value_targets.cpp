// Programs whose stops show values: locals of every kind and a recursion (values.exe), a
// program that runs off its stack (overflow.exe), one that waits inside the system
// (sleeper.exe). Each is one module, "<name>.c", with its source beside it.
#include "tests/debugger/fixture_gen/fixture_builder.h"
#include "tests/debugger/fixture_gen/fixture_programs.h"

namespace {

// The type index for ratio, the only double among the locals.
constexpr uint16_t T_REAL64 = 0x0041;

// The entry calls main and leaves through ExitProcess with its result.
void Entry(FixtureBuilder& b) {
    // The entry point is wherever the builder stands, here after main's code.
    b.image->entry = b.Here();
    b.Label("_mainCRTStartup");
    b.Call("_main");
    // push eax passes main's return value as ExitProcess's argument.
    b.Bytes({0x50});
    b.Call("_ExitProcess@4");
    b.Bytes({0xC3});
    // Calls are resolved by name in WritePeImage's fixups, so the stub can follow the Call that
    // uses it.
    b.ImportStub("kernel32.dll", "ExitProcess", "_ExitProcess@4");
}

FixtureImage Begin(const std::string& name) {
    FixtureImage image;
    image.file_name = name + ".exe";
    image.types = FixtureTypes();
    return image;
}

void Fact(FixtureBuilder& b) {
    b.Source("int fact(int n)");
    b.BeginFunction("_fact");
    b.Local("n", 8, T_INT4);
    b.Code("{");
    b.Prologue(0);
    b.Code("    if (n <= 1)");
    // jg +7 skips the seven bytes of the base case when n > 1.
    b.Bytes({0x83, 0x7D, 0x08, 0x01, 0x7F, 0x07});  // cmp dword [ebp+8],1; jg +7
    b.Code("        return 1;");
    // The jump distance 0x11 must equal the byte length of the recursive case's code below, or the
    // base case will land somewhere other than the epilogue.
    b.Bytes({0xB8, 1, 0, 0, 0, 0xEB, 0x11});  // mov eax,1; jmp to the end
    b.Code("    return n * fact(n - 1);");
    b.LoadEbp(EAX, 8);
    // dec eax turns the loaded n into n - 1, which is pushed as the argument.
    b.Bytes({0x48, 0x50});  // dec eax; push eax
    b.Call("_fact");
    b.DropArgs(4);
    b.Bytes({0x0F, 0xAF, 0x45, 0x08});  // imul eax,[ebp+8]
    b.CloseFunction();
    b.Source("");
}

FixtureImage Values() {
    FixtureImage image = Begin("values");
    FixtureBuilder b{&image};
    b.BeginModule("values.c", "values.c");
    b.Source("/* values of every kind for the debugger's views */");
    b.Source("struct point { int x; int y; };");
    b.Source("enum colour { red, green = 5, blue };");
    b.Source("union value { int i; char c; };");
    // LoadEaxData(4), StoreEaxData(0) and IncData(0) below rely on _depth and _limit being added
    // in this order, four bytes each.
    b.AddData({"_depth", S_GDATA32, T_INT4}, {0});
    b.Source("int depth;");
    b.AddData({"_limit", S_GDATA32, T_INT4}, {3});
    b.Source("int limit = 3;");
    uint32_t text = b.AddString("a\tb");
    b.Source("");
    Fact(b);
    b.Source("int show(void)");
    b.BeginFunction("_show");
    // The locals' frame offsets must match the stores below. pt.y lives at -4 because pt starts at
    // -8.
    b.Local("pt", -8, kPointType);
    b.Local("shade", -12, kColourType);
    b.Local("mixed", -16, kValueUnion);
    b.Local("where", -20, kPointPointer);
    b.Local("ratio", -28, T_REAL64);
    b.Local("name", -32, T_32PRCHAR);
    b.Code("{");
    b.Prologue(32);
    for (const char* declaration : {"    struct point pt;", "    enum colour shade;", "    union value mixed;",
                                    "    struct point *where;", "    double ratio;", "    char *name;"})
        b.Source(declaration);
    b.Code("    pt.x = 3;");
    b.StoreImm(-8, 3);
    b.Code("    pt.y = 4;");
    b.StoreImm(-4, 4);
    b.Code("    shade = blue;");
    // blue follows green = 5, so it is 6.
    b.StoreImm(-12, 6);
    b.Code("    mixed.i = 65;");
    b.StoreImm(-16, 65);
    b.Code("    where = &pt;");
    b.Bytes({0x8D, 0x45, 0xF8});  // lea eax,[ebp-8]
    b.StoreEbp(EAX, -20);
    b.Code("    ratio = 1.5;");
    // 1.5 as a double is stored in two halves: a zero low word at -28 and 0x3FF80000 in the high
    // word at -24.
    b.StoreImm(-28, 0);
    b.StoreImm(-24, 0x3FF80000);
    b.Code("    name = \"a\\tb\";");
    // mov dword [ebp-0x20], imm32, whose immediate is the string's address, supplied by the data
    // fixup.
    b.Bytes({0xC7, 0x45, 0xE0});
    b.Fix(FixupKind::Data, text);
    b.Code("    depth = fact(limit);");
    // Loads limit (3), so depth becomes fact(3) = 6 before main adds one.
    b.LoadEaxData(4);
    b.Bytes({0x50});
    b.Call("_fact");
    b.DropArgs(4);
    b.StoreEaxData(0);
    b.Code("    return where->y;");
    // where holds &pt, so [ecx+4] reads pt.y = 4, and show returns 4.
    b.LoadEbp(ECX, -20);
    b.Bytes({0x8B, 0x41, 0x04});  // mov eax,[ecx+4]
    b.CloseFunction();
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Local("result", -4, T_INT4);
    b.Code("{");
    b.Prologue(4);
    b.Source("    int result;");
    b.Code("    result = show();");
    b.Call("_show");
    b.StoreEbp(EAX, -4);
    b.Code("    depth = depth + 1;");
    b.IncData(0);
    b.Code("    return result;");
    b.LoadEbp(EAX, -4);
    b.CloseFunction();
    Entry(b);
    b.EndModule();
    // main returns show's result, 4, which Entry passes to ExitProcess.
    image.exit_code = 4;
    return image;
}

// ESP is thrown far below the stack, and the program spins there.
FixtureImage Overflow() {
    FixtureImage image = Begin("overflow");
    FixtureBuilder b{&image};
    b.BeginModule("overflow.c", "overflow.c");
    b.Source("/* runs off its stack */");
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Code("{");
    b.Prologue(0);
    b.Code("    __asm mov esp, 0x200");
    // mov esp, 0x200 moves the stack pointer to a low address.
    b.Bytes({0xBC, 0x00, 0x02, 0x00, 0x00});
    b.Code("    for (;;) ;");
    // A jump to itself, which spins forever.
    b.Bytes({0xEB, 0xFE});
    b.CloseFunction();
    Entry(b);
    b.EndModule();
    return image;
}

// main calls wait_here, which sleeps in the system for a minute.
FixtureImage Sleeper() {
    FixtureImage image = Begin("sleeper");
    FixtureBuilder b{&image};
    b.BeginModule("sleeper.c", "sleeper.c");
    b.Source("/* waits inside the system */");
    b.Source("");
    b.Source("void wait_here(int ms)");
    b.BeginFunction("_wait_here");
    b.Local("ms", 8, T_INT4);
    b.Code("{");
    b.Prologue(0);
    b.Code("    Sleep(ms);");
    // Pushes ms from [ebp+8] as Sleep's argument.
    b.PushEbp(8);
    b.Call("_Sleep@4");
    b.CloseFunction();
    b.Source("");
    b.Source("int main(void)");
    b.BeginFunction("_main");
    b.Code("{");
    b.Prologue(0);
    b.Code("    wait_here(60000);");
    // push imm32 with 60000 milliseconds, one minute.
    b.Bytes({0x68});
    b.U32(60000);
    b.Call("_wait_here");
    b.DropArgs(4);
    b.Code("    return 0;");
    // xor eax,eax returns 0.
    b.Bytes({0x31, 0xC0});
    b.CloseFunction();
    // Entry adds the ExitProcess stub as well, so kernel32.dll ends up with two imports.
    b.ImportStub("kernel32.dll", "Sleep", "_Sleep@4");
    Entry(b);
    b.EndModule();
    return image;
}

}  // namespace

std::vector<FixtureImage> ValueTargets() { return {Values(), Overflow(), Sleeper()}; }
