/*
 * Tests the general configuration page. FillGeneralPage copies Configuration and SessionSettings
 * into page fields. ApplyGeneralPage checks those fields, writes them back, and reports what
 * changed or which field was refused in GeneralChanges. It also covers tab-size parsing, colour
 * reset and restore, and how the font choice is packed. File and directory checks go through fake
 * functions installed in g_store_platform. The MemoryStoreTest fixture supplies the error reports
 * and a memory registry.
 */
#include <set>
#include <string>

#include "config/config_sheet.h"
#include "tests/config/memory_store_fixture.h"

namespace {

// The fakes match paths exactly, case included. A current directory typed as "c:\\other" is still
// accepted, so it reaches the check as "C:\\OTHER".
std::set<std::string> g_files, g_directories;
bool FakeFile(const char* path) { return g_files.count(path) > 0; }
bool FakeDirectory(const char* path) { return g_directories.count(path) > 0; }

class ConfigSheetTest : public MemoryStoreTest {
protected:
    // The fakes are installed before FillGeneralPage, so the page starts from a valid root.
    // "C:\\rmc" has both bin\\rmc.exe and lib\\kernel32.lib.
    void SetUp() override {
        MemoryStoreTest::SetUp();
        // "D:\\SUITE" is a complete root. "E:\\half" lacks lib\\kernel32.lib, which lets a refusal
        // show the library is checked after the executable.
        g_files = {"C:\\rmc\\bin\\rmc.exe", "C:\\rmc\\lib\\kernel32.lib", "D:\\SUITE\\bin\\rmc.exe",
                   "D:\\SUITE\\lib\\kernel32.lib", "E:\\half\\bin\\rmc.exe"};
        // "suite" exists but has no drive, so its refusal shows the drive check comes before the
        // existence check.
        g_directories = {"C:\\WORK", "C:\\OTHER", "C:\\rmc", "D:\\SUITE", "E:\\half", "suite"};
        g_store_platform.file_exists = FakeFile;
        g_store_platform.directory_exists = FakeDirectory;
        config.compiler_root = "C:\\rmc";
        config.include_path = "C:\\rmc\\include";
        session.current_dir = "C:\\WORK";
        page = FillGeneralPage(config, session);
    }
    Configuration config;
    SessionSettings session;
    GeneralPage page;
};

// Numbers 1 to 8 are kept and any other number becomes 4, including 14 digits. Empty, non-numeric,
// negative or 21-digit text gives 0, and an applied 0 leaves the old size.
TEST(TabSizeField, NumbersOutsideOneToEightBecomeFour) {
    const std::pair<const char*, int> cases[] = {{"8", 8}, {"1", 1}, {"12", 4}, {"0", 4}, {"99999999999999", 4},
                                                 {"", 0}, {"x", 0}, {"-3", 0}, {"123456789012345678901", 0}};
    for (const auto& [text, size] : cases) EXPECT_EQ(TabSizeFromField(text), size) << text;
}

TEST_F(ConfigSheetTest, FillShowsTheSettings) {
    config.editor_flags = kCheckSyntaxWhenSaving | kSaveBeforeBuild;
    config.sub_scroll = 4;
    config.tab_size = 3;
    session.save_at_exit = false;
    session.files_toolbar = true;
    GeneralPage p = FillGeneralPage(config, session);
    EXPECT_TRUE(p.check_syntax && p.save_before_build && p.files_toolbar);
    EXPECT_FALSE(p.backups || p.indent || p.small_output_fonts || p.test_target || p.save_at_exit);
    EXPECT_EQ(p.sub_scroll, 4);
    // The tab size is shown as text, while sub_scroll stays an integer.
    EXPECT_EQ(p.tab_size, "3");
    EXPECT_EQ(p.compiler_path, "C:\\rmc");
    EXPECT_EQ(p.current_dir, "C:\\WORK");
}

// Clearing three boxes leaves 47 without those three bits, so the other boxes kept what Fill
// showed. "12" is stored as 4.
TEST_F(ConfigSheetTest, AcceptedPageAppliesEveryField) {
    page.tab_size = "12";
    page.backups = false;
    page.small_output_fonts = false;
    page.indent = false;
    page.save_at_exit = false;
    page.files_toolbar = true;
    page.sub_scroll = 10;
    page.current_dir = "c:\\other";
    GeneralChanges changes = ApplyGeneralPage(page, config, session);
    EXPECT_EQ(changes.refused, GeneralRefusal::None);
    EXPECT_EQ(config.tab_size, 4);
    EXPECT_EQ(config.editor_flags, 47 & ~kGenerateBackups & ~kIndentAutomatically & ~kSmallOutputFonts);
    EXPECT_TRUE(changes.small_fonts_changed && changes.indent_changed && changes.toolbar_changed);
    EXPECT_TRUE(changes.directory_changed);
    EXPECT_FALSE(changes.compiler_root_changed);
    EXPECT_EQ(session.current_dir, "C:\\OTHER");
    EXPECT_FALSE(session.save_at_exit);
    EXPECT_TRUE(session.files_toolbar);
    EXPECT_EQ(config.sub_scroll, 10);
    EXPECT_TRUE(reports.Quiet());
    EXPECT_FALSE(RegistryWritten());  // the page writes nothing; the closing save does
}

// The empty field reads as 0 and keeps 8, while sub_scroll is still applied in the same call.
TEST_F(ConfigSheetTest, TabSizeEightStaysAndAnEmptyFieldKeepsTheOldSize) {
    page.tab_size = "8";
    ApplyGeneralPage(page, config, session);
    EXPECT_EQ(config.tab_size, 8);
    page.tab_size = "";
    page.sub_scroll = 4;
    ApplyGeneralPage(page, config, session);
    EXPECT_EQ(config.tab_size, 8);
    EXPECT_EQ(config.sub_scroll, 4);
}

// Each case edits the tab size and save_at_exit as well. A refusal must leave both the
// configuration and the session flag untouched and report exactly one error. Compiler roots are
// checked in order: drive, directory, bin\\rmc.exe, lib\\kernel32.lib.
TEST_F(ConfigSheetTest, RefusedFieldsChangeNothing) {
    struct Case {
        const char* directory;
        const char* root;
        GeneralRefusal refused;
        const char* message;
    };
    // The current directory comes first: with a bad one the compiler path is not looked at.
    const Case cases[] = {
        {"c:\\nowhere", "C:\\rmc", GeneralRefusal::CurrentDirectory, "Directory C:\\NOWHERE doesn't exist"},
        {"C:\\WORK", "suite", GeneralRefusal::CompilerPath, "Missing drive name in suite"},
        {"C:\\WORK", "F:\\gone", GeneralRefusal::CompilerPath, "Directory F:\\gone doesn't exist"},
        {"C:\\WORK", "C:\\OTHER", GeneralRefusal::CompilerPath, "Can't find C:\\OTHER\\bin\\rmc.exe"},
        {"C:\\WORK", "E:\\half", GeneralRefusal::CompilerPath, "Can't find E:\\half\\lib\\kernel32.lib"},
    };
    for (const Case& c : cases) {
        reports.errors.clear();
        Configuration before = config;
        SessionSettings session_before = session;
        GeneralPage p = page;
        p.current_dir = c.directory;
        p.compiler_path = c.root;
        p.tab_size = "2";
        p.save_at_exit = false;
        EXPECT_EQ(ApplyGeneralPage(p, config, session).refused, c.refused) << c.root;
        EXPECT_TRUE(config == before) << c.root;
        EXPECT_EQ(session.save_at_exit, session_before.save_at_exit);
        ASSERT_EQ(reports.errors.size(), 1u) << c.root;
        EXPECT_EQ(reports.errors[0], c.message);
    }
    EXPECT_FALSE(RegistryWritten());
}

// The trailing backslash is dropped and the include path becomes root plus "\\include". Unlike the
// other fields, a new root writes its compiler and linker keys at once.
TEST_F(ConfigSheetTest, NewCompilerRootWritesTheCompilerKeys) {
    page.compiler_path = "D:\\SUITE\\";
    GeneralChanges changes = ApplyGeneralPage(page, config, session);
    EXPECT_TRUE(changes.compiler_root_changed);
    EXPECT_EQ(config.compiler_root, "D:\\SUITE");
    EXPECT_EQ(config.include_path, "D:\\SUITE\\include");
    std::string text;
    ASSERT_TRUE(MemoryStoreValue("Software\\rmc\\Compiler", "includepath", text));
    EXPECT_EQ(text, "D:\\SUITE\\include");
    ASSERT_TRUE(MemoryStoreValue("Software\\rmc\\rmclnk", "libpath", text));
    EXPECT_EQ(text, "D:\\SUITE\\lib");
}

// ColoursOf takes a snapshot before the reset. Putting the snapshot back is what Cancel does, so
// the default comment colour 8421504 returns.
TEST(WorkspaceColours, ResetGivesTheFixedColoursAndPutRestores) {
    Configuration c;
    EditorColours opened = ColoursOf(c);
    PutColours(c, ResetColours());
    EXPECT_EQ(c.background_color, 0xFFFFFF);
    EXPECT_EQ(c.text_color, 0);
    EXPECT_EQ(c.comment_color, 128 << 16);
    EXPECT_EQ(c.keyword_color, 128);
    PutColours(c, opened);  // Cancel
    EXPECT_TRUE(ColoursOf(c) == opened);
    EXPECT_EQ(c.comment_color, 8421504);
}

// The stored style packs weight and italic together: weight 700 plus 1 for italic gives 701.
// Reading it back splits them again. Face, height and pitch_family round-trip unchanged.
TEST(EditorFontChoice, StyleHoldsWeightAndItalic) {
    Configuration c;
    EditorFontChoice f = FontChoiceOf(c);
    EXPECT_EQ(f.weight, 400);  // a stored 0 is the normal weight
    EXPECT_FALSE(f.italic);
    // The aggregate order is face, height, weight, pitch_family, italic.
    f = {"Lucida Console", -16, 700, 49, true};
    PutFontChoice(c, f);
    EXPECT_EQ(c.font_style, 701);
    EditorFontChoice back = FontChoiceOf(c);
    EXPECT_EQ(back.face, "Lucida Console");
    EXPECT_EQ(back.height, -16);
    EXPECT_EQ(back.weight, 700);
    EXPECT_TRUE(back.italic);
    EXPECT_EQ(back.pitch_family, 49);
}

}  // namespace
