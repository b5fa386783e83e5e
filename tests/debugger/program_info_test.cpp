// The texts of "Program information" that do not come straight from the system: the
// threads page with its child processes, and the function information box.
#include <gtest/gtest.h>

#include "debugger/program_info.h"
#include "tests/debugger/fixture_session.h"

namespace {

TEST(ProgramInfo, ThreadsPageListsThreadsThenChildProcesses) {
    // The arguments are the main thread id, then threads as {id, local base, stopped}, then child
    // processes as {id, main thread, finished}. A true flag prints Stopped or Finished, and false
    // prints Running.
    std::vector<std::string> lines =
        ThreadsPage(12, {{12, 0x7ffde000, false}, {31, 0x7ffdd000, true}}, {{140, 141, false}, {150, 151, true}});
    std::vector<std::string> expected = {
        "Main thread: 12",
        "[Thread id:   12] LocalBase: 0x7ffde000 Running",
        "[Thread id:   31] LocalBase: 0x7ffdd000 Stopped",
        "Child processes:",
        "[Process id  140] Main thread  141, Running",
        "[Process id  150] Main thread  151, Finished",
    };
    EXPECT_EQ(lines, expected);
}

TEST(ProgramInfo, FunctionInformationNamesFunctionStubOrNothing) {
    FixtureSession f;
    DebugFunction* add = f.Function("add");
    ASSERT_NE(add, nullptr);
    int module = ModuleByAddress(f.s.image, add->start);
    ASSERT_GT(module, 0);
    std::string source = f.s.image.modules[size_t(module)].source_file;
    ASSERT_FALSE(source.empty());
    char expected[256];
    snprintf(expected, sizeof expected, "Procedure %s, address 0x%x\nModule %s", add->name.c_str(), add->start, source.c_str());
    // An address just before the function's end still reports the function's start address and its
    // module's source file.
    EXPECT_EQ(FunctionInformation(f.s.image, add->end - 1), expected) << "any address inside names the start";

    ASSERT_FALSE(f.s.image.imports.empty());
    const ImportStub& stub = f.s.image.imports[0];
    snprintf(expected, sizeof expected, "Procedure %s, address 0x%x\nModule unknown", stub.function.c_str(), stub.stub);
    // An import stub is named by its imported function at the stub address, with no module.
    EXPECT_EQ(FunctionInformation(f.s.image, stub.stub), expected);

    // An address in no function and no stub prints unknown for both the name and the module.
    EXPECT_EQ(FunctionInformation(f.s.image, 0x10), "Procedure unknown, address 0x10\nModule unknown");
}

}  // namespace
