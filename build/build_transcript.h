#pragma once
// What make wrote while it ran: its standard output (the commands it runs) and its
// standard error (the compilers' messages), as whole lines in the order they arrived, so
// that the user sees each message after the command that produced it.
#include <cstddef>
#include <string>
#include <vector>

enum class OutputStream { Standard = 0, Error = 1 };

struct BuildTranscript {
    std::vector<std::string> lines;
    std::string partial[2];  // a line of each stream still waiting for its end
    bool any_error_output = false;
};

// Takes bytes read from one stream; every line they end is appended (its CR LF or LF
// dropped). Returns the number of lines appended.
size_t TakeBuildOutput(BuildTranscript* t, OutputStream stream, const char* bytes, size_t count);

// The streams ended: partial lines are appended, the error stream's first.
void FinishBuildOutput(BuildTranscript* t);
