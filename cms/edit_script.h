#pragma once
// Application of EditScripts: "d L N" deletes N lines from line L, "a L N" adds the N
// lines that follow after line L. Line numbers refer to the text the script is applied to;
// a command behind the one before it refers to the text as edited so far. A script is
// applied in one pass whatever the order of its commands.
#include <deque>
#include <string>
#include <string_view>

#include "cms/text_file.h"

enum class ScriptOrigin {
    Archive,  // a text string of an archive, "@" already undoubled; its end ends the script
    File,     // a script file (patch) read literally; an "@" where a command begins ends it
};

// Written after the count of an add command whose last line has no line break in the
// text; the line itself then ends with one, so that nothing written after the script
// (the trailer of a patch) runs into it. Readers that do not know it ignore it.
inline constexpr const char* kNoFinalLineBreak = " \\ No newline at end of file";

// Applies script to source into result; the lines of result point into script, into
// whatever source points into, or into a text appended to storage. The result's lines are
// always those of the text they make: an added line without a line break that other lines
// follow is joined with them, as a reader of the text sees it. False with the message in
// error on a bad script.
bool ApplyEditScript(const LineList& source, std::string_view script, ScriptOrigin origin, LineList& result,
                     std::string& error, std::deque<std::string>& storage);
