/*
 * Writes and reads the two-line semaphore text; parsing fills only the fields it finds, and the
 * other functions treat an empty field or a zero process as unknown.
 */
#include "cms/semaphore.h"

#include <cstdio>

#include "shell/format_buffer.h"

namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

}  // namespace

std::string SemaphoreText(const CmsSession& s, const std::string& archive_path) {
    std::string text = s.user + "|" + archive_path + "|" + s.now() + "\n";
    return text + FormatText("process %lu on %s\n", s.process, s.host.c_str());
}

SemaphoreHolder ParseSemaphore(const std::string& text) {
    SemaphoreHolder h;
    size_t end = text.find('\n');
    std::string first = Trimmed(text.substr(0, end));
    // The first bar ends the user and the last begins the date, so bars inside the archive path
    // stay in it; with fewer than two bars all three fields stay empty.
    size_t bar1 = first.find('|'), bar2 = first.rfind('|');
    if (bar1 != std::string::npos && bar2 != bar1) {
        h.user = first.substr(0, bar1);
        h.archive = first.substr(bar1 + 1, bar2 - bar1 - 1);
        h.date = first.substr(bar2 + 1);
    }
    if (end == std::string::npos) return h;
    std::string second = Trimmed(text.substr(end + 1));
    unsigned long process = 0;
    int host_at = 0;
    // The scan reaches %n only after the whole "process N on" prefix has matched, so host_at > 0
    // proves that prefix; in "process 42 on box" it is 14 and the host is "box".
    if (sscanf(second.c_str(), "process %lu on %n", &process, &host_at) >= 1 && host_at > 0) {
        h.process = process;
        h.host = second.substr(size_t(host_at));
    }
    return h;
}

bool HolderHasEnded(const CmsSession& s, const SemaphoreHolder& h) {
    return h.process && !h.host.empty() && SameNameIgnoringCase(h.host, s.host) && s.process_running &&
           !s.process_running(h.process);
}

std::string InUseMessage(const std::string& archive_path, const SemaphoreHolder& h) {
    std::string text = FormatText("CMS file %s is in use", archive_path.c_str());
    if (!h.user.empty() || !h.date.empty()) text += FormatText(" by %s since %s", h.user.c_str(), h.date.c_str());
    return text;
}
