// The build functions in this process, with the suite's stand-ins: a project with an
// error, the message file read back, the parsed line, and builds that cannot start.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "build/build_run_w32.h"
#include "build/build_state.h"
#include "build/diagnostic.h"
#include "build/makefile.h"
#include "build/makefile_host_w32.h"
#include "config/compiler_root.h"
#include "config/memory_store.h"
#include "config/store.h"
#include "project/current_project.h"
#include "project/file_system.h"
#include "project/project_session_w32.h"
#include "shell/app_state_w32.h"
#include "shell/settings_w32.h"
#include "shell/shell_hooks_w32.h"
#include "tests/support/morla_process_w32.h"
#include "tests/support/recorded_reports.h"

namespace {

// The application state that SetUp installs as g_app, shared by every test in this file.
AppState g_state{};

// Writes in binary mode, so the sources keep their bare LF endings.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Drops FsReadFile's result; the stop test treats an empty string as "no pid written yet".
std::string ReadWholeFileOr(const std::string& path) {
    std::string text;
    FsReadFile(path, text);
    return text;
}

// Pumps this thread's messages until the build state is idle again.
void WaitForBuild() {
    // Runs at most 600 rounds of 50 ms, about 30 seconds. The build's results are posted to a
    // window that waits for them, so messages are dispatched here rather than slept through.
    for (int i = 0; i < 600 && CurrentBuildState() != BuildState::Idle; ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(50);
    }
    ASSERT_EQ(CurrentBuildState(), BuildState::Idle);
}

class BuildW32 : public ::testing::Test {
protected:
    // Points the program at the suite's compiler root from MORLA_SUITE_ROOT and stores it in a
    // freshly cleared store. Later, PATH gets the root's bin directory in front, so make and the
    // compiler are found there first.
    void SetUp() override {
        g_app = &g_state;
        g_state.compiler_root = EnvPath("MORLA_SUITE_ROOT");
        SetStoreBackend(nullptr);
        ClearMemoryStore();
        ASSERT_TRUE(StoreCompilerRoot(g_state.compiler_root.c_str()));
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The process id in the name keeps concurrent runs of the suite in separate directories.
        dir_ = std::string(temp) + "morla_build_test_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir_.c_str(), nullptr);
        old_dir_ = FsWorkingDirectory();
        std::string path = EnvPath("MORLA_SUITE_ROOT") + "\\bin;" + std::string(getenv("PATH") ? getenv("PATH") : "");
        SetEnvironmentVariableA("PATH", path.c_str());
        Write(dir_ + "\\hello.c", "#include \"util.h\"\nint main(void) {\n#error undeclared identifier 'x'\n"
                                  "#warning unused variable\n}\n");
        Write(dir_ + "\\util.c", "#include \"util.h\"\nint util(void) { return 1; }\n");
        Write(dir_ + "\\util.h", "int util(void);\n");
        ClearCurrentProject();
        g_config.projects.clear();
        ASSERT_TRUE(CreateProject("hello", dir_, kConsoleApp));
        // Project file names are kept in upper case, the form the tests expect back.
        g_project.files = {"UTIL.H", "UTIL.C", "HELLO.C"};
    }
    void TearDown() override {
        ClearCurrentProject();
        // The old working directory is restored before the tree is removed, since Windows cannot
        // delete a directory that is a process's current directory.
        FsChangeDirectory(old_dir_);
        std::string command = "cmd /c rmdir /s /q \"" + dir_ + "\"";
        RunAndWait(command, SW_HIDE);
        ClearMemoryStore();
    }

