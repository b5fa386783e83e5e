#include "analysis/common_symbols.h"

#include <map>
#include <set>

#include "analysis/source_walker.h"
#include "editor/struct_members.h"

namespace {

std::set<std::string> DefinedNames(const SymbolSource& s) {
    std::set<std::string> names;
    for (const FunctionRecord& f : *s.functions) names.insert(f.name);
    for (const GlobalRecord& g : ListGlobals(s.text, s.path.c_str(), *s.functions)) names.insert(g.name);
    return names;
}

// For each identifier of the code (comments and strings left out), the lines naming it.
std::map<std::string, int> LinesNaming(const SymbolSource& s) {
    struct Line {
        std::set<std::string> names;
    };
    std::map<std::string, int> counts;
    CodeState state;
    for (int32_t i = 0; i < s.text.count; ++i) {
        Line line;
        ScanCodeLine(s.text.lines[i].text, s.text.lines[i].length, &state,
                     [](void* p, const char* text, int n, bool identifier) {
                         if (identifier) static_cast<Line*>(p)->names.emplace(text, n);
                     },
                     &line);
        for (const std::string& n : line.names) ++counts[n];
    }
    return counts;
}

}  // namespace

std::vector<CommonSymbol> CommonSymbols(const SymbolSource& first, const SymbolSource& second) {
    const std::set<std::string> defined_first = DefinedNames(first), defined_second = DefinedNames(second);
    const std::map<std::string, int> named_first = LinesNaming(first), named_second = LinesNaming(second);
    auto uses = [](const std::map<std::string, int>& m, const std::string& n) {
        auto it = m.find(n);
        return it == m.end() ? 0 : it->second;
    };
    std::map<std::string, CommonSymbol> out;
    for (const std::string& n : defined_first)
        if (defined_second.count(n)) out[n] = CommonSymbol{n, SharedBy::BothDefine, uses(named_first, n) + uses(named_second, n)};
        else if (uses(named_second, n)) out[n] = CommonSymbol{n, SharedBy::FirstDefines, uses(named_second, n)};
    for (const std::string& n : defined_second)
        if (!defined_first.count(n) && uses(named_first, n)) out[n] = CommonSymbol{n, SharedBy::SecondDefines, uses(named_first, n)};
    std::vector<CommonSymbol> list;
    for (auto& [name, symbol] : out) list.push_back(symbol);
    return list;
}
