#pragma once
// The structures and types a C text defines: struct, union and enum tags with a body,
// and typedef names, each with the lines of its definition.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/source_lines.h"

struct StructureRecord {
    std::string name;
    std::string kind;       // "struct", "union", "enum" or "typedef"
    int32_t line = 0;       // 1-based first line of the definition
    int32_t end_line = 0;   // its last line
};

// In order of appearance. A "typedef struct tag { } T;" gives the tag and T.
std::vector<StructureRecord> IndexStructures(SourceLines text);

// The record of that name, or null.
const StructureRecord* FindStructure(const std::vector<StructureRecord>& index, const std::string& name);

// The definition's lines joined by CR LF, at most `max_lines` of them.
std::string StructureText(SourceLines text, const StructureRecord& s, int32_t max_lines);

// The lines (1-based) that name the structure as a whole word outside comments and strings.
std::vector<int32_t> StructureUses(SourceLines text, const std::string& name);
