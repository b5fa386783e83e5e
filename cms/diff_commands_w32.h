#pragma once
// The commands of differences and merges: Diff/Merge, Apply patch, and the comparison of
// a document with its file on disk.
void InstallDiffCommands();

// The document in the current editor window against its file as saved, in the diff view.
void ShowChangesInDiffView();
