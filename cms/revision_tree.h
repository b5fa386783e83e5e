#pragma once
// Finding revisions in the tree, rebuilding their texts and placing new revisions.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cms/archive.h"

// Leading zeros and a trailing period dropped, symbolic names replaced by their numbers.
bool NormaliseNumber(CmsArchive& archive, const std::string& input, std::string& number, std::string& message);

struct RevisionLimits {
    std::string date, author, state;  // empty: no limit
};

using RevisionPath = std::vector<Revision*>;  // from the head to the revision

bool LookupRevision(CmsArchive& archive, const std::string& number, const RevisionLimits& limits,
                    RevisionPath& path, std::string& message);

// The full text of the last revision of path (line breaks as LF).
bool RebuildRevision(CmsArchive& archive, const RevisionPath& path, std::string& text, std::string& message);

// The path from the head to a revision along the links of the tree; empty when the
// revision is not in the tree.
RevisionPath PathTo(CmsArchive& archive, Revision* revision);

// Calls visit with the lines of every revision in the tree, each rebuilt once from the
// revision it derives from (its text is the lines joined). False at the first revision
// that cannot be rebuilt, with the reason in message, or when visit returns false.
using RevisionVisit = std::function<bool(Revision* revision, const LineList& lines)>;
bool ForEveryRevision(CmsArchive& archive, const RevisionVisit& visit, std::string& message);

// Enough of a text to tell whether another one is the same.
struct TextDigest {
    size_t size = 0;
    uint64_t hash = 0;
    bool operator==(const TextDigest&) const = default;
};
TextDigest DigestOf(const LineList& lines);
using RevisionDigests = std::unordered_map<std::string, TextDigest>;  // by revision number

// Where a new revision goes.
struct NewRevisionPlan {
    std::string number;
    Revision* predecessor = nullptr;  // none for the first revision
    enum class Place { Head, EndOfBranch, NewBranch } place = Place::Head;
    Revision* released_lock = nullptr;  // the user's lock that the check-in removes
};

bool ChooseNewNumber(CmsArchive& archive, const std::string& asked, const std::string& user, NewRevisionPlan& plan,
                     std::string& message);

// Enters the new revision into the table and the tree; null when the table is full.
Revision* LinkNewRevision(CmsArchive& archive, const NewRevisionPlan& plan);

void RemoveLock(CmsArchive& archive, Revision* revision);
