/*
 * Loads and releases the debug information of the debuggee and its DLLs. LoadExecutable fills
 * DebugImage::facts for the main image and reads its debug directory and imports. LoadDll swaps a
 * fresh ImageFacts into the image so the shared readers work on the DLL, moves the result into a
 * new LoadedDll pushed on image->dlls, and then restores the executable's facts and module_base.
 * FindEntryFunction and ResolveImportStubs work on the loaded symbols afterwards. ReleaseDebugInfo
 * frees modules, DLL records and facts, handing mapped views back through image->release_view.
 */
#include <algorithm>
#include <unordered_map>

#include "debugger/dbginfo.h"
#include "debugger/dbginfo_hash.h"
#include "debugger/dbginfo_image.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

constexpr uint32_t kMiscExeName = 1, kMiscNameOffset = 12;
constexpr uint32_t kExportNameOffset = 12;  // the Name RVA in the export directory

// Walks the singly linked function list, reading next before each node is deleted.
void FreeModule(DebugModule* m) {
    while (m->functions) {
        DebugFunction* next = m->functions->next;
        delete m->functions;
        m->functions = next;
    }
    m->last_function = nullptr;
    FreeHash(&m->statics);
    FreeHash(&m->constants);
}

// release_view is called only when there is a view, mapping or file to give back; facts is then
// reset to its defaults.
void ReleaseFacts(const DebugImage& image, ImageFacts* facts, void* file) {
    FreeHash(&facts->globals);
    if (image.release_view && (facts->view || facts->mapping || file))
        image.release_view(facts->mapping, facts->view, file);
    *facts = ImageFacts{};
}

// The DLL's debug directory and the image name of its miscellaneous record.
void CopyDebugDirectory(LoadedDll* dll, const PeHeaders& pe, ByteRange file) {
    // Copies nothing unless the directory has a size and an .rdata section exists, even when the
    // directory itself is found in .debug.
    uint32_t first, count;
    if (!pe.directories[kDebugDirectory].size || !FindSection(pe, ".rdata") ||
        !LocateDebugDirectory(pe, &first, &count))
        return;
    // Clamps the count to the entries that fit between first and the end of the file: a 1000-byte
    // file with first at 944 leaves 56 bytes, so 2 entries. min(first, file.size) keeps the
    // subtraction from going below zero.
    count = static_cast<uint32_t>(std::min<uint64_t>(count, (file.size - std::min(first, file.size)) / kDebugEntrySize));
    ByteRange entries = SubRange(file, first, uint64_t(count) * kDebugEntrySize);
    if (!entries.data || !count) return;
    dll->debug_directory.assign(entries.data, entries.data + entries.size);
    dll->debug_entries = count;
    uint32_t pointer, kind;
    // Only the first entry is examined. Its data pointer is read as a file offset, and if the
    // record there starts with kind 1, the name 12 bytes in is copied, at most 260 characters.
    if (GetU32(entries, 24, &pointer) && GetU32(file, pointer, &kind) && kind == kMiscExeName)
        GetCString(file, uint64_t(pointer) + kMiscNameOffset, &dll->image_name, 260);
}

// Reads the DLL's own name through the export directory. The directory's RVA and then the name's
// RVA are each mapped to file offsets, and any failed step leaves export_name untouched.
void ReadExportName(LoadedDll* dll, const PeHeaders& pe, ByteRange file) {
    const PeDirectory& exports = pe.directories[kExportDirectory];
    uint32_t directory = 0, name_rva = 0, name = 0;
    if (exports.size && SectionOfRva(pe, exports.rva, &directory) && GetU32(file, uint64_t(directory) + kExportNameOffset, &name_rva) &&
        SectionOfRva(pe, name_rva, &name))
        GetCString(file, name, &dll->export_name, 260);
}

}  // namespace

// Fails with a message when the file is not PE or has no COFF symbol table; the wording depends on
// whether the debugger attached to a running process. module_base is zeroed so the executable's
// modules follow no others.
bool LoadExecutable(DebugImage* image, const uint8_t* view, uint32_t size, uint32_t base, const char* name,
                    bool attached) {
    ImageFacts& facts = image->facts;
    facts.view = view;
    facts.file_size = size;
    facts.image_base = base;
    ByteRange file{view, size};
    PeHeaders pe;
    if (!ReadPeHeaders(file, &pe)) {
        ShowError("Unrecognized file format");
        return false;
    }
    if (!SetCoffView(&facts, pe, file)) {
        ShowError(attached ? "Impossible to attach\nNo debug information in executable"
                           : FormatText("No debugging information in %s", name));
        return false;
    }
    SetImageFacts(&facts, pe);
    image->module_base = 0;
    ReadDebugDirectory(image, pe, file);
    ReadImports(image, pe, file);
    return true;
}

