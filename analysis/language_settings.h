#pragma once
// Language definitions kept in the configuration, put in force on the language list.
#include <vector>

#include "analysis/language.h"
#include "config/configuration.h"

// Each stored definition updates the language of its name or adds a new one that uses the
// pattern scanner; stored keywords replace the language's keyword table.
void ApplyLanguageSettings(const std::vector<LanguageSetting>& settings);

// A language record in its stored form, keywords included.
LanguageSetting LanguageSettingOf(const Language& lang);
