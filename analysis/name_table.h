#pragma once
// A set of names in 13 buckets chosen by KeywordHash: a function's callees or callers.
// A name goes to the head of its bucket unless it is there already; iteration visits the
// buckets 0 to 12, each from its head (the newest name first). The buckets are made on
// the first insertion; a copy copies the names, so a table belongs to exactly one record.
#include <memory>
#include <string>
#include <vector>

#include "analysis/language.h"

struct NameTable {
    using Bucket = std::vector<std::string>;  // oldest first; the head is the back
    std::unique_ptr<Bucket[]> buckets;

    NameTable() = default;
    NameTable(const NameTable& other);
    NameTable& operator=(const NameTable& other);
    NameTable(NameTable&&) = default;
    NameTable& operator=(NameTable&&) = default;
};

// Adds the name unless present; true when it was added.
bool AddName(NameTable* table, const char* name, int length);
inline bool AddName(NameTable* table, const std::string& name) {
    return AddName(table, name.data(), static_cast<int>(name.size()));
}
bool HasName(const NameTable& table, const char* name, int length);
inline bool HasName(const NameTable& table, const std::string& name) {
    return HasName(table, name.data(), static_cast<int>(name.size()));
}
bool IsEmpty(const NameTable& table);
void ClearNames(NameTable* table);
// The names in iteration order.
std::vector<std::string> NamesOf(const NameTable& table);
