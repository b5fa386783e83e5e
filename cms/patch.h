#pragma once
// Patch scripts: an EditScript from one file to another followed by a trailer of two
// checksums ("@\n%10ld %10ld\n": source, expected result; 0 is not checked), and their
// application to a source file.
#include <string>
#include <string_view>

#include "cms/diff.h"

// The checksum of a file's text as read in text mode (CR LF as one line break).
long TextChecksum(std::string_view text);
// 0 when the file cannot be read.
long FileChecksum(const std::string& path);

std::string PatchTrailer(long source_checksum, long result_checksum);

// The two checksums of the script's trailer: its last line that holds anything, read
// whole whatever its line ends. False when there is no such trailer.
bool ReadPatchTrailer(std::string_view script, long& source_checksum, long& result_checksum);

// Writes the script that turns text1 into text2 (LF line breaks, as compared) with its
// trailer (nothing after the script when the texts are the same). Result code of the
// differencer: 0, 1, or 2 with the reason in error.
int WritePatchScript(std::string_view text1, std::string_view text2, const std::string& script_file,
                     std::string& error);

enum class PatchResult { Applied, ResultDiffers, Declined, Failed };

// Applies the script to the source into the output. The output is written through a
// temporary file that replaces it only when complete, so the source may be the output;
// an output that is the script is refused. Asks "Source file CRC differs! Continue?" and
// reports "Result CRC differs from expected!" and every failure itself.
PatchResult ApplyPatch(const std::string& script_file, const std::string& source_file, const std::string& output_file);