    std::string dir_, old_dir_;
    RecordedReports reports_;
};

TEST_F(BuildW32, ProjectWithAnErrorReportsItsLineAndReturnCode) {
    // The generated Makefile lists UTIL.C's dependencies under a UTIL_C variable continued with a
    // backslash and CR LF. util.h appears there because the dependency scan followed the #include.
    ASSERT_TRUE(GenerateMakefile(g_project, CurrentEnvironment(), Win32MakefileHost()));
    std::string makefile;
    ASSERT_TRUE(FsReadFile(PathJoin(g_project.make.make_dir, "Makefile"), makefile));
    EXPECT_NE(makefile.find("UTIL_C=\\\r\n\t"), std::string::npos) << makefile;
    EXPECT_NE(makefile.find("util.h\\\r\n"), std::string::npos) << "dependencies from the scan";

    // StartBuild moves the state to Running at once, and while it runs BeginBuildRun refuses.
    ASSERT_TRUE(StartBuild());
    EXPECT_EQ(CurrentBuildState(), BuildState::Running);
    EXPECT_TRUE(g_app->build_running);
    EXPECT_FALSE(BeginBuildRun()) << "a second build cannot start";
    WaitForBuild();
    EXPECT_FALSE(g_app->build_running);
    // The failed compile makes make return 2, and the closing line repeats that code.
    EXPECT_EQ(g_project.exit_code, 2);
    const auto& lines = BuildResultLines();
    ASSERT_GE(lines.size(), 3u) << lines[0];
    EXPECT_EQ(lines.back().rfind("Compilation + link time:", 0), 0u);
    EXPECT_NE(lines.back().find(", Return code: 2"), std::string::npos) << lines.back();
    // make's commands come with the messages, each message after the command that made it.
    size_t command = lines.size(), error = lines.size();
    // Both indexes start at size(), meaning "not found". command ends as the last compile line for
    // hello.c, and error as the first line starting with Error.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find_first_of("\r\t"), std::string::npos) << lines[i];
        if (lines[i].find("rmc.exe -c") != std::string::npos && lines[i].find("hello.c") != std::string::npos) command = i;
        if (lines[i].rfind("Error ", 0) == 0 && error == lines.size()) error = i;
    }
    EXPECT_LT(command, error);
    ASSERT_LT(error, lines.size());
    bool error_seen = false, warning_seen = false;
    for (const std::string& line : lines) {
        // hello.c is resolved against dir_ and upper-cased. The error comes back as "[3]:" plus
        // its text, and the warning as the word warning plus its text.
        auto d = ParseDiagnostic(line, dir_);
        if (!d) continue;
        EXPECT_NE(d->file.find("HELLO.C"), std::string::npos) << line;
        if (d->line == 3) {
            error_seen = true;
            EXPECT_EQ(d->text, "[3]:undeclared identifier 'x'");
        }
        if (d->line == 4) {
            warning_seen = true;
            EXPECT_EQ(d->text, "warning unused variable");
        }
    }
    EXPECT_TRUE(error_seen);
    EXPECT_TRUE(warning_seen);

    // Mended, the project builds and says so; the up-to-date test then lets the run go on.
    Write(dir_ + "\\hello.c", "#include \"util.h\"\nint main(void) { return util(); }\n");
    ASSERT_TRUE(StartBuild());
    WaitForBuild();
    EXPECT_EQ(g_project.exit_code, 0);
    ASSERT_GE(BuildResultLines().size(), 2u);
    // On success, the line before the closing one is the link command, and the closing line names
    // the exe and the time taken.
    EXPECT_NE(BuildResultLines()[BuildResultLines().size() - 2].find("rmclnk"), std::string::npos);
    EXPECT_EQ(BuildResultLines().back().rfind("hello.exe built sucessfully. (", 0), 0u) << BuildResultLines().back();
    EXPECT_TRUE(FsIsFile(PathJoin(g_project.make.make_dir, "hello.exe")));
    // Right after the build the target is newer than every source, so no question is asked.
    EXPECT_TRUE(TargetIsUpToDate());
    EXPECT_TRUE(reports_.questions.empty());
    // Waits more than a second so that util.c's new modification time is clearly later than
    // hello.exe's.
    Sleep(1100);
    Write(dir_ + "\\util.c", "#include \"util.h\"\nint util(void) { return 2; }\n");
    reports_.answers.push_back(AskAnswer::No);
    // With util.c newer, TargetIsUpToDate asks whether to rebuild; answered No, it still returns
    // true.
    EXPECT_TRUE(TargetIsUpToDate());
    ASSERT_EQ(reports_.questions.size(), 1u);
    EXPECT_EQ(reports_.questions[0], "hello.exe is not up-to-date.\nRebuild?");
}

