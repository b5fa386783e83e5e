/*
 * Writes patch scripts from two texts and applies them to a source file, with checksums in a
 * trailer line guarding both ends. WritePatchScript diffs the texts and appends a trailer holding
 * both texts' checksums. ApplyPatch reads that trailer, checks the source before applying the
 * script, and checks the written result after. A checksum of 0 in the trailer, or no readable
 * trailer, turns the matching check off.
 */
#include "cms/patch.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>

#include "cms/edit_script.h"
#include "cms/text_file.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr uint32_t kChecksumStart = 0x90909090u;
constexpr uint32_t kSumStart = 0xEAEAEAEAu;
constexpr uint32_t kCarryBit = 1u << 27;

// equivalent fails when a file does not exist yet, such as a new output, so the weakly canonical
// paths are compared instead; an error reported by those calls makes the answer false.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec) && !ec;
}

}  // namespace

long TextChecksum(std::string_view text) {
    uint32_t u = kChecksumStart, s = kSumStart;
    for (char ch : text) {
        uint32_t c = static_cast<unsigned char>(ch);
        // Each byte is xored into u as u shifts left, plus one when kCarryBit was set before the
        // shift; s adds the byte shifted by its own low two bits.
        u = (u << 1) ^ ((u & kCarryBit) ? c + 1 : c);
        s += c << (c & 3);
    }
    // The result is u's low 16 bits moved up 12 places, with the lowest bit set when s is nonzero,
    // so it stays below 2^28.
    return static_cast<long>(((u & 0xFFFFu) << 12) ^ (s != 0 ? 1u : 0u));
}

long FileChecksum(const std::string& path) {
    std::string text;
    // An unreadable file gives 0, the same value a trailer uses to turn a check off.
    return ReadTextFile(path, text) ? TextChecksum(text) : 0;
}

std::string PatchTrailer(long source_checksum, long result_checksum) {
    // For example, 5 and 7 give "@", a line break, then the two numbers right-aligned in ten
    // columns each.
    return FormatText("@\n%10ld %10ld\n", source_checksum, result_checksum);
}

bool ReadPatchTrailer(std::string_view script, long& source_checksum, long& result_checksum) {
    // The trailer is the last non-blank line; leading "@" and blanks are skipped, so both the
    // two-line form and "@ 5 7" on one line parse.
    size_t end = script.find_last_not_of(" \t\r\n");
    if (end == std::string_view::npos) return false;
    size_t start = script.find_last_of("\r\n", end);
    start = start == std::string_view::npos ? 0 : start + 1;
    std::string line(script.substr(start, end + 1 - start));
    size_t first = line.find_first_not_of(" \t@");
    if (first == std::string::npos) return false;
    const char* p = line.c_str() + first;
    char* after = nullptr;
    long a = std::strtol(p, &after, 10);
    if (after == p) return false;
    p = after;
    long b = std::strtol(p, &after, 10);
    if (after == p) return false;
    // Anything but blanks after the second number rejects the line and leaves the outputs
    // untouched.
    for (; *after; ++after)
        if (*after != ' ' && *after != '\t') return false;
    source_checksum = a;
    result_checksum = b;
    return true;
}

int WritePatchScript(std::string_view text1, std::string_view text2, const std::string& script_file,
                     std::string& error) {
    LineList a = SplitLines(text1), b = SplitLines(text2);
    std::vector<Hunk> hunks = DiffLines(a, b);  // patches never ignore blanks or case
    std::string script = FormatScriptFile(hunks, b);
    if (!hunks.empty()) script += PatchTrailer(TextChecksum(text1), TextChecksum(text2));
    if (!ReplaceFileAtomically(script_file, script, error)) return 2;
    // 0 when the texts are equal (no trailer is written then), 1 when they differ, 2 when the
    // script file could not be written.
    return hunks.empty() ? 0 : 1;
}

PatchResult ApplyPatch(const std::string& script_file, const std::string& source_file, const std::string& output_file) {
    if (SameFile(output_file, script_file)) {
        ShowError(FormatText("Name of output file should be\ndifferent from %s", script_file.c_str()));
        return PatchResult::Failed;
    }
    std::string script, source;
    if (!ReadTextFile(script_file, script)) {
        ShowError(FormatText("Script file %s not found", script_file.c_str()));
        return PatchResult::Failed;
    }
    if (!ReadTextFile(source_file, source)) {
        ShowError(FormatText("File %s not found!", source_file.c_str()));
        return PatchResult::Failed;
    }
    long expected_source = 0, expected_result = 0;
    // Without a trailer the expected checksums stay 0 and neither check is made.
    ReadPatchTrailer(script, expected_source, expected_result);
    if (expected_source != 0 && expected_source != TextChecksum(source) &&
        !Ask("Source file CRC differs! Continue?"))
        return PatchResult::Declined;
    LineList result;
    std::deque<std::string> storage;
    std::string error;
    if (!ApplyEditScript(SplitLines(source), script, ScriptOrigin::File, result, error, storage)) {
        ShowError(error.c_str());
        return PatchResult::Failed;
    }
    std::string text = JoinLines(result);
    if (!ReplaceFileAtomically(output_file, text, error)) {
        ShowError(FormatText("Can't open working file %s", output_file.c_str()));
        return PatchResult::Failed;
    }
    // The output has already been replaced when the result checksum is compared, so ResultDiffers
    // leaves the written file in place.
    if (expected_result != 0 && expected_result != TextChecksum(text)) {
        ShowError("Result CRC differs from expected!");
        return PatchResult::ResultDiffers;
    }
    return PatchResult::Applied;
}
