// Runs after the tests of the built-in language list: the languages it adds stay in the list.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/language_settings.h"

namespace {

const Language* Named(const char* name) {
    for (const Language* l = FirstLanguage(); l; l = l->next)
        if (l->name == name) return l;
    return nullptr;
}

TEST(LanguageSettings, StoredDefinitionsUpdateOrAddLanguages) {
    LanguageSetting mine{"Mine", "my;myh", "^proc ", "^end", "#", "\"", 1, 0, false, {"proc", "end", "loop"}, ""};
    LanguageSetting pascal = LanguageSettingOf(*Named("Pascal"));
    pascal.extension = "pas;pp";
    ApplyLanguageSettings({mine, pascal});

    const Language* added = LanguageForFileName("x.myh");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name, "Mine");
    EXPECT_GE(added->code, 100);  // never the code of a built-in language
    EXPECT_NE(LanguageByCode(kLanguageC)->name, "Mine");
    EXPECT_TRUE(IsKeyword(*added, "loop", 4));
    EXPECT_FALSE(IsKeyword(*added, "while", 5));
    ASSERT_NE(LanguageForFileName("unit.pp"), nullptr);
    EXPECT_EQ(LanguageForFileName("unit.pp")->name, "Pascal");

    LanguageSetting back = LanguageSettingOf(*added);
    std::sort(back.keywords.begin(), back.keywords.end());
    EXPECT_EQ(back.keywords, (std::vector<std::string>{"end", "loop", "proc"}));
    EXPECT_EQ(back.extension, "my;myh");
}

}  // namespace
