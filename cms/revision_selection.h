#pragma once
// The revisions a user asks to see in a revision list: revision numbers, symbolic names,
// branches and ranges on one branch ("1.2:1.5", ":1.3", "1.1.1.2:"), separated by commas
// or blanks; a date or a date range ("2026.12", "2026.1.1:2026.6.30", either end open),
// dates matching on the fields given; an author and a state. An empty field asks for all.
#include <string>
#include <vector>

#include "cms/revision_list.h"

struct RevisionSelection {
    std::string revisions = "", dates = "", author = "", state = "";
};

// The entries selected, in list order. False, selecting nothing, with "Invalid branch or
// revision pair %s : %s" or "Invalid date %s" when a part of the selection is not understood.
bool SelectRevisions(const std::vector<RevisionEntry>& entries, const RevisionSelection& selection,
                     std::vector<RevisionEntry>& selected, std::string& message);
