/*
 * Builds a stopped program entirely in memory for the value tests. FakeMemory keeps debuggee
 * regions in a map keyed by start address, and the DebugTarget it hands out reads and writes
 * through At. ValueTypeRecords lays out one type record per type index, and the constructor packs
 * their offsets and bytes into type_bytes through UseTypes. The constructor then adds a module
 * with a line table and the functions main and walk, registers globals and a constant, fills the
 * data and stops walk at a known frame. Tests may call UseTypes again with damaged bytes.
 */
#include "tests/debugger/value_fixture.h"

#include <cstring>

#include "debugger/dbginfo_hash.h"

namespace {

constexpr uint16_t T_INT = 0x74, T_CHAR8 = 0x70, T_UCHAR = 0x20, T_PCHAR = 0x470;

// A member entry is leaf 0x0406, the member's type, a zero word, its offset and its name, padded
// to a 4-byte boundary.
void Member(TypeBuilder& t, uint16_t type, uint16_t offset, const std::string& name) {
    t.U16(0x0406).U16(type).U16(0).U16(offset).Name(name).Pad();
}

// An enumerate entry is leaf 0x0403, a zero word, the value and the name, padded to 4 bytes.
void Enumerate(TypeBuilder& t, uint16_t value, const std::string& name) { t.U16(0x0403).U16(0).U16(value).Name(name).Pad(); }

// A negative frame offset is stored as its 32-bit two's complement, so -4 becomes 0xFFFFFFFC. The
// last field is 0, which marks a frame slot, unlike k's register flag.
DebugLocal Frame(const std::string& name, int32_t offset, uint16_t type) {
    return {name, static_cast<uint32_t>(offset), type, 0};
}

}  // namespace

// Each offset marks where a record's length word starts in records. The 16-bit length is written
// low byte first, and r is cleared so the next record starts empty.
void TypeBuilder::End() {
    offsets.push_back(static_cast<uint32_t>(records.size()));
    uint16_t length = static_cast<uint16_t>(r.size());
    records.push_back(uint8_t(length));
    records.push_back(uint8_t(length >> 8));
    records.insert(records.end(), r.begin(), r.end());
    r.clear();
}

// The records must come out in the order of ValueType: the first is index 0x1000 (kNodeFields),
// and each End after that is the next index, through kBuffer.
std::vector<uint8_t> ValueTypeRecords(std::vector<uint32_t>* offsets) {
    TypeBuilder t;
    t.U16(0x0204);  // node: value, next, name
    Member(t, T_INT, 0, "value");
    Member(t, kNodePointer, 4, "next");
    Member(t, kName8, 8, "name");
    t.End();
    // Struct node has 3 fields taken from the field list just closed, and is 16 bytes in size.
    t.U16(0x0005).U16(3).U16(kNodeFields).U16(0).U16(0).U16(0).U16(16).Name("node").End();
    t.U16(0x0002).U16(0x000A).U16(kNode).End();
    // An 8-byte array of char gives the char[8] name member, and the one after it, 40 bytes of
    // int, is int[10].
    t.U16(0x0003).U16(T_CHAR8).U16(0x22).U16(8).Name("").End();
    t.U16(0x0003).U16(T_INT).U16(0x22).U16(40).Name("").End();
    t.U16(0x0204);
    Enumerate(t, 0, "red");
    Enumerate(t, 5, "green");
    Enumerate(t, 6, "blue");
    t.End();
    // The enum has 3 values over int. Its values 0, 5 and 6 mean a stored 6 reads as blue.
    t.U16(0x0007).U16(3).U16(T_INT).U16(kColourFields).U16(0).Name("colour").End();
    t.U16(0x0204);
    Member(t, T_INT, 0, "i");
    // Both union members sit at offset 0, so one stored word shows as both i and c.
    Member(t, T_UCHAR, 0, "c");
    t.End();
    t.U16(0x0006).U16(2).U16(kValueFields).U16(0).U16(4).Name("value").End();
    // The pointer's target is its own index, so following it never reaches a real type.
    t.U16(0x0002).U16(0x000A).U16(kSelfPointer).End();
    // Struct loop's only member, self, has type loop itself.
    t.U16(0x0005).U16(1).U16(kLoopFields).U16(0).U16(0).U16(0).U16(4).Name("loop").End();
    t.U16(0x0204);
    Member(t, kLoop, 0, "self");
    t.End();
    t.U16(0x0008).U16(T_INT).U8(0).U8(0).U16(0).U16(0).End();
    // An 8-byte array whose element type is the array itself.
    t.U16(0x0003).U16(kSelfArray).U16(0x22).U16(8).Name("").End();
    // The length is not a plain word but the 0x8002 numeric leaf followed by 1500, which TypeSize
    // must read through.
    t.U16(0x0003).U16(T_UCHAR).U16(0x22).U16(0x8002).U16(1500).Name("").End();
    *offsets = t.offsets;
    return t.records;
}

