#include "analysis/cross_reference.h"

#include <string_view>
#include <unordered_map>

#include "analysis/char_reader.h"
#include "editor/char_class.h"

namespace {

bool IsDigit(int ch) { return ch >= '0' && ch <= '9'; }

// One identifier of a body as the walk classifies it.
enum class Use { Call, Argument, Ordinary };

// Walks the body of f and calls visit(name, length, use, line) for each identifier that
// is a call or a function argument. `known` decides the arguments.
template <typename Visit>
void WalkBody(SourceLines text, const FunctionRecord& f, const FunctionNames& known, Visit visit) {
    if (f.end_line <= 0 || f.body_line < 1 || f.body_line > text.count) return;
    CharReader r = MakeCharReader(text, false);
    r.line = f.body_line - 1;
    for (int ch = NextChar(&r); ch != '{'; ch = NextChar(&r))  // the header may share the line
        if (ch < 0 || LineNumberOf(r) > f.end_line) return;
    std::unordered_set<std::string_view> ordinary;
    int32_t braces = 1, parens = 0;
    std::string name;
    while (braces > 0) {
        int ch = NextChar(&r);
        if (ch < 0 || LineNumberOf(r) > f.end_line) return;
        switch (ch) {
            case '/': SkipComment(&r); continue;
            case '"': SkipString(&r); continue;
            case '\'': SkipCharLiteral(&r); continue;
            case '#': SkipPreprocessorLine(&r); continue;
            case '{': ++braces; continue;
            case '}': --braces; continue;
            case '(': ++parens; continue;
            case ')':
                if (parens > 0) --parens;
                continue;
            default: break;
        }
        if (!IsIdentifierChar(static_cast<unsigned char>(ch))) continue;
        const LineView& l = CurrentLine(r);
        int32_t start = r.column - 1, end = r.column;
        while (end < l.length && IsIdentifierChar(static_cast<unsigned char>(l.text[end]))) ++end;
        r.column = end;
        if (IsDigit(ch)) continue;  // a number, its suffix or hexadecimal digits included
        const std::string_view word(l.text + start, static_cast<size_t>(end - start));
        int32_t c = end;
        while (c < l.length && (l.text[c] == ' ' || l.text[c] == '\t')) ++c;
        const int next = c < l.length ? static_cast<unsigned char>(l.text[c]) : -1;
        if (next == '(') {
            r.column = c + 1;
            ++parens;
            if (!IsKeywordIn(CKeywords(), word.data(), static_cast<int>(word.size())))
                visit(word, Use::Call, LineNumberOf(r));
        } else if (parens > 0 && (next == ')' || next == ',')) {
            if (!ordinary.count(word) && known.count(name.assign(word)))
                visit(word, Use::Argument, LineNumberOf(r));
        } else {
            ordinary.insert(word);
        }
    }
}

}  // namespace

FunctionNames KnownFunctions(const std::vector<XrefUnit>& units) {
    FunctionNames names;
    for (const XrefUnit& u : units)
        for (const FunctionRecord& f : *u.functions) names.insert(f.name);
    return names;
}

void ComputeCallees(SourceLines text, FunctionRecord* f, const FunctionNames& known) {
    ClearNames(&f->callees);
    WalkBody(text, *f, known, [f](std::string_view name, Use, int32_t) {
        AddName(&f->callees, name.data(), static_cast<int>(name.size()));
    });
}

void ComputeCallers(const std::vector<XrefUnit>& units) {
    // Every function of a name, so that each caller reaches all of them at once.
    std::unordered_multimap<std::string, FunctionRecord*> by_name;
    for (const XrefUnit& u : units)
        for (FunctionRecord& f : *u.functions) {
            ClearNames(&f.callers);
            by_name.emplace(f.name, &f);
        }
    for (const XrefUnit& u : units)
        for (const FunctionRecord& g : *u.functions)
            for (const std::string& callee : NamesOf(g.callees)) {
                auto [first, last] = by_name.equal_range(callee);
                for (auto it = first; it != last; ++it) AddName(&it->second->callers, g.name);
            }
}

void ComputeCalls(const std::vector<XrefUnit>& units) {
    const FunctionNames known = KnownFunctions(units);
    for (const XrefUnit& u : units)
        for (FunctionRecord& f : *u.functions) ComputeCallees(u.text, &f, known);
    ComputeCallers(units);
}

void FindCallSites(SourceLines text, const char* path, const FunctionRecord& f, const std::string& name,
                   const FunctionNames& known, std::vector<CallSite>* sites) {
    WalkBody(text, f, known, [&](std::string_view word, Use, int32_t line) {
        if (word != name) return;
        const LineView& l = text.lines[line - 1];
        sites->push_back(CallSite{f.name, std::string(l.text, static_cast<size_t>(l.length)), path, line});
    });
}
