#pragma once
// The history of one C function in an archive: the trunk revisions, oldest first, in
// which the function's text changed (its first appearance included), each with the lines
// it had before and after.
#include <string>
#include <vector>

#include "cms/archive.h"

struct FunctionChange {
    std::string revision, date, author;
    std::vector<std::string> before, after;  // the function's lines (without line ends)
};

// False, with the reason in message, when a revision cannot be rebuilt.
bool FunctionHistory(CmsArchive& archive, const std::string& function, std::vector<FunctionChange>* changes,
                     std::string* message);

