/*
 * Implements the bucketed name set. Names are compared by length and bytes within the bucket that
 * KeywordHash picks. Buckets are allocated on the first insertion and freed by ClearNames. Copying
 * duplicates every bucket, so no two tables share storage.
 */
#include "analysis/name_table.h"

#include <algorithm>
#include <cstring>

NameTable::NameTable(const NameTable& other) { *this = other; }

NameTable& NameTable::operator=(const NameTable& other) {
    if (this == &other) return *this;
    // Releasing first means that copying a table without buckets also leaves this one without
    // buckets.
    buckets.reset();
    if (other.buckets) {
        // All kKeywordBuckets vectors are copied element by element, and each string is
        // duplicated.
        buckets = std::make_unique<Bucket[]>(kKeywordBuckets);
        std::copy(other.buckets.get(), other.buckets.get() + kKeywordBuckets, buckets.get());
    }
    return *this;
}

namespace {

bool InBucket(const NameTable::Bucket& b, const char* name, int length) {
    for (const std::string& s : b)
        if (s.size() == static_cast<size_t>(length) && std::memcmp(s.data(), name, length) == 0) return true;
    return false;
}

}  // namespace

bool AddName(NameTable* table, const char* name, int length) {
    if (!table->buckets) table->buckets = std::make_unique<NameTable::Bucket[]>(kKeywordBuckets);
    NameTable::Bucket& b = table->buckets[KeywordHash(name, length)];
    if (InBucket(b, name, length)) return false;
    // Appending at the back makes the new name the head of its bucket.
    b.emplace_back(name, static_cast<size_t>(length));
    return true;
}

bool HasName(const NameTable& table, const char* name, int length) {
    return table.buckets && InBucket(table.buckets[KeywordHash(name, length)], name, length);
}

bool IsEmpty(const NameTable& table) {
    // Buckets may exist and still all be empty, so their allocation alone does not decide
    // emptiness.
    if (!table.buckets) return true;
    for (int i = 0; i < kKeywordBuckets; ++i)
        if (!table.buckets[i].empty()) return false;
    return true;
}

void ClearNames(NameTable* table) { table->buckets.reset(); }

std::vector<std::string> NamesOf(const NameTable& table) {
    std::vector<std::string> names;
    if (!table.buckets) return names;
    // Each bucket is read back to front. If a and then b are added to one bucket, the result lists
    // b before a.
    for (int i = 0; i < kKeywordBuckets; ++i) names.insert(names.end(), table.buckets[i].rbegin(), table.buckets[i].rend());
    return names;
}
