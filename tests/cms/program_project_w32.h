#pragma once
// A project section for the program under test: its directory as project and sources
// directory, the suite's make, and its files; and the project the program opens next.
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/morla_process_w32.h"

inline void PutString(HKEY key, const char* name, const std::string& text) {
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), DWORD(text.size() + 1));
}

inline void SetCurrentProject(const char* name) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\rmc\\Morla", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    PutString(key, "CurrentProject", name);
    RegCloseKey(key);
}

// An empty directory of that name in the temporary directory; its path.
inline std::string FreshTempDirectory(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string dir = std::string(temp) + name;
    std::string command = "cmd /c rmdir /s /q \"" + dir + "\"";
    system(command.c_str());
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// The section's key, left open for further values (the caller closes it); null on failure.
inline HKEY WriteProgramProject(const char* key_path, const char* name, const std::string& dir,
                                const std::vector<std::string>& files) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key_path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return nullptr;
    std::string root = EnvPath("MORLA_SUITE_ROOT");
    PutString(key, "Name", name);
    PutString(key, "ProjectPath", dir);
    PutString(key, "SourcesDir", dir);
    PutString(key, "CompilerFlags", "136");
    PutString(key, "MakeName", root + "\\bin\\make.exe");
    PutString(key, "MakeDir", dir + "\\rmc");
    PutString(key, "PrjFiles", std::to_string(files.size()));
    for (size_t i = 0; i < files.size(); ++i) PutString(key, ("File" + std::to_string(i + 1)).c_str(), files[i]);
    return key;
}
