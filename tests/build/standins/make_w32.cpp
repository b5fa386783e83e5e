// A stand-in for the suite's make.exe: reads the Makefile subset that Morla writes
// (variables with continuation lines, rules with tab-indented commands, $(NAME), "$$" and
// "$(if ,,=)"), with GNU make's backslash escapes in names ("\ ", "\#", "\:", "\;",
// "\%", a backslash run before them halved); builds the first target by file times,
// prints each command on standard output before it runs it, and answers -q with 0 (up to
// date) or 199. A command is cut into arguments as GNU make does without a shell (double
// quotes group, a backslash escapes a blank or one of "#:;%") and started with each
// argument quoted as Windows reads it.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Rule {
    std::vector<std::string> prerequisites;
    std::vector<std::string> commands;
};

std::map<std::string, std::string> g_vars;
std::map<std::string, Rule> g_rules;
std::string g_first;
bool g_query = false;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The backslashes just before position i.
size_t RunBefore(const std::string& s, size_t i) {
    size_t n = 0;
    while (n < i && s[i - n - 1] == '\\') ++n;
    return n;
}

// Finds the first `c` not escaped by an odd backslash run and outside $(...); when
// `unquote`, the runs before the escaped ones are halved and their escape removed.
size_t FindUnquoted(std::string& s, char c, bool unquote, size_t from = 0) {
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '(') ++depth;
        else if (s[i] == ')' && depth) --depth;
        if (s[i] != c || depth) continue;
        size_t run = RunBefore(s, i);
        if (unquote && run) {
            s.erase(i - run, run - run / 2);
            i -= run - run / 2;
        }
        if (run % 2 == 0) return i;
    }
    return std::string::npos;
}

std::string Expand(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '$') {
            out += '$';
            ++i;
        } else if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '(') {
            size_t close = s.find(')', i);
            if (close == std::string::npos) break;
            std::string name = s.substr(i + 2, close - i - 2);
            out += name.rfind("if ,,", 0) == 0 ? name.substr(5) : Expand(g_vars[name]);
            i = close;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Words of a list of names: blanks separate them unless escaped; the escapes of blank
// and "#:;%" are removed, the backslash runs before them halved.
std::vector<std::string> Names(const std::string& s) {
    std::vector<std::string> names;
    std::string word;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') {
            size_t run = 1;
            while (i + run < s.size() && s[i + run] == '\\') ++run;
            char next = i + run < s.size() ? s[i + run] : 0;
            if (next && strchr(" \t#:;%", next)) {
                word.append(run / 2, '\\');
                if (run % 2) word += next;
                else if (next == ' ' || next == '\t') {
                    if (!word.empty()) names.push_back(word);
                    word.clear();
                } else {
                    word += next;
                }
                i += run;
            } else {
                word.append(run, '\\');
                i += run - 1;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (!word.empty()) names.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) names.push_back(word);
    return names;
}

// The colon that ends a rule's targets: unescaped, and not a drive letter's (":\").
size_t RuleColon(std::string& line) {
    for (size_t at = FindUnquoted(line, ':', false); at != std::string::npos; at = FindUnquoted(line, ':', false, at + 1))
        if (at + 1 >= line.size() || line[at + 1] != '\\') return at;
    return std::string::npos;
}

bool Read(const char* name) {
    FILE* f = fopen(name, "rb");
    if (!f) return false;
    std::vector<std::string> lines;
    std::string line, joined;
    int c;
    while (true) {
        c = fgetc(f);
        if (c == EOF || c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (RunBefore(line, line.size()) % 2) {
                line.pop_back();
                joined += line + " ";
            } else {
                lines.push_back(joined + line);
                joined.clear();
            }
            line.clear();
            if (c == EOF) break;
            continue;
        }
        line += static_cast<char>(c);
    }
    fclose(f);
    std::string current;
    for (std::string l : lines) {
        if (!l.empty() && l[0] == '\t') {
            if (!current.empty()) g_rules[current].commands.push_back(Trim(l));
            continue;
        }
        size_t comment = FindUnquoted(l, '#', true);
        if (comment != std::string::npos) l.erase(comment);
        if (Trim(l).empty()) continue;
        size_t eq = FindUnquoted(l, '=', false), colon = RuleColon(l);
        if (eq != std::string::npos && (colon == std::string::npos || eq <= colon + 1)) {
            size_t name_end = eq > 0 && l[eq - 1] == ':' ? eq - 1 : eq;
            g_vars[Trim(l.substr(0, name_end))] = Trim(l.substr(eq + 1));
            current.clear();
        } else if (colon != std::string::npos) {
            // A rule line is unquoted before it is expanded and again after: ';' twice.
            FindUnquoted(l, ';', true);
            colon = RuleColon(l);
            std::vector<std::string> targets = Names(Expand(l.substr(0, colon)));
            if (targets.empty()) continue;
            current = Lower(targets[0]);
            for (const std::string& p : Names(Expand(l.substr(colon + 1)))) g_rules[current].prerequisites.push_back(Lower(p));
            if (g_first.empty()) g_first = current;
        }
    }
    return true;
}

bool Time(const std::string& file, FILETIME& t) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data)) return false;
    t = data.ftLastWriteTime;
    return true;
}

