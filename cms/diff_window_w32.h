#pragma once
// The windows that show a hunk list: the "%s vs %s" view (modeless, ">>" and "<<" stop
// at either end), the diff dialog of revisions and directory comparisons (modal, with
// the counter "Diff. %d de %d" and "No next diff"/"No previous diff"), and the merge
// window "Merge of %s and %s" (take or refuse each hunk, then the output is written).
// The two texts stand side by side in one list of aligned rows, so they scroll together;
// the current hunk's lines are highlighted and, within a changed pair, the characters
// that differ.
#include <string>

#include "cms/diff.h"

enum class DiffWindowKind { View, Dialog, Merge };

struct DiffWindowRequest {
    DiffWindowKind kind = DiffWindowKind::View;
    std::string name1, name2;  // shown in the title and the labels
    bool file_names = true;    // upper-cased in the title as file names are
    std::string text1, text2;  // the texts compared (LF line breaks)
    DiffOptions options;
    bool c_syntax = false;  // compared in C normal form
    std::string file1, file2, output;  // a merge: its files
};

enum class DiffWindowResult { Identical, Shown, Stopped };

// Compares the texts and, when they differ, opens the window (a dialog returns when it is
// closed; Stopped when its "Stop" button ended it). Identical texts open nothing.
DiffWindowResult ShowDiffWindow(const DiffWindowRequest& request);

// The texts of a file as compared: as it stands in an editor window (unsaved changes
// included) when one shows it, else as read from disk. False when it cannot be read.
bool ComparedText(const std::string& path, std::string& text);

// The class of the windows and the ids of their controls, for whoever drives them.
inline constexpr const char* kDiffWindowClass = "MorlaDiffView";
enum : int { kDiffRows = 301, kDiffLabel1 = 302, kDiffLabel2 = 303, kDiffCounter = 304, kDiffNext = 305,
             kDiffPrevious = 306, kDiffTake = 307, kDiffRefuse = 308, kDiffStop = 309 };
