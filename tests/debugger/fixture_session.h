/*
 * Builds the fixture image, writes it out as a PE file, maps it and loads it into a DebugSession.
 * It then points the session's read and write callbacks at At, so every engine access lands in the
 * mapped image bytes or in the 4 KiB stack vector. The members initialise in declaration order,
 * and each one uses those before it. Tests plant frames with PutU32 before they drive the engine.
 */
#pragma once
// A session over the fixture program mapped at its base with a small stack below it: what
// the listing and the profiler read through the engine's memory interface.
#include <cstring>

#include "debugger/debug_session.h"
#include "tests/debugger/dbginfo_fixture.h"

struct FixtureSession {
    FixtureImage fixture = FixtureProgram();
    std::vector<uint8_t> file = WritePeImage(&fixture);
    MappedImage mapped{fixture, file};
    uint32_t stack_base = 0x00200000;
    std::vector<uint8_t> stack = std::vector<uint8_t>(0x1000);
    DebugSession s;

    FixtureSession() {
        LoadExecutable(&s.image, file.data(), uint32_t(file.size()), fixture.base, "fixture.exe", false);
        ResolveImportStubs(&s.image, mapped.Reader());
        // The callbacks cast this context back to the FixtureSession, so the object has to stay
        // where it was constructed.
        s.target.context = this;
        s.target.read = [](void* c, uint32_t a, void* out, uint32_t n) {
            uint8_t* p = static_cast<FixtureSession*>(c)->At(a, n);
            if (p) memcpy(out, p, n);
            return p != nullptr;
        };
        s.target.write_byte = [](void* c, uint32_t a, uint8_t b) {
            uint8_t* p = static_cast<FixtureSession*>(c)->At(a, 1);
            if (p) *p = b;
            return p != nullptr;
        };
    }
    // The image is tried first, then the stack. The range must fit whole, and the 64-bit sum keeps
    // it from wrapping. For example, At(0x200FFE, 4) gives 0xFFE + 4 > 0x1000, so it returns null
    // and the read fails.
    uint8_t* At(uint32_t address, uint32_t size) {
        if (address >= mapped.base && address - mapped.base + uint64_t(size) <= mapped.memory.size())
            return mapped.memory.data() + (address - mapped.base);
        if (address >= stack_base && address - stack_base + uint64_t(size) <= stack.size()) return stack.data() + (address - stack_base);
        return nullptr;
    }
    // At's result is not checked here, so the address must lie in the image or the stack.
    void PutU32(uint32_t address, uint32_t value) { memcpy(At(address, 4), &value, 4); }
    DebugFunction* Function(const char* name) {
        int module = 0;
        return FunctionByName(s.image, name, &module);
    }
};
