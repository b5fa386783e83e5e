/*
 * Reads and writes structure description files and formats a structure's fields over raw bytes.
 * The file is handled as one string. LineAt and Trimmed walk it line by line, Definitions splits
 * everything after the signature line into named blocks, and ListStructures hands out their names
 * and start offsets. ReadStructure later parses one block from such an offset with ParseField and
 * Number. TextWithStructure cuts out every block of the same name and appends DefinitionText, and
 * SaveStructure writes the result through SafeFile. FieldRows lays the fields end to end from
 * offset 0 and renders each with Values and Element, using the two tables indexed by type code.
 */
#include "tools/binary_structures.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/safe_file.h"
#include "shell/format_buffer.h"
#include "shell/report.h"
#include "tools/binary_view.h"

namespace {

// Indexed by FieldType code, so the order must follow the enum; kTypeSizes below is bytes per
// element, which makes the text types one byte per character.
const char* const kTypeNames[kFieldTypeCount] = {
    "character", "unsigned 8", "signed 16", "unsigned 16", "signed 32", "unsigned 32", "single float",
    "double float", "AsciiZ", "Ascii pascal", "Swapped short", "Swapped long", "Bit Inversed",
};
const uint8_t kTypeSizes[kFieldTypeCount] = {1, 1, 2, 2, 4, 4, 4, 8, 1, 1, 2, 4, 4};
// Numeric fields list at most this many elements, then " ...".
constexpr int kValuesShown = 16;

// One line of the text: [begin, end) without its line end; next is where the next begins.
struct Line {
    size_t begin, end, next;
};

Line LineAt(const std::string& text, size_t at) {
    size_t nl = text.find('\n', at);
    size_t next = nl == std::string::npos ? text.size() : nl + 1;
    size_t end = nl == std::string::npos ? text.size() : nl;
    // A CR before the LF is dropped so CRLF files read like LF ones; "ab\r\nc" at 0 gives begin 0,
    // end 2, next 4, and `end > at` keeps an empty line from ending before it begins.
    if (end > at && text[end - 1] == '\r') --end;
    return {at, end, next};
}

std::string Trimmed(const std::string& text, const Line& l) {
    size_t b = l.begin, e = l.end;
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    return text.substr(b, e - b);
}

// A structure's definition: its name line to the end of its "}" line.
struct Definition {
    std::string name;
    size_t begin, end;
};

std::vector<Definition> Definitions(const std::string& text) {
    std::vector<Definition> all;
    // The first line is skipped as the signature without being checked here.
    size_t at = LineAt(text, 0).next;  // after the signature
    while (at < text.size()) {
        Line l = LineAt(text, at);
        std::string name = Trimmed(text, l);
        at = l.next;
        // Blank lines and stray braces between definitions are skipped; any other line starts a
        // definition named by its trimmed text.
        if (name.empty() || name == "{" || name == "}") continue;
        // end defaults to the text's size, so a definition with no closing brace runs to the end
        // of the file.
        Definition d{name, l.begin, text.size()};
        while (at < text.size()) {
            Line body = LineAt(text, at);
            at = body.next;
            // Only a line trimming to "}" ends the block; the "{" and field lines in between are
            // not checked here.
            if (Trimmed(text, body) == "}") {
                d.end = at;
                break;
            }
        }
        all.push_back(d);
    }
    return all;
}

bool Incorrect() {
    ShowError("Incorrect file");
    return false;
}

// A decimal number of at most `limit`; advances past it.
bool Number(const std::string& text, size_t* at, size_t end, long limit, long* out) {
    size_t start = *at;
    long value = 0;
    while (*at < end && text[*at] >= '0' && text[*at] <= '9') {
        value = value * 10 + (text[*at] - '0');
        // The limit is checked after each digit, so with limit 12 the text "13" fails at the 3;
        // with no digits at all the result is false too.
        if (value > limit) return false;
        ++*at;
    }
    *out = value;
    return *at > start;
}

// "'name'type[count]", blanks allowed before the type, the rest of the line ignored.
bool ParseField(const std::string& text, const Line& l, StructField* f) {
    size_t at = l.begin;
    if (at >= l.end || text[at] != '\'') return false;
    size_t close = text.find('\'', at + 1);
    // The closing quote must be on the same line.
    if (close == std::string::npos || close >= l.end) return false;
    f->name = text.substr(at + 1, close - at - 1);
    at = close + 1;
    while (at < l.end && (text[at] == ' ' || text[at] == '\t')) ++at;
    long type, count;
    // The type must be 0 to 12, followed directly by "["; "'magic'8[4]" gives name magic, type 8
    // and count 4.
    if (!Number(text, &at, l.end, kFieldTypeCount - 1, &type) || at >= l.end || text[at] != '[') return false;
    ++at;
    // The count must be 1 to kMostFieldCount; the closing "]" and anything after it are not
    // checked.
    if (!Number(text, &at, l.end, kMostFieldCount, &count) || count < 1) return false;
    f->type = static_cast<int>(type);
    f->count = static_cast<int>(count);
    return true;
}

std::string DefinitionText(const Structure& s) {
    // Written with CRLF ends, in the layout that Definitions and ReadStructure read back.
    std::string text = s.name + "\r\n{\r\n";
    for (const StructField& f : s.fields) text += FormatText("'%s'%d[%d]\r\n", f.name.c_str(), f.type, f.count);
    return text + "}\r\n";
}

uint32_t Little(const uint8_t* p, int n) {
    uint32_t v = 0;
    // Built from the last byte down, so p[0] is least significant: bytes 34 12 give 0x1234.
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

uint32_t Big(const uint8_t* p, int n) {
    uint32_t v = 0;
    // Built from the first byte, so bytes 12 34 give 0x1234.
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

std::string Quoted(const uint8_t* p, size_t n) {
    std::string s = "\"";
    // Bytes 32 to 126 appear as themselves and any other as ".".
    for (size_t i = 0; i < n; ++i) s += p[i] >= 32 && p[i] < 127 ? static_cast<char>(p[i]) : '.';
    return s + "\"";
}

std::string Element(int type, const uint8_t* p) {
    switch (type) {
        case kUnsigned8: return FormatText("%u", p[0]);
        case kSigned16: return FormatText("%d", static_cast<int16_t>(Little(p, 2)));
        case kUnsigned16: return FormatText("%u", Little(p, 2));
        case kSigned32: return FormatText("%d", static_cast<int32_t>(Little(p, 4)));
        case kUnsigned32: return FormatText("%u", Little(p, 4));
        case kSwappedShort: return FormatText("%u", Big(p, 2));
        case kSwappedLong: return FormatText("%u", Big(p, 4));
        case kBitInversedLong: return FormatText("%08x", BitsReversed(Little(p, 4)));
        case kSingleFloat: {
            float f;
            memcpy(&f, p, 4);
            return FormatText("%g", static_cast<double>(f));
        }
        // Within Values only kDoubleFloat reaches this branch, since the three text types are
        // handled there.
        default: {
            double d;
            memcpy(&d, p, 8);
            return FormatText("%g", d);
        }
    }
}

std::string Values(const StructField& f, const uint8_t* p) {
    const size_t n = static_cast<size_t>(f.count);
    switch (f.type) {
        case kCharacter: return Quoted(p, n);
        case kAsciiZ: {
            const void* nul = memchr(p, 0, n);
            // Stops at the first NUL within the field's count bytes, or shows all of them when
            // there is none.
            return Quoted(p, nul ? static_cast<const uint8_t*>(nul) - p : n);
        }
        // The first byte is the length, capped at count-1 so the text stays inside the field:
        // count 4 with a length byte of 9 shows 3 characters.
        case kAsciiPascal: return Quoted(p + 1, std::min<size_t>(p[0], n - 1));
        default: {
            std::string values;
            for (int i = 0; i < f.count && i < kValuesShown; ++i)
                values += (i ? " " : "") + Element(f.type, p + static_cast<size_t>(i) * kTypeSizes[f.type]);
            if (f.count > kValuesShown) values += " ...";
            return values;
        }
    }
}

}  // namespace

const char* FieldTypeName(int type) { return type >= 0 && type < kFieldTypeCount ? kTypeNames[type] : ""; }

uint64_t FieldBytes(const StructField& f) {
    // An unknown type covers 0 bytes; the product is taken in 64 bits, at most 8 times 65535.
    return f.type >= 0 && f.type < kFieldTypeCount ? uint64_t(kTypeSizes[f.type]) * static_cast<uint64_t>(f.count) : 0;
}

bool ValidFieldName(const std::string& name) { return name.find_first_of("'\r\n") == std::string::npos; }

bool ValidStructureName(const std::string& name) {
    // A name must come back unchanged through Definitions: no blanks at either end, which Trimmed
    // would drop, and not "{" or "}", which it skips.
    return !name.empty() && name.find_first_of("\r\n") == std::string::npos && name.front() != ' ' &&
           name.back() != ' ' && name != "{" && name != "}";
}

bool ReadStructureFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        FileNotFound(path.c_str());
        return false;
    }
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A text shorter than the signature simply fails the comparison.
    if (text->compare(0, strlen(kStructureSignature), kStructureSignature) != 0) {
        ShowError(FormatText("File [%s] isn't a structure description file.", path.c_str()));
        return false;
    }
    return true;
}

