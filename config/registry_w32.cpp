/*
 * Implements the StoreBackend table over the Windows registry below HKEY_CURRENT_USER, or below a
 * path under it set by SetRegistryTopKey. A StoreKey is an HKEY opened with full access, and a
 * null parent means the top. Each failing call keeps its status in g_last_error for LastError.
 */
#include "config/registry_w32.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string g_top_path;
LONG g_last_error = ERROR_SUCCESS;

// Registry calls return their error code rather than setting the thread's last error.
bool Check(LONG status) {
    if (status != ERROR_SUCCESS) g_last_error = status;
    return status == ERROR_SUCCESS;
}

// With a path set, creates or opens that key on every call, and the caller must close it; returns
// null after recording the error.
HKEY Top() {
    if (g_top_path.empty()) return HKEY_CURRENT_USER;
    HKEY key = nullptr;
    LONG status = RegCreateKeyExA(HKEY_CURRENT_USER, g_top_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return Check(status) ? key : nullptr;
}

StoreKey OpenKey(StoreKey parent, const char* name, bool create) {
    HKEY base = parent ? static_cast<HKEY>(parent) : Top();
    if (!base) return nullptr;
    HKEY key = nullptr;
    LONG status = create ? RegCreateKeyExA(base, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                           &key, nullptr)
                         : RegOpenKeyExA(base, name, 0, KEY_ALL_ACCESS, &key);
    // Closes the temporary top key opened above, but never the predefined HKEY_CURRENT_USER.
    if (!parent && base != HKEY_CURRENT_USER) RegCloseKey(base);
    return Check(status) ? static_cast<StoreKey>(key) : nullptr;
}

void CloseKey(StoreKey key) { RegCloseKey(static_cast<HKEY>(key)); }

// Asks for the size first, so a value of any length reads back whole.
bool ReadValue(StoreKey key, const char* name, std::string& out) {
    HKEY hkey = static_cast<HKEY>(key);
    for (;;) {
        DWORD type = 0, size = 0;
        // The first query passes no buffer and asks only for the type and size in bytes.
        if (!Check(RegQueryValueExA(hkey, name, nullptr, &type, nullptr, &size))) return false;
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            g_last_error = ERROR_INVALID_DATA;
            return false;
        }
        // One extra zero byte ends the text even when the stored data has no terminator.
        std::vector<char> buffer(size + 1, '\0');
        DWORD got = size;
        LONG status = RegQueryValueExA(hkey, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got);
        if (status == ERROR_MORE_DATA) continue;  // the value grew between the two calls
        if (!Check(status)) return false;
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            g_last_error = ERROR_INVALID_DATA;
            return false;
        }
        // The size includes the stored terminator, so the text is cut at its first zero byte.
        out.assign(buffer.data(), got);
        size_t end = out.find('\0');
        if (end != std::string::npos) out.resize(end);
        return true;
    }
}

bool WriteValue(StoreKey key, const char* name, const char* text) {
    // REG_SZ data is stored with its terminating zero, so the size counts it.
    DWORD size = static_cast<DWORD>(strlen(text) + 1);
    return Check(RegSetValueExA(static_cast<HKEY>(key), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size));
}

bool DeleteSubkey(StoreKey key, const char* name) {
    LONG status = RegDeleteKeyA(static_cast<HKEY>(key), name);
    // A missing subkey counts as deleted and leaves the last error as it was.
    return status == ERROR_FILE_NOT_FOUND || Check(status);
}

bool SubkeyName(StoreKey key, int index, std::string& name) {
    HKEY hkey = static_cast<HKEY>(key);
    DWORD longest = 0;
    if (!Check(RegQueryInfoKeyA(hkey, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr)))
        return false;
    // The longest name length leaves out the terminator, and the extra room covers it; on success
    // length holds the characters copied, without the zero.
    std::vector<char> buffer(longest + 2, '\0');
    DWORD length = static_cast<DWORD>(buffer.size());
    // An index past the last subkey fails and is recorded as the last error.
    if (!Check(RegEnumKeyExA(hkey, static_cast<DWORD>(index), buffer.data(), &length, nullptr, nullptr, nullptr,
                             nullptr)))
        return false;
    name.assign(buffer.data(), length);
    return true;
}

int LastError() { return static_cast<int>(g_last_error); }

bool ValueName(StoreKey key, int index, std::string& name) {
    HKEY hkey = static_cast<HKEY>(key);
    DWORD longest = 0;
    if (!Check(RegQueryInfoKeyA(hkey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                                nullptr, nullptr)))
        return false;
    std::vector<char> buffer(longest + 2, '\0');
    DWORD length = static_cast<DWORD>(buffer.size());
    if (!Check(RegEnumValueA(hkey, static_cast<DWORD>(index), buffer.data(), &length, nullptr, nullptr, nullptr, nullptr)))
        return false;
    name.assign(buffer.data(), length);
    return true;
}

const StoreBackend kRegistryBackend = {OpenKey,      CloseKey,  ReadValue, WriteValue,
                                       DeleteSubkey, SubkeyName, ValueName, LastError};

}  // namespace

const StoreBackend* RegistryStoreBackend() { return &kRegistryBackend; }

// A null path goes back to using HKEY_CURRENT_USER itself as the top.
void SetRegistryTopKey(const char* path) { g_top_path = path ? path : ""; }
