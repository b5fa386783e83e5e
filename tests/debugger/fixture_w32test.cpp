// The generated fixtures really run: the program, calling into both fixture DLLs, exits
// with its known code; and the reader, built for Win32, reads it as natively.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "debugger/dbginfo.h"
#include "debugger/dbginfo_map_w32.h"
#include "tests/debugger/fixture_files_w32.h"

namespace {

DWORD RunToExit(const std::string& dir, const char* program) {
    std::string command = "\"" + dir + "\\" + program + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi))
        return 0xFFFFFFFF;
    DWORD code = 0xFFFFFFFE;
    if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    else TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

TEST(DebugFixturesW32, ProgramsRunToTheirExitCode) {
    std::string dir = WriteFixtures("morla_fixtures_");
    for (const char* program : {"fixture.exe", "fortran.exe", "dbgsect.exe", "nosyms.exe"})
        EXPECT_EQ(RunToExit(dir, program), DWORD(kFixtureExitCode)) << program;
    // The debugger's targets that end by themselves.
    for (const FixtureImage& target : DebugTargets()) {
        if (target.exit_code) EXPECT_EQ(RunToExit(dir, target.file_name.c_str()), DWORD(target.exit_code)) << target.file_name;
    }
    RemoveFixtures(dir);
}

// Through the file mapping, as the engine does; releasing closes every handle, so the
// file can be deleted afterwards.
TEST(DebugFixturesW32, ReaderReadsTheMappedProgram) {
    std::string dir = WriteFixtures("morla_fixtures_"), path = dir + "\\fixture.exe";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ImageView view;
    ASSERT_TRUE(MapImageFile(file, &view));
    DebugImage image;
    image.release_view = ReleaseImageView;
    ASSERT_TRUE(LoadExecutable(&image, view.view, view.size, 0x400000, "fixture.exe", false));
    image.facts.mapping = view.mapping;
    EXPECT_EQ(image.highest_module, 2);
    EXPECT_EQ(FindEntryFunction(&image), 1);
    EXPECT_EQ(LineOfAddress(image, 0x40100C), 14);
    ReleaseDebugInfo(&image);
    CloseHandle(file);
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    RemoveFixtures(dir);
}

}  // namespace