std::vector<StructureEntry> ListStructures(const std::string& text) {
    std::vector<StructureEntry> list;
    for (const Definition& d : Definitions(text)) list.push_back({d.name, d.begin});
    return list;
}

bool ReadStructure(const std::string& text, size_t offset, Structure* out) {
    if (offset >= text.size()) return Incorrect();
    out->name = Trimmed(text, LineAt(text, offset));
    out->fields.clear();
    // The first "{" at or after offset may lie beyond the name line; fields start on the line
    // after it.
    size_t brace = text.find('{', offset);
    if (brace == std::string::npos) return Incorrect();
    for (size_t at = LineAt(text, brace).next; at < text.size();) {
        Line l = LineAt(text, at);
        at = l.next;
        std::string trimmed = Trimmed(text, l);
        if (trimmed.empty()) continue;
        if (trimmed == "}") return true;
        StructField f;
        if (!ParseField(text, l, &f)) return Incorrect();
        out->fields.push_back(f);
    }
    return Incorrect();  // the file ends inside the definition
}

std::string TextWithStructure(const std::string& text, const Structure& s) {
    std::string kept;
    if (text.empty()) {
        kept = std::string(kStructureSignature) + "\r\n";
    } else {
        size_t from = 0;
        for (const Definition& d : Definitions(text)) {
            if (d.name != s.name) continue;
            // Every definition with the matching name is cut out, so duplicates collapse into the
            // one appended; everything else, signature included, is kept as it was.
            kept.append(text, from, d.begin - from);
            from = d.end;
        }
        kept.append(text, from, std::string::npos);
        // Makes sure the appended definition starts on its own line.
        if (kept.back() != '\n') kept += "\r\n";
    }
    return kept + DefinitionText(s);
}

