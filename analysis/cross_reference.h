#pragma once
// Which functions each C function calls and by which it is called, over a set of
// source texts and their function indexes.
//
//     std::vector<XrefUnit> units = {{path, text, &index.functions}, ...};
//     ComputeCalls(units);              // callees of every function, then callers
//     NamesOf(f.callees), NamesOf(f.callers)
//
// The callees walk reads a function's body from its '{': an identifier followed by '('
// that is no keyword is a call; an identifier followed by ')' or ',' inside parentheses
// is a function passed as an argument when it names a function of any unit and was not
// used before in this body as an ordinary identifier (a local that shadows it).
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "analysis/function_index.h"

struct XrefUnit {
    std::string path;
    SourceLines text;
    std::vector<FunctionRecord>* functions;
};

using FunctionNames = std::unordered_set<std::string>;

// The names of all functions of the units.
FunctionNames KnownFunctions(const std::vector<XrefUnit>& units);

// Fills f->callees (cleared first). Functions without a known end are not walked.
void ComputeCallees(SourceLines text, FunctionRecord* f, const FunctionNames& known);

// Fills the callers of every function: G is a caller of F when G's callees hold F's name.
void ComputeCallers(const std::vector<XrefUnit>& units);

// Both passes over all units.
void ComputeCalls(const std::vector<XrefUnit>& units);

struct CallSite {
    std::string function;  // the calling function
    std::string text;      // the line
    std::string path;
    int32_t line = 0;      // 1-based
};

// The places inside f where `name` is called or passed as a function argument.
void FindCallSites(SourceLines text, const char* path, const FunctionRecord& f, const std::string& name,
                   const FunctionNames& known, std::vector<CallSite>* sites);
