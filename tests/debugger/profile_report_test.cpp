// The profile report over the fixture program: samples charged along the frame chain, the
// tables sorted by hits, columns pushed by long names, the empty and all-caller cases, and
// a report file replaced only when complete.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "debugger/profile_report.h"
#include "debugger/profile_sample.h"
#include "tests/debugger/fixture_session.h"

namespace {

namespace fs = std::filesystem;

// One set of header facts serves every report here. They only appear in the report's heading
// lines.
const ProfileFacts kFacts{"loop.exe -n", "Sun Dec 13 10:00:00 2026", 40};

// A build failure is flagged by EXPECT_TRUE, but the text is still returned so the comparison
// after it can show what came out.
std::string Report(const DebugImage& image) {
    std::string text;
    EXPECT_TRUE(BuildProfileReport(image, kFacts, &text));
    return text;
}

// getline drops each newline and keeps blank lines as empty strings, so section gaps stay in the
// expected vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Samples in a function called from main: a frame at EBP whose return address is in main,
// and above it a frame that ends the walk.
struct Sampled : FixtureSession {
    // The frame sits in the middle of the stack, with room for the caller's frame 0x100 above it.
    uint32_t frame = stack_base + 0x800;
    Sampled() {
        // The saved EBP links to the caller's frame, and the return address 8 bytes into main
        // makes the walk charge main as a caller.
        PutU32(frame, frame + 0x100);
        PutU32(frame + 4, Function("main")->start + 8);
        // A zero saved EBP and a zero return address stop the frame walk here.
        PutU32(frame + 0x100, 0);
        PutU32(frame + 0x104, 0);
    }
    void Sample(const char* function, int times) {
        Registers r;
        // EIP is 2 bytes into the named function, which keeps it inside that function. Each call
        // charges the same frame chain the given number of times.
        r.eip = Function(function)->start + 2;
        r.ebp = frame;
        for (int i = 0; i < times; ++i) ChargeProfileSample(&s.image, s.target, r, ProfileEntryFunction(s.image));
    }
};

TEST(ProfileReport, HotFunctionLeadsAndCallerOnlyShowsZero) {
    Sampled p;
    p.Sample("sum_table", 30);
    p.Sample("add", 6);
    p.Sample("move_point", 4);
    EXPECT_EQ(p.Function("sum_table")->samples_on_top, 30u);
    EXPECT_EQ(p.Function("main")->samples_on_top, 0u);
    EXPECT_EQ(p.Function("main")->samples_as_caller, 40u);
    std::vector<std::string> lines = Lines(Report(p.s.image));
    std::vector<std::string> expected = {
        "Morla profiler.", "Command: \"loop.exe -n\"", "Generated Sun Dec 13 10:00:00 2026", std::string(80, '='),
        "Function name                 |Direct hits|Child Hits|   %", std::string(80, '='),
        "_sum_table                    |         30|         0| 75.00 main.c",
        "_add                          |          6|         0| 15.00 main.c",
        "_move_point                   |          4|         0| 10.00 util.c",
        "_main                         |          0|        40|  0.00 main.c",
        "", "Sorted by modules",
        "main.c                        |         36|",
        "util.c                        |          4|",
        "", "", "Total profiler stops:                   40", "Total direct module hits:               40"};
    EXPECT_EQ(lines, expected);
}

// A name longer than the 30-column field is written whole and pushes the rest of the line right.
// With hits in one module only, the module table is left out, and 2 of 2 hits print as 100.00.
TEST(ProfileReport, LongNamesPushTheColumnsAndOneModuleHasNoModuleTable) {
    Sampled p;
    p.Sample("add", 2);
    p.Function("add")->name = "_a_function_name_of_more_than_thirty_characters";
    std::string text = Report(p.s.image);
    EXPECT_NE(text.find("\n_a_function_name_of_more_than_thirty_characters|          2|         0| 100.00 main.c\n"),
              std::string::npos) << text;
    EXPECT_EQ(text.find("Sorted by modules"), std::string::npos);
}

// With no direct hits at all, the share would be 0 / 0. The report must print 0.00 and never
// "nan".
TEST(ProfileReport, OnlyCallerHitsPrintZeroPercent) {
    FixtureSession f;
    f.Function("main")->samples_as_caller = 3;
    std::string text = Report(f.s.image);
    EXPECT_NE(text.find("|          0|         3|  0.00 main.c"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos);
}

// A session with no samples, or with samples only in a DLL, yields false.
TEST(ProfileReport, NoReportWithoutHitsInTheProgramsFunctions) {
    FixtureSession f;
    std::string text = "untouched";
    EXPECT_FALSE(BuildProfileReport(f.s.image, kFacts, &text));
    LoadedDll dll;  // samples that all fell into a DLL
    dll.system_name = "c:\\windows\\system32\\kernel32.dll";
    dll.samples = 12;
    f.s.image.dlls = &dll;
    EXPECT_FALSE(BuildProfileReport(f.s.image, kFacts, &text));
    // The image is unhooked from the local LoadedDll before it goes out of scope.
    f.s.image.dlls = nullptr;
}

// The DLL shares are of DLL hits only: ntdll has 3 of 4, so 75.00, and kernel32 has 1 of 4, so
// 25.00. They are sorted by hits and named without their directory.
TEST(ProfileReport, DllTableShowsSharesOfDllHits) {
    Sampled p;
    p.Sample("add", 1);
    LoadedDll a, b;
    a.system_name = "c:\\windows\\system32\\kernel32.dll";
    a.samples = 1;
    b.system_name = "c:\\windows\\system32\\ntdll.dll";
    b.samples = 3;
    a.next = &b;
    p.s.image.dlls = &a;
    std::string text = Report(p.s.image);
    p.s.image.dlls = nullptr;
    EXPECT_NE(text.find("\nDlls                                  Hits|     % \n"
                        "ntdll.dll                                3| 75.00 \n"
                        "kernel32.dll                             1| 25.00 \n"),
              std::string::npos) << text;
}

TEST(ProfileReport, FileIsReplacedOnlyWhenComplete) {
    // The directory name includes the process id, so runs going on at the same time don't share
    // it.
    fs::path dir = fs::temp_directory_path() / ("profile-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string path = (dir / kProfileFileName).string(), error;
    ASSERT_TRUE(WriteProfileReport(path, "first\n", &error)) << error;
    ASSERT_TRUE(WriteProfileReport(path, "second\n", &error)) << error;
    std::stringstream read;
    read << std::ifstream(path, std::ios::binary).rdbuf();
    // The second write replaced the first entirely, and its "\n" was written as "\r\n".
    EXPECT_EQ(read.str(), "second\r\n");
    // A report that cannot be written is reported and leaves nothing behind.
    std::string blocked = (dir / "no-such-dir" / kProfileFileName).string();
    EXPECT_FALSE(WriteProfileReport(blocked, "third\n", &error));
    EXPECT_FALSE(error.empty());
    // The failed write left no partial or temporary file: only the first report is in the
    // directory.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

}  // namespace