bool LoadDll(DebugImage* image, const uint8_t* view, uint32_t size, uint32_t base, const char* system_name,
             void* file_handle, void* mapping) {
    // SetCoffView, SetImageFacts and ReadDebugDirectory all write through image->facts, so the
    // executable's facts and module_base are set aside here. Both are restored at the end whether
    // or not the headers parsed.
    ImageFacts saved = std::move(image->facts);
    int32_t saved_base = image->module_base;
    image->facts = ImageFacts{};
    image->facts.view = view;
    image->facts.file_size = size;
    image->facts.image_base = base;
    image->facts.mapping = mapping;
    LoadedDll* dll = new LoadedDll;
    dll->base = base;
    dll->file = file_handle;
    dll->system_name = system_name ? system_name : "";
    ByteRange file{view, size};
    PeHeaders pe;
    bool ok = ReadPeHeaders(file, &pe);
    // A DLL without COFF symbols is still loaded, because SetCoffView's result is ignored here.
    if (ok) {
        SetCoffView(&image->facts, pe, file);
        SetImageFacts(&image->facts, pe);
        dll->entry_rva = pe.entry_rva;
        dll->entry_address = base + pe.entry_rva;
        CopyDebugDirectory(dll, pe, file);
        ReadExportName(dll, pe, file);
        // The DLL's modules are numbered after those already present, and the growth of
        // highest_module is how many it added: highest 5 before and 8 after gives modules_added 3
        // and first_module 6.
        image->module_base = std::max(image->highest_module, 0);
        ReadDebugDirectory(image, pe, file);
        dll->modules_added = static_cast<uint32_t>(std::max(image->highest_module - image->module_base, 0));
        if (dll->modules_added) dll->first_module = image->module_base + 1;
        for (uint32_t i = 0; i < dll->modules_added; ++i) {
            DebugModule& m = image->modules[dll->first_module + i];
            m.in_dll = 1;
            m.dll = dll;
        }
    } else {
        ShowError("Unrecognized file format");
    }
    // The DLL record is kept even when its headers fail, so it still carries its file handle and
    // mapping for ReleaseDebugInfo.
    dll->facts = std::move(image->facts);
    dll->next = image->dlls;
    image->dlls = dll;
    image->facts = std::move(saved);
    image->module_base = saved_base;
    return ok;
}

// Tries three start-up symbol names in order and takes the first one found. When none is found,
// the COFF view is cleared, so ResolveImportStubs later returns at once.
int FindEntryFunction(DebugImage* image) {
    const DebugSymbol* entry = nullptr;
    for (const char* name : {"_WinMain@16", "_main", "_MAIN__"})
        if ((entry = SymbolByName(*image, name))) break;
    if (!entry) {
        ShowError("Impossible to find the entry point. No debug information");
        image->facts.coff = {};
        return 0;
    }
    int module = ModuleByAddress(*image, entry->address);
    // When the symbol's address lies in no module, the image's entry point address is tried
    // instead.
    if (!module) module = ModuleByAddress(*image, image->facts.image_base + image->facts.entry_rva);
    if (!module) {
        ShowError("Impossible to find the entry point (_mainCRTStartup)");
        return 0;
    }
    image->current_module = module;
    return module;
}

bool ResolveImportStubs(DebugImage* image, const DebuggeeMemory& memory) {
    const CoffView& coff = image->facts.coff;
    uint32_t length;
    if (!coff.symbols) return true;
    // The string table starts with its own 4-byte length, which must not exceed the bytes that
    // follow the symbols.
    if (!GetU32({coff.strings, coff.strings_room}, 0, &length) || length > coff.strings_room) {
        ShowError("Incorrect length of string table");
        return false;
    }
    // A symbol "_f" or "_f@n" names the stub of the import "f" (or "_f"); where several
    // symbols name one import, the last one counts.
    std::unordered_map<std::string, uint32_t> last;  // cut name -> symbol index
    // Each symbol's last byte counts the auxiliary records after it, and the step skips them: a
    // symbol with 2 auxiliary records moves i by 3.
    for (uint32_t i = 0; i < coff.count; i += 1 + coff.symbols[uint64_t(i) * 18 + 17]) {
        std::string name = CoffSymbolName(coff, i);
        if (name.empty() || name[0] != '_') continue;
        // Cuts at '@', so '_Foo@8' is stored as '_Foo'. A later symbol with the same cut name
        // overwrites the earlier index.
        name.erase(std::min(name.find('@'), name.size()));
        last[std::move(name)] = i;
    }
    for (ImportStub& stub : image->imports) {
        // An import 'f' matches a symbol cut to 'f' or to '_f'. When both exist, the higher index
        // wins, in keeping with the last-one-counts rule.
        auto plain = last.find(stub.function), underscored = last.find("_" + stub.function);
        if (plain == last.end() && underscored == last.end()) continue;
        uint32_t i = plain == last.end()         ? underscored->second
                     : underscored == last.end() ? plain->second
                                                 : std::max(plain->second, underscored->second);
        uint32_t value, slot, target;
        // The value at offset 8 of the symbol record is an RVA, and adding image_base turns it
        // into the stub's address.
        GetU32({coff.symbols + uint64_t(i) * 18, 18}, 8, &value);
        stub.stub = value + image->facts.image_base;
        // The 4 bytes that start 2 past the stub are taken as the address of its slot, and the
        // slot's contents become target. If either read fails, target keeps the slot address
        // ReadImports gave it.
        if (memory.read && memory.read(memory.context, stub.stub + 2, &slot, 4) &&
            memory.read(memory.context, slot, &target, 4))
            stub.target = target;
    }
    return true;
}

// Resets all per-image state; highest_module -1 means no modules. Each DLL's view is released
// before its record is deleted, and the executable's facts are released last.
void ReleaseDebugInfo(DebugImage* image) {
    for (DebugModule& m : image->modules) FreeModule(&m);
    image->modules.clear();
    image->highest_module = -1;
    image->module_base = 0;
    image->imports.clear();
    image->current_module = 0;
    while (image->dlls) {
        LoadedDll* next = image->dlls->next;
        ReleaseFacts(*image, &image->dlls->facts, image->dlls->file);
        delete image->dlls;
        image->dlls = next;
    }
    ReleaseFacts(*image, &image->facts, nullptr);
}
