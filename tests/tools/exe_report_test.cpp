// The components and statistics of executables: a program and a DLL linked by the cross
// compiler, checked against objdump, and the debugger's fixture with CodeView modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "tests/debugger/fixture_gen/fixture_programs.h"
#include "tests/support/recorded_reports.h"
#include "shell/format_buffer.h"
#include "tests/tools/object_fixture.h"
#include "tools/exe_report.h"

namespace {

std::string Objdump(const std::string& options, const std::string& path) {
    // Runs the configured objdump on the path and returns its output.
    return RunCommand(std::string(TOOLS_OBJDUMP) + " " + options + " " + path);
}

std::vector<std::string> Identify(const std::vector<uint8_t>& bytes, const char* name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(IdentifyExecutable({bytes.data(), uint32_t(bytes.size())}, name, &lines));
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// objdump -p: each imported DLL with its number of functions.
std::map<std::string, int> ObjdumpImports(const std::string& path) {
    std::map<std::string, int> imports;
    std::istringstream lines(Objdump("-p", path));
    std::string line, dll;
    // True while the lines after a "Member-Name" heading are listing the functions of the current
    // DLL.
    bool members = false;
    while (std::getline(lines, line)) {
        if (line.find("DLL Name: ") != std::string::npos) {
            dll = line.substr(line.find("DLL Name: ") + 10);
            imports[dll];  // listed even without a function
            members = false;
        } else if (line.find("Member-Name") != std::string::npos) {
            members = true;
        } else if (members && line.find_first_not_of(" \t") == std::string::npos) {
            members = false;
        } else if (members) {
            ++imports[dll];
        }
    }
    return imports;
}

TEST(ExeReport, AProgramsSectionsAndImportsAgreeWithObjdump) {
    std::string path = ToolsFixture("prog.exe");
    std::vector<std::string> lines = Identify(ReadBytes(path), "prog.exe");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].find("prog.exe: 32-bit Windows program, machine 0x14C"), 0u) << lines[0];
    std::map<std::string, int> imports = ObjdumpImports(path);
    ASSERT_TRUE(imports.count("KERNEL32.dll"));
    // Every DLL that objdump names must appear with the same function count.
    for (auto& [dll, count] : imports) EXPECT_TRUE(Has(lines, FormatText("  %s (%d functions)", dll.c_str(), count))) << dll;
    EXPECT_TRUE(Has(lines, FormatText("Imports from %u DLLs:", unsigned(imports.size()))));
    EXPECT_TRUE(Has(lines, "      GetLastError"));
    std::istringstream sections(Objdump("-h", path));
    std::string row;
    int listed = 0;
    while (std::getline(sections, row)) {
        std::istringstream fields(row);
        int index;
        std::string name;
        // Rows that do not begin with a number and a name, such as headings and flag lines, are
        // skipped.
        if (!(fields >> index >> name)) continue;
        ++listed;
        bool found = std::any_of(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.rfind("  " + name + " ", 0) == 0; });
        EXPECT_TRUE(found) << name;
    }
    // More than three parsed rows shows that the parsing matched real section rows, so the loop
    // did not pass by checking nothing.
    EXPECT_GT(listed, 3);
    EXPECT_TRUE(Has(lines, "No exports"));
    EXPECT_TRUE(Has(lines, "No CodeView information"));
}

TEST(ExeReport, ADllListsItsExports) {
    std::string path = ToolsFixture("callee.dll");
    std::vector<std::string> lines = Identify(ReadBytes(path), "callee.dll");
    EXPECT_EQ(lines[0].find("callee.dll: 32-bit Windows DLL"), 0u) << lines[0];
    std::string dump = Objdump("-p", path);
    for (const char* name : {"__reserved_helper", "helper_add", "shared_counter", "unused_in_callee"}) {
        // Each name must first appear in objdump's export table, at the end of a line after "] ".
        ASSERT_NE(dump.find(std::string("] ") + name + "\n"), std::string::npos) << name;
        bool listed = std::any_of(lines.begin(), lines.end(),
                                  [&](const std::string& l) { return l.rfind(std::string("      ") + name + " ", 0) == 0; });
        EXPECT_TRUE(listed) << name;
    }
    EXPECT_TRUE(Has(lines, "Exports of callee.dll (4 names, 4 functions):"));
}

TEST(ExeReport, CodeViewModulesOfTheDebuggerFixture) {
    FixtureImage program = FixtureProgram();
    // The image is written in memory from the fixture description, so the expected modules come
    // straight from that description.
    std::vector<uint8_t> bytes = WritePeImage(&program);
    std::vector<std::string> lines = Identify(bytes, "fixture.exe");
    EXPECT_TRUE(Has(lines, FormatText("CodeView modules (%u):", unsigned(program.modules.size()))));
    for (const FixtureModule& m : program.modules) {
        // Name padded to 16 characters, source file padded to 20, then the start and end code
        // addresses in eight hexadecimal digits.
        std::string start = FormatText("  %-16s %-20s 0x%08X-0x%08X", m.name.c_str(), m.source_file.c_str(),
                                       program.CodeAddress(m.code_start), program.CodeAddress(m.code_end));
        auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
        ASSERT_NE(line, lines.end()) << start;
        EXPECT_NE(line->find(FormatText("%u functions, %u lines", unsigned(m.functions.size()), unsigned(m.lines.size()))),
                  std::string::npos)
            << *line;
    }
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("  CodeView ", 0) == 0; }));

    std::vector<std::string> stats;
    ASSERT_TRUE(ExecutableStatistics({bytes.data(), uint32_t(bytes.size())}, "fixture.exe", &stats));
    uint64_t parts = 0;
    // From the third line up to the first blank one, each line is a part name (letters, dots,
    // blanks) followed by its size in bytes.
    for (size_t i = 2; i < stats.size() && !stats[i].empty(); ++i) {  // the parts, up to the first blank line
        unsigned long long bytes_of_part;
        char what[64];
        ASSERT_EQ(sscanf(stats[i].c_str(), " %63[A-Za-z. ] %llu", what, &bytes_of_part), 2) << stats[i];
        parts += bytes_of_part;
    }
    // The part sizes must add up to the size of the file.
    EXPECT_EQ(parts, bytes.size()) << "the parts add up to the file";
    unsigned functions = 0, line_entries = 0;
    for (const FixtureModule& m : program.modules) {
        functions += unsigned(m.functions.size());
        line_entries += unsigned(m.lines.size());
    }
    EXPECT_TRUE(Has(stats, FormatText("%u modules, %u functions, %u line entries", unsigned(program.modules.size()),
                                      functions, line_entries)));
}

TEST(ExeReport, AnObjectIsNotAnExecutable) {
    RecordedReports reports;
    std::vector<uint8_t> bytes = ReadBytes(ToolsFixture("caller.o"));
    std::vector<std::string> lines;
    EXPECT_FALSE(IdentifyExecutable({bytes.data(), uint32_t(bytes.size())}, "caller.o", &lines));
    EXPECT_FALSE(ExecutableStatistics({bytes.data(), uint32_t(bytes.size())}, "caller.o", &lines));
    // Each of the two calls records one error, and neither adds any lines.
    EXPECT_EQ(reports.errors, std::vector<std::string>(2, "Unrecognized file format"));
    EXPECT_TRUE(lines.empty());
}

}  // namespace