// upper_bound finds the first region starting after the address, and stepping back gives the one
// that could hold it. The whole range must fit. For example, At(0x403FFE, 4) in the region at
// 0x403000 gives 0xFFE + 4 > 0x1000, so it returns null.
uint8_t* FakeMemory::At(uint32_t address, uint32_t size) {
    auto it = regions.upper_bound(address);
    if (it == regions.begin()) return nullptr;
    --it;
    uint64_t at = uint64_t(address) - it->first;
    return at + size <= it->second.size() ? it->second.data() + at : nullptr;
}

void FakeMemory::Put(uint32_t address, const void* bytes, uint32_t size) {
    // A write that doesn't fit entirely inside one region is silently dropped.
    if (uint8_t* p = At(address, size)) memcpy(p, bytes, size);
}

DebugTarget FakeMemory::Target() {
    DebugTarget t;
    t.context = this;
    t.read = [](void* c, uint32_t a, void* out, uint32_t n) {
        uint8_t* p = static_cast<FakeMemory*>(c)->At(a, n);
        if (p) memcpy(out, p, n);
        return p != nullptr;
    };
    t.write_byte = [](void* c, uint32_t a, uint8_t b) {
        uint8_t* p = static_cast<FakeMemory*>(c)->At(a, 1);
        if (p) *p = b;
        return p != nullptr;
    };
    // Reports the bounds of the region holding a. For example, a = 0x120FF0 gives 0x120000 to
    // 0x121000. It returns false below the first region or in a gap after the end of a region.
    t.region = [](void* c, uint32_t a, uint32_t* start, uint32_t* end) {
        auto& regions = static_cast<FakeMemory*>(c)->regions;
        auto it = regions.upper_bound(a);
        if (it == regions.begin()) return false;
        --it;
        *start = it->first;
        *end = it->first + uint32_t(it->second.size());
        return a < *end;
    };
    return t;
}

