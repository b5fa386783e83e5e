/*
 * Parses a program command line in stages. SkipProgramName drops the program's own path, and
 * ScanOptions reads the start options from what remains. ParseFileNames, working on the tokens
 * from TokenizeCommandLine, collects file names and an optional executable with its arguments.
 * Only space and tab separate tokens, and quotes stay in them.
 */
#include "shell/command_line.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads blanks then a decimal number at p; returns false when there is no number.
bool ReadNumberAfterBlanks(const std::string& s, size_t& p, long& value) {
    // Works on a copy so p moves only on success; with no digits the caller's position is
    // unchanged.
    size_t q = p;
    while (q < s.size() && IsBlank(s[q])) ++q;
    if (q >= s.size() || !isdigit(static_cast<unsigned char>(s[q]))) return false;
    value = 0;
    while (q < s.size() && isdigit(static_cast<unsigned char>(s[q]))) {
        // Stops adding digits once the value reaches 100000000 but still consumes them, so
        // "1234567890" yields 123456789.
        if (value < 100000000) value = value * 10 + (s[q] - '0');
        ++q;
    }
    p = q;
    return true;
}

bool IsOptionToken(const std::string& t) { return t.size() >= 2 && (t[0] == '/' || t[0] == '-'); }

bool AllDigits(const std::string& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (!isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

const char* SkipProgramName(const char* command_line) {
    const char* p = command_line;
    if (*p == '"') {  // a quoted program path may hold blanks
        ++p;
        while (*p && *p != '"') ++p;
        if (*p) ++p;
    }
    while (*p && !IsBlank(*p)) ++p;
    while (IsBlank(*p)) ++p;
    // Text glued after a closing quote still belongs to the program name; an unclosed quote runs
    // to the end.
    return p;
}

StartOptions ScanOptions(const std::string& s) {
    StartOptions o;
    bool quoted = false;
    // Only a word that begins with the option character is an option, so that names such
    // as "log-d1.c" or "c:/work/a.c" stay names.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        bool word_start = i == 0 || IsBlank(s[i - 1]);
        if (quoted || !word_start || (s[i] != '/' && s[i] != '-')) continue;
        char letter = s[i + 1];
        size_t p = i + 2;
        long value = 0;
        switch (letter) {
            case 'w':
                // Only the slash form clears these; "-w" is recognised but changes nothing.
                if (s[i] == '/') o.splash = o.reopen_files = o.reopen_project = false;
                break;
            case 'd': case 'D': case 'p':
                // Without a number these letters change nothing. In "/p 1234 a.c" the number is
                // read and the scan resumes after 1234.
                if (ReadNumberAfterBlanks(s, p, value)) {
                    o.debug_process = true;
                    o.process_id = value;
                    o.reopen_files = o.reopen_project = false;
                }
                break;
            case 'e':
                if (ReadNumberAfterBlanks(s, p, value)) o.event_handle = value;
                break;
            case 'f': case 'F':
                o.reopen_files = o.reopen_project = false;
                break;
            default:
                continue;
        }
        // p is past the number, or at i + 2 when none was read; the loop's ++i then lands on it.
        i = p - 1;
    }
    return o;
}

std::vector<std::string> TokenizeCommandLine(const std::string& s) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        if (i >= s.size()) break;
        size_t start = i;
        if (s[i] == '"') {
            size_t close = s.find('"', i + 1);
            // A quoted token keeps its quotes and ends at the closing quote, so "a b"c gives two
            // tokens, the quoted part and c.
            i = close == std::string::npos ? s.size() : close + 1;
        } else {
            while (i < s.size() && !IsBlank(s[i])) ++i;
        }
        tokens.push_back(s.substr(start, i - start));
    }
    return tokens;
}

bool NamesExecutable(const std::string& name) {
    std::string n = name;
    // One trailing quote is dropped so a quoted name ending in .exe still matches; the comparison
    // ignores case.
    if (!n.empty() && n.back() == '"') n.pop_back();
    if (n.size() < 4) return false;
    std::string tail = n.substr(n.size() - 4);
    for (char& c : tail) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return tail == ".EXE";
}

CommandLineFiles ParseFileNames(const std::string& args) {
    CommandLineFiles result;
    std::vector<std::string> tokens = TokenizeCommandLine(args);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // Any token of two or more characters starting with '/' or '-' is dropped from the names.
        if (IsOptionToken(t)) {
            // The number of "-e 12" and the like belongs to the option.
            if (t.size() == 2 && strchr("dDpe", t[1]) && i + 1 < tokens.size() && AllDigits(tokens[i + 1])) ++i;
            continue;
        }
        if (NamesExecutable(t)) {
            result.executable = t;
            for (size_t j = i + 1; j < tokens.size(); ++j) {
                // Every later token, including ones that look like options, joins the arguments
                // with single spaces and keeps its quotes.
                if (!result.executable_args.empty()) result.executable_args += ' ';
                result.executable_args += tokens[j];
            }
            break;
        }
        result.names.push_back(t);
    }
    return result;
}