bool SaveStructure(const std::string& path, const Structure& s) {
    std::error_code error;
    std::string old;
    // The error_code overload is used, so a failed check counts as no file rather than throwing.
    if (std::filesystem::exists(std::filesystem::path(path), error)) {
        std::ifstream in(path, std::ios::binary);
        old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (old.compare(0, strlen(kStructureSignature), kStructureSignature) != 0) {
            if (!Ask(FormatText("%s exists already. Erase it?", path.c_str()))) return false;
            // On Yes the old text is dropped, so TextWithStructure starts a fresh file with the
            // signature.
            old.clear();
        }
    }
    std::string text = TextWithStructure(old, s);
    SafeFile f;
    if (!OpenSafeFile(&f, path.c_str())) return false;
    if (!WriteSafeFile(&f, text.data(), text.size())) {
        // Abandoning on a failed write leaves the existing file as it was.
        AbandonSafeFile(&f);
        return false;
    }
    return CommitSafeFile(&f);
}

std::vector<std::string> FieldRows(const Structure& s, const uint8_t* bytes, size_t count) {
    std::vector<std::string> rows;
    uint64_t offset = 0;
    for (const StructField& f : s.fields) {
        uint64_t size = FieldBytes(f);
        // A field that does not fit whole within count bytes is shown as past the end, but its
        // size still advances offset; with fields of 4 and 2 bytes over 5 bytes, the second sits
        // at +0004 past the end.
        std::string values = offset + size <= count ? Values(f, bytes + offset) : "(past the end)";
        rows.push_back(FormatText("+%04llx %-16s %s[%d] = %s", static_cast<unsigned long long>(offset),
                                  f.name.empty() ? "-" : f.name.c_str(), FieldTypeName(f.type), f.count, values.c_str()));
        offset += size;
    }
    return rows;
}