ValueProgram::ValueProgram() {
    // The region at 0x403000 holds every global datum from kFirst to kScalars, and the buffer at
    // kBig gets its own 4 KiB.
    memory.regions[kCodeStart] = std::vector<uint8_t>(kCodeEnd - kCodeStart);
    memory.regions[0x403000] = std::vector<uint8_t>(0x1000);
    memory.regions[kBig] = std::vector<uint8_t>(0x1000);
    memory.regions[kStackStart] = std::vector<uint8_t>(kStackEnd - kStackStart);
    memory.regions[kDllCode] = std::vector<uint8_t>(0x100);
    // The target's context is the address of memory, so the ValueProgram must not move after this.
    s.target = memory.Target();

    std::vector<uint32_t> offsets;
    std::vector<uint8_t> records = ValueTypeRecords(&offsets);
    // The offset table is written as 4-byte words in host order, and the records follow right
    // behind it.
    std::vector<uint8_t> all(4 * offsets.size());
    memcpy(all.data(), offsets.data(), all.size());
    all.insert(all.end(), records.begin(), records.end());
    UseTypes(all, uint32_t(offsets.size()));

    s.image.facts.code_start = kCodeStart;
    s.image.facts.code_end = kCodeEnd;
    // Module index 0 stays empty, and the program's only module is index 1.
    s.image.modules.resize(2);
    s.image.highest_module = 1;
    DebugModule& m = s.image.modules[1];
    m.name = m.source_file = "C:\\src\\Main.c";
    m.index = 1;
    m.code_start = kCodeStart;
    m.code_end = kCodeEnd;
    m.code_size = kCodeEnd - kCodeStart;
    for (uint16_t line = 10; line < 14; ++line) {  // main: lines 10-13, walk: 20-23
        m.line_addresses.push_back(kMainStart + 0x10 * (line - 10u));
        m.line_numbers.push_back(line);
    }
    for (uint16_t line = 20; line < 24; ++line) {
        m.line_addresses.push_back(kWalkStart + 0x10 * (line - 20u));
        m.line_numbers.push_back(line);
    }
    main = new DebugFunction{};
    main->name = "_main";
    main->start = main->debug_start = kMainStart;
    main->end = kWalkStart;
    walk = new DebugFunction{};
    walk->name = "_walk";
    walk->start = kWalkStart;
    // Walk's debug_start is 3 bytes past its start, so an EIP before it has no frame locals.
    walk->debug_start = kWalkStart + 3;
    walk->end = kWalkStart + 0x100;
    // Parameters sit above EBP (p at +8, count at +12) and locals below it. K's 20 is paired with
    // the register flag rather than a frame offset, and the tests read it from EBX.
    walk->locals = {Frame("p", 8, kNodePointer), Frame("count", 12, T_INT), Frame("i", -4, T_INT), Frame("zero", -8, T_INT),
                    {"k", 20, T_INT, kLocalInRegister}, Frame("pt", -12, kNodePointer)};
    main->next = walk;
    m.functions = main;
    m.last_function = walk;
    m.function_count = 2;
    // Walk is the current function, with the stop range set to its bounds.
    s.image.current_module = s.current_module = 1;
    s.current_function = walk;
    s.range_start = walk->start;
    s.range_end = walk->end;

    // Only type 0x0205 gets kind 0x0205, and every other global gets 0x0202 (see AddGlobal).
    AddGlobal("_main", 0x0205, kMainStart);
    AddGlobal("_first", kNode, kFirst);
    AddGlobal("_p", kNodePointer, kP);
    AddGlobal("_table", kInt10, kTable);
    AddGlobal("_shade", kColour, kShade);
    AddGlobal("_mixed", kValue, kMixed);
    AddGlobal("_text", T_PCHAR, kText);
    AddGlobal("_big", kBuffer, kBig);
    auto* constant = new DebugSymbol{};
    constant->name = "greeting";
    constant->kind = kStringConstantKind;
    constant->text = "hello";
    // The constant goes into the module's constants, not the globals, and carries its text instead
    // of an address.
    HashInsert(&m.constants, constant);

    // The data: two linked nodes, a table of 100 + i, an enum, a union, a string.
    memory.PutU32(kFirst, 11);
    // First links to second. Second's next stays 0 because the region starts zeroed, so the list
    // ends there.
    memory.PutU32(kFirst + 4, kSecond);
    // The 6 bytes include the terminator, so "first" fills name[0..5].
    memory.Put(kFirst + 8, "first", 6);
    memory.PutU32(kSecond, 22);
    memory.PutU32(kP, kFirst);
    // The table holds 100 + i, so table[5] is 105 and table[9] is 109.
    for (uint32_t i = 0; i < 10; ++i) memory.PutU32(kTable + 4 * i, 100 + i);
    memory.PutU32(kShade, 6);
    // 0x41 reads as 65 through i and as 'A' through c.
    memory.PutU32(kMixed, 0x41);
    memory.PutU32(kText, kString);
    // The tab is stored raw and comes out escaped as \t. The 4 bytes include the terminator.
    memory.Put(kString, "a\tb", 4);

    // walk(p = &first, count = 3) with i = 2, zero = 0, k in EBX = 7.
    s.registers.ebp = kFrame;
    // ESP lies 0x20 below EBP, which takes in the locals down to -12.
    s.registers.esp = kFrame - 0x20;
    s.registers.eip = kWalkStart + 0x15;
    s.registers.ebx = 7;
    memory.PutU32(kFrame + 8, kFirst);
    memory.PutU32(kFrame + 12, 3);
    memory.PutU32(kFrame - 4, 2);
    memory.PutU32(kFrame - 8, 0);
    // The local pt points at second, while p points at first.
    memory.PutU32(kFrame - 12, kSecond);
}

ValueProgram::~ValueProgram() {
    ReleaseDebugInfo(&s.image);
}

void ValueProgram::UseTypes(const std::vector<uint8_t>& offsets_and_records, uint32_t count) {
    // The table's pointers point into this copy, so the previous buffer is dropped only after they
    // are repointed. Count times 4 bytes of offsets come first, and end is the copy's exact end.
    type_bytes = offsets_and_records;
    TypeTable& t = s.image.facts.types;
    t.count = count;
    t.offsets = type_bytes.data();
    t.records = type_bytes.data() + 4 * count;
    t.end = type_bytes.data() + type_bytes.size();
}

void ValueProgram::AddGlobal(const std::string& name, uint16_t type, uint32_t address) {
    auto* symbol = new DebugSymbol{};
    symbol->name = name;
    // Type 0x0205 symbols become kind 0x0205, and any other type becomes a 0x0202 data symbol.
    symbol->kind = type == 0x0205 ? 0x0205 : 0x0202;
    symbol->type = type;
    symbol->address = address;
    HashInsert(&s.image.facts.globals, symbol);
}
