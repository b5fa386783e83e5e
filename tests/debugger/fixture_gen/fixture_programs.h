#pragma once
// The fixtures: a program of two modules that calls into two DLLs and exits with a known
// code, its variants, and a large generated program for the benchmark.
#include "tests/debugger/fixture_gen/fixture_image.h"

inline constexpr int kFixtureExitCode = 48;
inline constexpr uint32_t kFixtureDll1Base = 0x30000000, kFixtureDll2Base = 0x31000000;

// Type indexes of the program's global types.
enum FixtureType : uint16_t {
    kPointFields = 0x1000, kPointType, kPointPointer, kIntArray4, kColourFields, kColourType,
    kAddArgs, kAddProc, kValueFields, kValueUnion,
};

FixtureImage FixtureProgram();  // "fixture.exe"
FixtureImage FixtureDll(int which);  // 1: "fixdll1.dll" (twice), 2: "fixdll2.dll" (triple)
// Variants of the program: no COFF symbols, the debug directory in ".debug", a Fortran entry.
FixtureImage FixtureProgramWithoutSymbols();
FixtureImage FixtureProgramWithDebugSection();
FixtureImage FixtureFortranProgram();
// "large.exe": `functions` functions of `lines_per_function` lines, in modules "gen<n>.c".
FixtureImage LargeFixtureProgram(int functions, int lines_per_function, int functions_per_module = 200);
// Programs for the debug engine to run (tests/debugger/fixture_gen/fixture_targets.cpp):
// loop.exe, noexit.exe (no exit path), avcaught.exe, avfatal.exe, divzero.exe,
// output.exe (debug strings), threads.exe, callback.exe (called back by the system),
// recurse.exe, spawn.exe (runs avcaught.exe), jit.exe (its registers in __CurrentContext).
std::vector<FixtureImage> DebugTargets();
// Programs whose stops show values (tests/debugger/fixture_gen/value_targets.cpp): values.exe
// (locals of every kind, a recursion), overflow.exe (runs off its stack), sleeper.exe.
std::vector<FixtureImage> ValueTargets();
// The program's global types (FixtureType).
std::vector<std::vector<uint8_t>> FixtureTypes();
// Every fixture as (file name, image), laid out and written.
std::vector<FixtureImage> AllFixtures();
// The source text of a module, lines joined with CR LF.
std::string SourceText(const FixtureModule& module);
