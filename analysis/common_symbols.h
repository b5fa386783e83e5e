#pragma once
// The symbols two C sources share: the functions and globals one of them defines that
// the other names, and those both define.
#include <string>
#include <vector>

#include "analysis/function_index.h"

struct SymbolSource {
    std::string path;
    SourceLines text;
    const std::vector<FunctionRecord>* functions;
};

enum class SharedBy { FirstDefines, SecondDefines, BothDefine };

struct CommonSymbol {
    std::string name;
    SharedBy how;
    int uses = 0;  // lines of the other source (of both, when both define it) that name it
};

// Sorted by name.
std::vector<CommonSymbol> CommonSymbols(const SymbolSource& first, const SymbolSource& second);