// Every legal Windows file name builds, in a directory whose name holds a blank.
TEST_F(BuildW32, SourcesWithOddNamesBuild) {
    // The directory name holds a blank, and the file names hold #, ;, =, $, % and an apostrophe,
    // characters that make or the command shell can treat specially.
    std::string dir = dir_ + "\\odd names";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::vector<std::string> names = {"my file.c", "a#b.c", "x;y.c", "p=q.c", "d$e.c", "50%.c", "it's.c"};
    g_project.files.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        Write(dir + "\\" + names[i], "int f" + std::to_string(i) + "(void) { return 0; }\n");
        // Project entries are the upper-cased names, while the files on disk keep their case.
        g_project.files.push_back(UpperText(names[i]));
    }
    // main.c includes a header whose name holds a blank, so the build also depends on a header
    // path with a blank.
    Write(dir + "\\main.c", "#include \"my head.h\"\nint main(void) { return 0; }\n");
    Write(dir + "\\my head.h", "int f0(void);\n");
    g_project.files.push_back("MAIN.C");
    g_project.sources_dir = dir;
    g_project.exe = "odd app.exe";
    ASSERT_TRUE(GenerateMakefile(g_project, CurrentEnvironment(), Win32MakefileHost()));
    ASSERT_TRUE(StartBuild());
    WaitForBuild();
    EXPECT_EQ(g_project.exit_code, 0) << BuildResultLines().back();
    EXPECT_TRUE(FsIsFile(PathJoin(g_project.make.make_dir, "odd app.exe")));
    for (const std::string& name : names)
        EXPECT_TRUE(FsIsFile(PathJoin(g_project.make.make_dir, name.substr(0, name.size() - 2) + ".obj"))) << name;
    EXPECT_TRUE(reports_.errors.empty()) << reports_.errors[0];
}

// Stop build ends the compiler make started, not only make; the build returns to idle.
TEST_F(BuildW32, StopEndsTheWholeTreeOfProcesses) {
    // #sleep 60 keeps the compiler busy, so the build is still running when the test stops it.
    Write(dir_ + "\\hello.c", "#sleep 60\nint main(void) { return 0; }\n");
    ASSERT_TRUE(GenerateMakefile(g_project, CurrentEnvironment(), Win32MakefileHost()));
    // The compiler writes its process id to rmc.pid in the make directory. Any old file is deleted
    // first so a stale id from an earlier run is not read.
    std::string pid_file = PathJoin(g_project.make.make_dir, "rmc.pid");
    DeleteFileA(pid_file.c_str());
    ASSERT_TRUE(StartBuild());
    std::string pid;
    // Polls up to 300 times at 100 ms, about 30 seconds, until the pid file holds text.
    for (int i = 0; i < 300 && (pid = ReadWholeFileOr(pid_file)).empty(); ++i) Sleep(100);
    ASSERT_FALSE(pid.empty()) << "the compiler did not start";
    // SYNCHRONIZE is the one access right WaitForSingleObject needs to learn when the compiler
    // ends.
    HANDLE compiler = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(pid)));
    ASSERT_NE(compiler, nullptr);
    // A StartBuild during a build returns false and asks the running build to stop.
    EXPECT_FALSE(StartBuild()) << "while a build runs, Make asks it to stop";
    WaitForBuild();
    EXPECT_EQ(WaitForSingleObject(compiler, 5000), WAIT_OBJECT_0) << "the compiler still runs";
    CloseHandle(compiler);
    // A stopped build leaves a non-zero exit code.
    EXPECT_NE(g_project.exit_code, 0);
    EXPECT_FALSE(g_app->build_running);
}

// When the results cannot be posted to the window that waits for them, the build still
// returns to idle.
TEST_F(BuildW32, ABuildWhoseResultsCannotBePostedStillEnds) {
    Write(dir_ + "\\hello.c", "#sleep 1\nint main(void) { return 0; }\n");
    ASSERT_TRUE(GenerateMakefile(g_project, CurrentEnvironment(), Win32MakefileHost()));
    ASSERT_TRUE(StartBuild());
    // The sink is a message-only window, found by class name under HWND_MESSAGE. Destroying it
    // while the compiler sleeps for a second leaves the results with nowhere to go.
    HWND sink = FindWindowExA(HWND_MESSAGE, nullptr, "MorlaBuildSink", nullptr);
    ASSERT_NE(sink, nullptr);
    DestroyWindow(sink);
    // This loop sleeps without dispatching messages, so the state can only return to Idle through
    // the build's own path.
    for (int i = 0; i < 300 && CurrentBuildState() != BuildState::Idle; ++i) Sleep(100);
    EXPECT_EQ(CurrentBuildState(), BuildState::Idle);
    EXPECT_FALSE(g_app->build_running);
    ASSERT_TRUE(StartBuild()) << "a later build starts";
    WaitForBuild();
    EXPECT_EQ(g_project.exit_code, 0);
}

