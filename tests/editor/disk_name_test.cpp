// File names as the disk keeps them and as window titles show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/disk_name.h"
#include "editor/shown_name.h"
#include "tests/editor/temp_dir.h"

namespace {

TEST(OnDiskName, SpellsEveryExistingComponentAsOnDisk) {
    TempDir dir;
    std::filesystem::create_directories(dir.path + "/Src/lib");
    dir.Write("Src/lib/Main.c", "");
    dir.Write("Src/lib/main.C", "");  // two spellings: the exact one wins
    dir.Write("Src/README", "");
    const std::string& d = dir.path;
    const std::pair<std::string, std::string> cases[] = {
        {d + "/SRC/LIB/MAIN.C", d + "/Src/lib/Main.c"},
        {d + "/src/lib/main.C", d + "/Src/lib/main.C"},
        {d + "/SRC\\readme", d + "/Src\\README"},              // either separator, kept as written
        {d + "/SRC/NEW/FILE.C", d + "/Src/NEW/FILE.C"},        // below a missing directory: as given
        {d + "/SRC/LIB/NEW.C", d + "/Src/lib/NEW.C"},
        {d + "/src/./LIB/../lib/main.c", d + "/Src/./lib/../lib/Main.c"},
        {"", ""},
    };
    for (const auto& [given, on_disk] : cases) EXPECT_EQ(OnDiskName(given), on_disk) << given;
}

TEST(ShownFileName, RelativeBelowTheWorkingDirectoryAndLowerCased) {
    const struct {
        const char *name, *directory, *shown;
    } cases[] = {
        {"Z:\\TMP\\MAIN.C", "z:\\tmp", "main.c"},
        {"z:\\tmp\\Sub\\X.c", "Z:\\TMP\\", "sub\\x.c"},
        {"Z:\\TMPX\\A.C", "Z:\\TMP", "z:\\tmpx\\a.c"},
        {"C:\\Other\\B.C", "Z:\\TMP", "c:\\other\\b.c"},
        {"Z:\\X.C", "Z:\\", "x.c"},
        {"Z:\\TMP", "Z:\\TMP", "z:\\tmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownFileName(c.name, c.directory), c.shown) << c.name;
}

}  // namespace
