/*
 * Walks the image's linked list of loaded DLLs to find the one whose code range holds an address,
 * and picks the name a DLL is shown by.
 */
#include "debugger/dll_lookup.h"

LoadedDll* DllByAddress(const DebugImage& image, uint32_t address) {
    // The range is half-open, [code_start, code_end), and the first match in list order wins.
    for (LoadedDll* dll = image.dlls; dll; dll = dll->next)
        if (address >= dll->facts.code_start && address < dll->facts.code_end) return dll;
    return nullptr;
}

const std::string& DllFullName(const LoadedDll& dll) {
    return !dll.system_name.empty() ? dll.system_name : !dll.image_name.empty() ? dll.image_name : dll.export_name;
}

std::string DllShortName(const LoadedDll& dll) {
    const std::string& name = DllFullName(dll);
    size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}
