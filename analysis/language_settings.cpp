/*
 * Turns stored language settings into entries of the language list, and turns a language back into
 * its stored form. ApplyLanguageSettings copies each named setting into a Language and gives it
 * its stored code or the next free code from 100. It hands the Language to AddLanguage and then
 * attaches a keyword table built from the stored words. LanguageSettingOf builds the reverse
 * record and always marks its code as stored. Keyword tables sit in a function-local std::list, so
 * the pointers that languages hold keep pointing at the same tables as more are appended.
 */
#include "analysis/language_settings.h"

#include <list>

namespace {

// Keyword tables read from the configuration; they live as long as the languages.
std::list<KeywordTable>& StoredTables() {
    static std::list<KeywordTable> tables;
    return tables;
}

const KeywordTable* TableOf(const std::vector<std::string>& keywords) {
    // Each call appends a new table, and nothing here ever removes one.
    KeywordTable& table = StoredTables().emplace_back();
    // Empty words are skipped. Each word goes to the bucket that KeywordHash picks from its
    // characters and length, and duplicate words are kept.
    for (const std::string& word : keywords)
        if (!word.empty()) table.buckets[KeywordHash(word.c_str(), static_cast<int>(word.size()))].push_back(word);
    return &table;
}

}  // namespace

void ApplyLanguageSettings(const std::vector<LanguageSetting>& settings) {
    // A new language without a stored code must not take the code of a built-in one.
    constexpr int32_t kFirstUserCode = 100;
    int32_t next_code = kFirstUserCode;
    for (const LanguageSetting& s : settings) {
        // A setting without a name is skipped and uses up no code.
        if (s.name.empty()) continue;
        Language lang;
        lang.name = s.name;
        lang.extensions = s.extension;
        lang.start_function = s.start_function;
        lang.end_function = s.end_function;
        lang.comment_chars = s.comment_char;
        lang.string_chars = s.string_chars;
        lang.flags = static_cast<uint16_t>(s.flags);
        // Only settings without a stored code draw from next_code. With settings A (no code), B
        // (code 7) and C (no code), A gets 100, B gets 7 and C gets 101.
        lang.code = s.has_code ? s.code : next_code++;
        Language* in_use = AddLanguage(lang);
        // Without stored keywords, the language keeps whatever keyword table it has after
        // AddLanguage.
        if (!s.keywords.empty()) in_use->keywords = TableOf(s.keywords);
    }
}

LanguageSetting LanguageSettingOf(const Language& lang) {
    LanguageSetting s;
    s.name = lang.name;
    s.extension = lang.extensions;
    s.start_function = lang.start_function;
    s.end_function = lang.end_function;
    s.comment_char = lang.comment_chars;
    s.string_chars = lang.string_chars;
    s.flags = lang.flags;
    s.code = lang.code;
    // The record always marks the code as stored, so applying it again keeps this code instead of
    // drawing a new one from 100.
    s.has_code = true;
    // Keywords are flattened bucket by bucket, so their order follows the hash buckets, not the
    // order in which they were stored.
    if (lang.keywords)
        for (const std::vector<std::string>& bucket : lang.keywords->buckets)
            s.keywords.insert(s.keywords.end(), bucket.begin(), bucket.end());
    return s;
}
