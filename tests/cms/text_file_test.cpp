// Files CMS writes keep the name they have on disk.
#include "cms/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A Get through an archive or project that names the file "MAIN.C" writes main.c, and no
// second file appears beside it on a case-sensitive file system.
TEST(TextFile, ReplacingWritesTheFileUnderItsNameOnDisk) {
    fs::path dir = fs::temp_directory_path() / ("morla-cms-case-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "main.c", std::ios::binary) << "old\r\n";
    std::string error;
    ASSERT_TRUE(ReplaceFileAtomically((dir / "MAIN.C").string(), "new\n", error)) << error;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"main.c"}));
    std::string text;
    ASSERT_TRUE(ReadFileBytes((dir / "main.c").string(), text));
    EXPECT_EQ(text, "new\r\n");
    fs::remove_all(dir);
}

}  // namespace
