/*
 * Turns build output into the results list's lines: the message file cut into lines under size
 * limits, a closing summary, wide lines wrapped into " + " continuations, and those continuations
 * joined again for a click.
 */
#include "build/build_results.h"

#include "project/project.h"
#include "shell/format_buffer.h"

std::vector<std::string> MessageLines(const std::string& bytes, bool& too_big) {
    too_big = false;
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i >= kMaxMessageBytes) {
            too_big = true;
            break;
        }
        if (bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
            continue;
        }
        line += bytes[i];
        // An overlong line is dropped, not cut, and reading stops there.
        if (line.size() > kMaxMessageLine) {
            too_big = true;
            line.clear();
            break;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> ResultLines(const std::vector<std::string>& shown, bool had_messages, const BuildOutcome& o) {
    double seconds = o.build_time / 1000.0;
    std::vector<std::string> lines = shown;
    if (!had_messages && o.exit_code == 0)
        lines.push_back(FormatString("%s built sucessfully. (%3.1f sec).", PathLastPart(o.exe).c_str(), seconds));
    else
        lines.push_back(FormatString("Compilation + link time:%3.1f sec, Return code: %d", seconds, o.exit_code));
    return lines;
}

std::vector<std::string> WrapLine(const std::string& line, bool (*fits)(const std::string&, void*), void* context) {
    std::vector<std::string> out;
    std::string rest = line;
    // Each pass cuts at the longest prefix that fits; if only 30 characters or fewer would fit,
    // the rest stays whole though too wide.
    while (!fits(rest, context)) {
        size_t cut = rest.size();
        while (cut > 30 && !fits(rest.substr(0, cut), context)) --cut;
        if (cut <= 30) break;
        // Moves the cut back to the nearest space or '(' only when it is under 15 characters away:
        // a cut at 80 with a space at 70 becomes 70, while one at 60 leaves it at 80.
        for (size_t p = cut; p-- > 30;)
            if (rest[p] == ' ' || rest[p] == '(') {
                if (cut - p < 15) cut = p;
                break;
            }
        out.push_back(rest.substr(0, cut));
        rest = " + " + rest.substr(cut);
    }
    out.push_back(rest);
    return out;
}

std::string JoinContinuations(const std::vector<std::string>& lines, size_t clicked, size_t* first) {
    if (lines.empty()) return "";
    size_t i = clicked < lines.size() ? clicked : lines.size() - 1;
    while (i > 0 && lines[i].rfind(" + ", 0) == 0) --i;
    if (first) *first = i;
    std::string text = lines[i];
    for (size_t j = i + 1; j < lines.size() && lines[j].rfind(" + ", 0) == 0; ++j) text += lines[j].substr(3);
    return text;
}
