/*
 * Writes every generated fixture image, and each module's source text, into a directory built from
 * the temporary path, a tag and the process id, then removes them again. WriteFixtures returns
 * that directory for the tests that run the fixtures. RemoveFixtures deletes the same
 * AllFixtures() file names one by one before the directory itself, since RemoveDirectoryA only
 * removes an empty directory.
 */
#pragma once
// The generated fixtures written into a fresh directory under the temporary directory,
// for the tests that run them.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/debugger/fixture_gen/fixture_programs.h"

inline bool WriteBytes(const std::string& path, const void* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    // fclose still runs after a short write, and both results decide the return value.
    bool ok = fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

// Every fixture and its sources; the directory's path.
inline std::string WriteFixtures(const char* tag) {
    char temp[MAX_PATH];
    // GetTempPathA returns a path ending in a backslash, so the tag is appended directly.
    GetTempPathA(MAX_PATH, temp);
    std::string dir = std::string(temp) + tag + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    for (FixtureImage& image : AllFixtures()) {
        std::vector<uint8_t> bytes = WritePeImage(&image);
        WriteBytes(dir + "\\" + image.file_name, bytes.data(), bytes.size());
        for (const FixtureModule& m : image.modules) {
            std::string text = SourceText(m);
            WriteBytes(dir + "\\" + m.source_file, text.data(), text.size());
        }
    }
    return dir;
}

inline void RemoveFixtures(const std::string& dir) {
    for (const FixtureImage& image : AllFixtures()) {
        DeleteFileA((dir + "\\" + image.file_name).c_str());
        for (const FixtureModule& m : image.modules) DeleteFileA((dir + "\\" + m.source_file).c_str());
    }
    RemoveDirectoryA(dir.c_str());
}
