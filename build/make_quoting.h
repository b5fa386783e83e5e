#pragma once
// Names and arguments in a generated Makefile, written so that make reads back every
// legal Windows file name as it is, and a command passes it on as one argument.
//
// make reads a name in five places, each with its own rules:
// - a rule's target: blanks, '#', ':' and '%' are escaped with a backslash, ';' twice
//   (make unquotes a rule line twice), '=' is written "$(if ,,=)", '$' doubled;
// - a prerequisite written in a rule line: the same without '%', which is only special
//   in a target;
// - a variable's value that becomes a prerequisite list (OBJS, the dependency
//   variables): blanks, '#', ':' and ';' escaped once, '$' doubled;
// - a command of a rule: an argument that holds anything but letters, digits and
//   ".-_:\/+@=," is put in double quotes, and '$' doubled;
// - a variable used only in commands (CFLAGS, LIBS): '#' escaped, '$' doubled.
// A backslash run just before an escaped character is doubled, as make halves it.
#include <string>

std::string MakeTargetName(const std::string& name);
std::string MakePrerequisiteName(const std::string& name);
std::string MakeListName(const std::string& name);
std::string MakeCommandArgument(const std::string& argument);
// Text the user wrote for a command (linker arguments): only '$' is doubled.
std::string MakeCommandText(const std::string& text);
std::string MakeVariableText(const std::string& text);

// An argument of a command line started directly (no make between): double quotes
// around one that holds anything but letters, digits and ".-_:\/+@=,".
std::string CommandLineArgument(const std::string& argument);

// A name usable as a make variable: every character other than a letter, a digit or
// '_' becomes '_' (HELLO.C gives HELLO_C).
std::string MakeVariableName(const std::string& text);
