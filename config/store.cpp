/*
 * Keeps one set of open store keys in file-level state, so every read and write goes to whichever
 * section the last OpenStore made current. OpenStore walks Software, rmc and Morla through the
 * installed backend and then, unless root_only, the project section. CloseStore releases the keys
 * and resets that state, and a failed open leaves no key held. The string, number and name helpers
 * all act on the current section, while WriteString also sets the flag that RegistryWritten
 * reports until ClearRegistryWritten.
 */
#include "config/store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "config/compiler_root.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

// The four keys held while the store is open; `section` is `morla` or a project section.
struct OpenKeys {
    StoreKey software = nullptr;
    StoreKey rmc = nullptr;
    StoreKey morla = nullptr;
    StoreKey section = nullptr;
};

OpenKeys g_keys;
bool g_written = false;

const StoreBackend& Backend() { return CurrentStoreBackend(); }

}  // namespace

void ReportStoreWriteFailure() { ShowError(FormatText("Error %d writing to the registry", Backend().last_error())); }

bool OpenStore(const char* section, bool root_only) {
    // Closing first drops the keys of any earlier open, so opening again without closing never
    // leaves handles behind; the new section replaces the old one.
    CloseStore();
    // A section is one key below Morla: an empty name or a backslash would reach elsewhere.
    if (!root_only && !IsSectionName(section)) {
        ShowError(FormatText("'%s' is no valid project name", section ? section : ""));
        return false;
    }
    const StoreBackend& b = Backend();
    g_keys.software = b.open_key(nullptr, "Software", false);
    if (!g_keys.software) {
        ReportStoreWriteFailure();
        return false;
    }
    g_keys.rmc = b.open_key(g_keys.software, "rmc", false);
    // When rmc is missing the first-run set-up supplies it; if that still yields null, the check
    // below returns false without showing an error here.
    if (!g_keys.rmc) g_keys.rmc = FirstRunSetUp(g_keys.software);
    if (g_keys.rmc) g_keys.morla = b.open_key(g_keys.rmc, "Morla", true);
    if (!g_keys.morla) {
        if (g_keys.rmc) ReportStoreWriteFailure();
        CloseStore();
        return false;
    }
    // With root_only, Morla itself is the current section, so `section` and `morla` hold the same
    // key.
    g_keys.section = g_keys.morla;
    if (!root_only) {
        g_keys.section = b.open_key(g_keys.morla, section ? section : "", true);
        if (!g_keys.section) {
            ReportStoreWriteFailure();
            CloseStore();
            return false;
        }
    }
    return true;
}

void CloseStore() {
    const StoreBackend& b = Backend();
    // In root_only mode `section` is the same key as `morla`; closing both would close Morla
    // twice.
    if (g_keys.section && g_keys.section != g_keys.morla) b.close_key(g_keys.section);
    for (StoreKey key : {g_keys.morla, g_keys.rmc, g_keys.software})
        if (key) b.close_key(key);
    g_keys = OpenKeys{};
}

bool StoreIsOpen() { return g_keys.section != nullptr; }

bool ReadString(const char* name, std::string& out) {
    out.clear();
    if (!g_keys.section || !Backend().read_value(g_keys.section, name, out)) {
        // The backend leaves `out` undefined on failure, so it is cleared again to keep the
        // empty-on-failure rule.
        out.clear();
        return false;
    }
    return true;
}

int ReadInt(const char* name, int default_value) {
    std::string text;
    if (!ReadString(name, text)) return default_value;
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(start, &end, 10);
    // Only a leading number is needed: "42abc" gives 42, "abc" leaves end at start and gives the
    // default, and "99999999999" exceeds INT_MAX and gives the default.
    if (end == start || errno == ERANGE || value < INT_MIN || value > INT_MAX) return default_value;
    return static_cast<int>(value);
}

bool WriteString(const char* name, const char* text) {
    if (!g_keys.section || !Backend().write_value(g_keys.section, name, text ? text : "")) {
        ReportStoreWriteFailure();
        return false;
    }
    g_written = true;
    return true;
}

bool WriteInt(const char* name, long value) {
    // 24 bytes hold any 64-bit long in decimal: 20 digits, a sign and the terminator.
    char text[24];
    FormatInto(text, sizeof text, "%ld", value);
    return WriteString(name, text);
}

std::string NumberedName(const char* pattern, int first, int second) {
    int numbers[] = {first, second};
    size_t used = 0;
    std::string name;
    for (const char* p = pattern; *p; ++p) {
        // "Util%dNickname" with 3 gives "Util3Nickname". A third %d, or a '%' at the end, is
        // copied as it stands, and p[1] reads at most the terminator.
        if (p[0] == '%' && p[1] == 'd' && used < 2) {
            name += std::to_string(numbers[used++]);
            ++p;
        } else {
            name += *p;
        }
    }
    return name;
}

std::string ValueNameById(uint16_t id, int first, int second) { return NumberedName(MessageText(id), first, second); }

bool ReadStringById(uint16_t id, std::string& out) { return ReadString(MessageText(id), out); }

bool WriteStringById(uint16_t id, const char* text) { return WriteString(MessageText(id), text); }

bool ReadCompilerValue(const char* key, const char* name, std::string& out) {
    out.clear();
    // Works beneath rmc rather than the current section, so it needs an open store but not any
    // particular section; the subkey is opened without creating it and closed on each call.
    if (!g_keys.rmc) return false;
    StoreKey sub = Backend().open_key(g_keys.rmc, key, false);
    if (!sub) return false;
    bool found = Backend().read_value(sub, name, out);
    Backend().close_key(sub);
    if (!found) out.clear();
    return found;
}

bool IsSectionName(const char* name) { return name && *name && !std::strchr(name, '\\'); }

bool DeleteSection(const char* name) {
    // A null or empty name, or "Morla", reports success without deleting anything, so the root
    // section cannot be removed this way.
    if (!name || !*name || std::strcmp(name, "Morla") == 0) return true;
    if (!IsSectionName(name)) return false;
    // Opening the root closes any store the caller had open, and the store is closed again
    // afterwards whatever the result.
    if (!OpenStore(name, true)) return false;
    bool done = Backend().delete_subkey(g_keys.morla, name);
    if (!done) ReportStoreWriteFailure();
    CloseStore();
    return done;
}

std::vector<std::string> ProjectSectionNames() {
    std::vector<std::string> names;
    if (!g_keys.morla) return names;
    std::string name;
    // Enumeration stops at the first index the backend refuses, so a failure midway returns the
    // names found so far.
    for (int i = 0; Backend().subkey_name(g_keys.morla, i, name); ++i) names.push_back(name);
    return names;
}

std::vector<std::string> SectionValueNames() {
    std::vector<std::string> names;
    if (!g_keys.section) return names;
    std::string name;
    for (int i = 0; Backend().value_name(g_keys.section, i, name); ++i) names.push_back(name);
    return names;
}

bool RegistryWritten() { return g_written; }

void ClearRegistryWritten() { g_written = false; }
