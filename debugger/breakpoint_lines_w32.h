#pragma once
// The project's breakpoints in the open editors. The lines of a document that hold one
// carry the breakpoint mark, which stays with its line as lines are inserted or deleted
// above it; before the project's records are used or saved, those of an open document
// take their lines from its marks.
struct TextDocument;

// Marks the lines of the project's breakpoints in the document, and only those.
void MarkProjectBreakpoints(TextDocument* doc);
void MarkProjectBreakpointsEverywhere();
// The records of the open documents from their marked lines.
void TakeBreakpointLinesFromEditors();
// Follows documents as they are loaded and freed.
void InstallBreakpointLines();
