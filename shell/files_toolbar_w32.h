#pragma once
// The file list window (class "FilesToolbar"): a small tool window beside the frame that
// lists the open editor windows; a click activates one.
bool FilesToolbarShown();
// Creates the window (shown) or closes it.
void ShowFilesToolbar(bool shown);
