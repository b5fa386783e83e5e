#pragma once
// A stopped program made in memory for the value tests: one module with two functions and
// line numbers, globals of every kind of type, type records built here, and a debuggee
// memory of a few regions (data, stack, code) that a test may change.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "debugger/debug_session.h"
#include "debugger/value_format.h"

// Type indexes of the made-up program.
enum ValueType : uint16_t {
    kNodeFields = 0x1000, kNode, kNodePointer, kName8, kInt10, kColourFields, kColour, kValueFields, kValue,
    kSelfPointer, kLoop, kLoopFields, kProc, kSelfArray, kBuffer, kTypeCount = kBuffer - 0x1000 + 1,
};

// Where things are in the debuggee.
enum ValueAddress : uint32_t {
    kCodeStart = 0x401000, kMainStart = 0x401000, kWalkStart = 0x401100, kCodeEnd = 0x402000,
    kFirst = 0x403000, kSecond = 0x403010, kP = 0x403020, kTable = 0x403030, kShade = 0x403060, kMixed = 0x403064,
    kText = 0x403070, kString = 0x403080, kScalars = 0x4030A0, kBig = 0x404000,
    kStackStart = 0x120000, kStackEnd = 0x121000, kFrame = 0x120F00, kDllCode = 0x7B001000,
};

// Type records: a length word, the leaf, the body.
struct TypeBuilder {
    std::vector<uint8_t> records;
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> r;
    TypeBuilder& U8(uint8_t v) { r.push_back(v); return *this; }
    TypeBuilder& U16(uint16_t v) { return U8(uint8_t(v)).U8(uint8_t(v >> 8)); }
    TypeBuilder& Name(const std::string& s) { U8(uint8_t(s.size())); r.insert(r.end(), s.begin(), s.end()); return *this; }
    TypeBuilder& Pad() { while (r.size() % 4) U8(uint8_t(0xF0 + (4 - r.size() % 4))); return *this; }
    void End();  // closes the record under construction
};
std::vector<uint8_t> ValueTypeRecords(std::vector<uint32_t>* offsets);

struct FakeMemory {
    std::map<uint32_t, std::vector<uint8_t>> regions;  // start -> bytes
    uint8_t* At(uint32_t address, uint32_t size);
    void Put(uint32_t address, const void* bytes, uint32_t size);
    void PutU32(uint32_t address, uint32_t value) { Put(address, &value, 4); }
    DebugTarget Target();
};

struct ValueProgram {
    FakeMemory memory;
    DebugSession s;
    std::vector<uint8_t> type_bytes;  // offsets, then records; exactly sized
    DebugFunction* main = nullptr;
    DebugFunction* walk = nullptr;

    ValueProgram();
    ~ValueProgram();
    void UseTypes(const std::vector<uint8_t>& offsets_and_records, uint32_t count);
    void AddGlobal(const std::string& name, uint16_t type, uint32_t address);
    ValueScope Scope() { return ScopeOf(s); }
};
