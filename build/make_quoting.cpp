#include "build/make_quoting.h"

#include <cctype>
#include <cstring>

namespace {

// Escapes each character of `once` with a backslash, and each of `twice` twice over
// (for text make unquotes twice), doubling each time the backslashes just before it;
// doubles '$' and writes '=' as a function call when asked.
std::string Escaped(const std::string& text, const char* once, const char* twice, bool equals_as_call) {
    std::string out;
    size_t run = 0;  // backslashes just written
    for (char c : text) {
        int times = c == '\0' ? 0 : std::strchr(twice, c) ? 2 : std::strchr(once, c) ? 1 : 0;
        if (c == '$') {
            out += "$$";
        } else if (c == '=' && equals_as_call) {
            out += "$(if ,,=)";
        } else {
            for (int t = 0; t < times; ++t) {
                out.append(run + 1, '\\');  // the run doubled, and one more
                run = 2 * run + 1;
            }
            out += c;
        }
        run = c == '\\' ? run + 1 : 0;
    }
    return out;
}

bool IsPlainArgumentChar(unsigned char c) { return std::isalnum(c) || (c && std::strchr(".-_:\\/+@=,", c)); }

}  // namespace

std::string MakeTargetName(const std::string& name) { return Escaped(name, " \t#:%", ";", true); }

std::string MakePrerequisiteName(const std::string& name) { return Escaped(name, " \t#:", ";", true); }

std::string MakeListName(const std::string& name) { return Escaped(name, " \t#:;", "", false); }

std::string CommandLineArgument(const std::string& argument) {
    bool plain = !argument.empty();
    for (char c : argument) plain = plain && IsPlainArgumentChar(static_cast<unsigned char>(c));
    if (plain) return argument;
    // Backslashes before the closing quote are doubled, or they would escape it.
    std::string tail;
    size_t end = argument.size();
    while (end > 0 && argument[end - 1] == '\\') --end;
    tail.assign(2 * (argument.size() - end), '\\');
    return "\"" + argument.substr(0, end) + tail + "\"";
}

std::string MakeCommandText(const std::string& text) { return Escaped(text, "", "", false); }

std::string MakeCommandArgument(const std::string& argument) { return MakeCommandText(CommandLineArgument(argument)); }

std::string MakeVariableText(const std::string& text) { return Escaped(text, "#", "", false); }

std::string MakeVariableName(const std::string& text) {
    std::string name = text;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
    return name;
}
