/*
 * Maps a whole file read-only and exposes it as a byte view. It opens the file sharing read and
 * write, and rejects sizes of zero or past 32 bits because the view size is 32-bit. Any failure
 * goes through UnmapFile, which closes whatever was opened and resets the record, so unmapping
 * twice leaves it empty.
 */
#include "tools/file_view_w32.h"

bool MapFileReadOnly(const char* path, MappedFile* out) {
    *out = MappedFile{};
    out->file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out->file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size;
    if (GetFileSizeEx(out->file, &size) && size.QuadPart > 0 && size.QuadPart <= 0xFFFFFFFFll) {
        out->mapping = CreateFileMappingA(out->file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        const void* view = out->mapping ? MapViewOfFile(out->mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
        if (view) {
            out->view = {static_cast<const uint8_t*>(view), static_cast<uint32_t>(size.QuadPart)};
            return true;
        }
    }
    UnmapFile(out);
    return false;
}

void UnmapFile(MappedFile* f) {
    if (f->view.data) UnmapViewOfFile(f->view.data);
    if (f->mapping) CloseHandle(f->mapping);
    if (f->file != INVALID_HANDLE_VALUE) CloseHandle(f->file);
    *f = MappedFile{};
}
