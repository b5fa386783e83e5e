#pragma once
// The standard comments a C source carries: the description of a function above its
// declaration and the description of the file at its top.
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/source_lines.h"

// The first line of the comment that ends just above `line` (blank lines between
// allowed), or `line` when none does.
int32_t CommentStart(SourceLines text, int32_t line);

// Whether the text begins, after blank lines, with a comment; *last receives its last line.
bool HasLeadingComment(SourceLines text, int32_t* last);

// The comment block for a function, lines ended by LF.
std::string FunctionCommentTemplate(const std::string& name, const std::vector<std::string>& parameters);
// The description block for a file.
std::string FileDescriptionTemplate(const std::string& file_name, const std::string& date);
