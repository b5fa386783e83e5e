#pragma once
// The end of an interactive merge: the changes of file 2 the user took, applied to
// file 1 into the output file, which is written only once the whole merge is done.
#include <string>
#include <vector>

#include "cms/diff_view_model.h"

// The script of the hunks not refused (delete and add commands with the lines of file 2),
// with the trailer of unchecked checksums.
std::string MergeScript(const DiffModel& model);

enum class MergeResult { Written, Copied, Declined, Failed };

// All hunks refused: offers to copy file 1 ("No text from file %s was used, ..."); none
// refused: offers to copy file 2; otherwise applies the merge script to file 1. The
// output is replaced whole or not at all. Reports failures itself.
MergeResult FinishMerge(const DiffModel& model, const std::string& file1, const std::string& file2,
                        const std::string& output);
