// The executable reports over truncated and damaged programs and DLLs: refused or shown,
// never a crash or a read outside the file (also run under AddressSanitizer).
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "tests/support/recorded_reports.h"
#include "tests/tools/object_fixture.h"
#include "tools/exe_report.h"

namespace {

void ReportOn(const std::vector<uint8_t>& from, size_t size) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
    std::copy(from.begin(), from.begin() + static_cast<long>(size), exact.get());
    std::vector<std::string> lines;
    IdentifyExecutable({exact.get(), uint32_t(size)}, "damaged", &lines);
    ExecutableStatistics({exact.get(), uint32_t(size)}, "damaged", &lines);
}

TEST(ExeMutations, DamagedProgramsAndDllsAreShownOrRefused) {
    RecordedReports reports;
    std::mt19937 random(1184);
    for (const char* name : {"prog.exe", "callee.dll"}) {
        std::vector<uint8_t> pristine = ReadBytes(ToolsFixture(name));
        ASSERT_GT(pristine.size(), 4096u);
        for (size_t size = 0; size < 4096; size += 7) ReportOn(pristine, size);
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = pristine;
            // Damage falls in the headers and directories, where the offsets are.
            for (int i = 0; i < 6; ++i) bytes[random() % (random() % 2 ? 1024 : bytes.size())] = uint8_t(random());
            ReportOn(bytes, random() % 3 ? bytes.size() : random() % bytes.size());
        }
    }
}

}  // namespace