// The command's arguments as GNU make cuts a command it runs without a shell.
std::vector<std::string> Arguments(const std::string& command) {
    std::vector<std::string> args;
    std::string arg;
    bool quoted = false, any = false;
    for (size_t i = 0; i < command.size(); ++i) {
        char c = command[i];
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) args.push_back(arg);
            arg.clear();
            any = false;
        } else if (!quoted && c == '\\' && i + 1 < command.size() && strchr(" \t#:;%", command[i + 1])) {
            arg += command[++i];
            any = true;
        } else {
            arg += c;
            any = true;
        }
    }
    if (any) args.push_back(arg);
    return args;
}

std::string WindowsCommandLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) {
        if (!line.empty()) line += ' ';
        line += a.find_first_of(" \t") == std::string::npos && !a.empty() ? a : "\"" + a + "\"";
    }
    return line;
}

int Run(const std::string& command) {
    printf("%s\n", command.c_str());
    fflush(stdout);
    std::string line_text = WindowsCommandLine(Arguments(command));
    std::vector<char> line(line_text.begin(), line_text.end());
    line.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        fprintf(stderr, "make: %s: cannot run (error %lu)\n", command.c_str(), GetLastError());
        return 127;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return static_cast<int>(code);
}

// 0 built or up to date, 1 needs a build (query), 2 failed.
int Make(const std::string& target, std::set<std::string>& done) {
    if (done.count(target)) return 0;
    done.insert(target);
    auto rule = g_rules.find(target);
    FILETIME mine{};
    bool exists = Time(target, mine);
    if (rule == g_rules.end()) {
        if (exists) return 0;
        fprintf(stderr, "make: *** No rule to make target '%s'.  Stop.\n", target.c_str());
        return 2;
    }
    bool stale = !exists;
    for (const std::string& p : rule->second.prerequisites) {
        int r = Make(p, done);
        if (r) return r;
        FILETIME theirs{};
        if (Time(p, theirs) && exists && CompareFileTime(&theirs, &mine) > 0) stale = true;
        if (g_rules.count(p) && !Time(p, theirs)) stale = true;
    }
    if (!stale) return 0;
    if (g_query) return 1;
    for (const std::string& c : rule->second.commands) {
        int code = Run(Expand(c));
        if (code != 0) {
            fprintf(stderr, "make: *** [%s] Error %d\n", target.c_str(), code);
            return 2;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* file = nullptr;
    std::vector<std::string> goals;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-q") g_query = true;
        else if (a == "-f" && i + 1 < argc) file = argv[++i];
        else if (a[0] != '-') goals.push_back(Lower(a));
    }
    if (!(file ? Read(file) : Read("Makefile") || Read("makefile"))) {
        fprintf(stderr, "make: *** No makefile found.  Stop.\n");
        return 2;
    }
    if (goals.empty()) goals.push_back(g_first);
    std::set<std::string> done;
    for (const std::string& g : goals) {
        int r = Make(g, done);
        if (r == 1) return 199;
        if (r) return 2;
    }
    return 0;
}
