#pragma once
// The object-file fixtures compiled by the cross compiler into the build tree, read whole.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/obj_xref.h"

inline std::string ToolsFixture(const char* name) { return std::string(TOOLS_FIXTURE_DIR) + "/" + name; }

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a command (a peer tool) writes on its standard output.
inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Views served from whole copies of the files; a missing file cannot be mapped.
inline FileViews CopiedViews() {
    return {[](void*, const std::string& path, ByteRange* view, void** handle) {
                auto* bytes = new std::vector<uint8_t>(ReadBytes(path));
                if (bytes->empty()) {
                    delete bytes;
                    return false;
                }
                *view = {bytes->data(), static_cast<uint32_t>(bytes->size())};
                *handle = bytes;
                return true;
            },
            [](void*, void* handle) { delete static_cast<std::vector<uint8_t>*>(handle); }, nullptr};
}