TEST_F(BuildW32, BuildsThatCannotStartAreReportedAndLeaveTheStateIdle) {
    ASSERT_TRUE(GenerateMakefile(g_project, CurrentEnvironment(), Win32MakefileHost()));
    // A make path that cannot exist. StartBuild still returns true, the failure is reported once
    // the launch is tried, and the state then goes back to Idle.
    g_project.make.make_name = "Z:\\no\\such\\make.exe";
    ASSERT_TRUE(StartBuild());
    WaitForBuild();
    ASSERT_EQ(reports_.errors.size(), 1u);
    EXPECT_EQ(reports_.errors[0], "Impossible to execute 'Z:\\no\\such\\make.exe'");
    EXPECT_FALSE(g_app->build_running);

    reports_.errors.clear();
    // A missing make directory is caught before anything starts: StartBuild returns false and the
    // state never leaves Idle.
    g_project.make.make_dir = dir_ + "\\missing";
    EXPECT_FALSE(StartBuild());
    ASSERT_EQ(reports_.errors.size(), 1u);
    EXPECT_EQ(reports_.errors[0].rfind("The make directory " + dir_ + "\\missing\ndoes not exist.", 0), 0u);
    EXPECT_EQ(CurrentBuildState(), BuildState::Idle);
}

TEST_F(BuildW32, ProjectCommandsAreRefusedWhileABuildRuns) {
    // BeginBuildRun alone marks a build as running, with no process started. Closing, opening and
    // creating a project must each be refused while it holds.
    ASSERT_TRUE(BeginBuildRun());
    EXPECT_FALSE(CloseCurrentProject(true));
    EXPECT_FALSE(OpenProjectNamed("hello"));
    EXPECT_FALSE(CreateProject("other", dir_, kConsoleApp));
    EndBuildRun();
    // There are three errors, one per refused command, and the first is the busy text. The current
    // project is still hello.
    ASSERT_EQ(reports_.errors.size(), 3u);
    EXPECT_EQ(reports_.errors[0], "Wait till make finishes");
    EXPECT_EQ(g_project.name, "hello");
}

std::string g_opened;
int g_line = 0;
// Hooks that record the file name and the line they receive, so the test can check where a click
// leads.
bool RecordOpen(const char* name, bool) {
    g_opened = name;
    return true;
}
void RecordLine(int line) { g_line = line; }

TEST_F(BuildW32, AClickOnAnyPartOfAWrappedMessageOpensItsFileAtItsLine) {
    // The shell hooks are saved and put back at the end, and the go-to-line hook is cleared, so
    // later tests see neither recorder.
    ShellHooks saved = g_shell_hooks;
    g_shell_hooks.open_file = RecordOpen;
    g_build_go_to_line = RecordLine;
    std::vector<std::string> lines = {"make: *** [hello.obj] Error 1", "Error hello.c: 3  undeclared identifier",
                                      " + 'averyveryverylongname'", " + and more", "Compilation + link time:0.1 sec, Return code: 2"};
    for (size_t clicked : {1u, 2u, 3u}) {
        g_opened.clear();
        g_line = 0;
        GoToDiagnosticLine(lines, clicked);
        EXPECT_EQ(g_opened, UpperText(PathJoin(FsWorkingDirectory(), "hello.c"))) << clicked;
        EXPECT_EQ(g_line, 3) << clicked;
    }
    g_opened.clear();
    GoToDiagnosticLine(lines, 4);
    GoToDiagnosticLine(lines, 0);
    EXPECT_TRUE(g_opened.empty()) << "lines that are no diagnostic open nothing";
    g_shell_hooks = saved;
    g_build_go_to_line = nullptr;
}

}  // namespace
