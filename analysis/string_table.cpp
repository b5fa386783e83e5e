/*
 * Gathers a document's string literals and writes them either as a resource string table, with an
 * optional header of symbols, or as a C array of strings. CollectStrings walks the text with a
 * CharReader, skipping comments, preprocessor lines, character constants and initialiser braces,
 * and keeps the literals found inside braces, numbered from 0. Each writer reads any existing
 * output first. A file that begins with kStringTableMarker is extended after its highest number;
 * any other file is replaced, after asking the user in the case of a header or an array.
 * RenumberStrings gives the new entries their final numbers and symbols just before they are
 * written.
 */
#include "analysis/string_table.h"

#include <cstdlib>

#include "analysis/char_reader.h"
#include "analysis/generated_file.h"
#include "analysis/message_ids.h"
#include "shell/format_buffer.h"
#include "shell/messages.h"
#include "shell/report.h"

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The literal's contents after its opening quote, escapes as written; a backslash at
// a line end continues on the next line.
std::string ReadLiteral(CharReader* r) {
    std::string s;
    while (!AtEnd(*r)) {
        const LineView& l = CurrentLine(*r);
        while (r->column < l.length) {
            char c = l.text[r->column++];
            // An unescaped quote ends the literal; the quote is consumed but not stored.
            if (c == '"') return s;
            if (c == '\\') {
                // A backslash as the line's last character is not stored; the check below then
                // continues the literal on the next line.
                if (r->column >= l.length) break;
                // Escapes are stored as written, so \n stays two characters and an escaped quote
                // does not end the literal.
                s += c;
                c = l.text[r->column++];
            }
            s += c;
        }
        // A literal that reaches its line end with no closing quote ends there, unless the line
        // ends with a backslash.
        if (l.length == 0 || l.text[l.length - 1] != '\\') return s;  // ends with its line
        ++r->line;
        r->column = 0;
    }
    return s;
}

std::string Trimmed(const std::string& line) {
    size_t a = 0, b = line.size();
    while (a < b && IsBlank(line[a])) ++a;
    while (b > a && IsBlank(line[b - 1])) --b;
    return line.substr(a, b - a);
}

// The text before the last line that reads `closing` (blanks aside), or false.
bool CutBeforeClosingLine(const std::string& text, const char* closing, std::string* kept) {
    std::vector<std::string> lines = SplitLines(text);
    // The search runs from the bottom, so the last matching line is used; it and every line after
    // it are dropped.
    for (size_t i = lines.size(); i-- > 0;) {
        if (Trimmed(lines[i]) != closing) continue;
        kept->clear();
        // Each kept line gets "\n" back, whatever ending it had before.
        for (size_t k = 0; k < i; ++k) *kept += lines[k] + "\n";
        return true;
    }
    return false;
}

bool BeginsWithMarker(const std::string& text) {
    std::string first = text.substr(0, text.find('\n'));
    while (!first.empty() && first.back() == '\r') first.pop_back();
    return first + "\n" == kStringTableMarker;
}

// The highest number in lines whose first word (after blanks) passes `pick`, read by
// `parse`; -1 when there is none.
template <typename Parse>
int32_t HighestNumber(const std::string& text, Parse parse) {
    // The result stays -1 when no line gives a number, so numbering after it starts at 0.
    int32_t highest = -1;
    for (const std::string& line : SplitLines(text)) {
        int32_t n = parse(Trimmed(line));
        if (n > highest) highest = n;
    }
    return highest;
}

int32_t NumberAfter(const std::string& s, size_t at) {
    // Only a digit exactly at `at` counts, so a sign or a blank there gives -1.
    if (at >= s.size() || s[at] < '0' || s[at] > '9') return -1;
    return static_cast<int32_t>(std::strtol(s.c_str() + at, nullptr, 10));
}

// "\t12,"... in a resource table.
int32_t ResourceNumber(const std::string& line) { return line.find(',') != std::string::npos ? NumberAfter(line, 0) : -1; }

// "#define\tSTR_00012\t12" in a header.
int32_t DefineNumber(const std::string& line) {
    // rfind at position 0 only tests whether the line starts with the prefix.
    if (line.rfind("#define", 0) != 0) return -1;
    // The number is read from the last blank- or tab-separated word of the line.
    size_t last = line.find_last_of(" \t");
    return last == std::string::npos ? -1 : NumberAfter(line, last + 1);
}

// "\"text\",\t/* 12 */" in an array.
int32_t ArrayNumber(const std::string& line) {
    if (line.empty() || line[0] != '"') return -1;
    size_t c = line.rfind("/* ");
    return c == std::string::npos ? -1 : NumberAfter(line, c + 3);
}

}  // namespace

std::string& StringSymbolPrefix() {
    // The prefix is shared and can be changed through the returned reference; symbols made
    // afterwards use the new value.
    static std::string prefix = "STR_";
    return prefix;
}

// The number is zero-padded to five digits, so 12 becomes STR_00012 with the default prefix.
std::string StringSymbol(int32_t number) { return FormatString("%s%05d", StringSymbolPrefix().c_str(), number); }

void RenumberStrings(std::vector<StringEntry>* list, int32_t first) {
    for (StringEntry& e : *list) {
        // Entries are numbered consecutively from `first` in list order: with first 5 and three
        // entries they get 5, 6 and 7.
        e.number = first++;
        e.name = StringSymbol(e.number);
    }
}

bool CollectStrings(SourceLines text, const char* path, std::vector<StringEntry>* out) {
    out->clear();
    const std::string file = LastComponent(path);
    CharReader r = MakeCharReader(text, false);
    // initialiser is -1 outside an initialiser; inside one, it holds the depth at which its brace
    // opened.
    int32_t depth = 0, initialiser = -1;  // the depth an initialiser's braces opened at
    for (;;) {
        int ch = NextChar(&r);
        if (ch < 0) break;
        switch (ch) {
            case '/': SkipComment(&r); break;
            case '#': SkipPreprocessorLine(&r); break;
            case '\'':
                // An unterminated character constant stops the whole collection with an error
                // naming the file and line. out keeps the strings found up to that point.
                if (!SkipCharLiteral(&r)) {
                    ShowError(FormatText(MessageText(kMsgBadCharConstant), path, LineNumberOf(r)));
                    return false;
                }
                break;
            case '=': {
                const LineView& l = CurrentLine(r);
                int32_t c = r.column;
                while (c < l.length && IsBlank(l.text[c])) ++c;
                // Only a '{' on the same line after '=' and blanks opens an initialiser, and only
                // when none is open already. The reader is moved past the brace so the '{' case
                // does not count it again.
                if (c < l.length && l.text[c] == '{' && initialiser < 0) {
                    r.column = c + 1;
                    // At depth 1, "x = {" sets initialiser to 1 and depth to 2; its closing '}'
                    // brings depth back to 1 and ends the initialiser.
                    initialiser = depth++;
                }
                break;
            }
            case '{': ++depth; break;
            case '}':
                // depth stays at 0 on an unmatched '}'.
                if (depth > 0) --depth;
                if (depth == initialiser) initialiser = -1;
                break;
            case '"': {
                int32_t line = LineNumberOf(r), column = r.column;
                std::string s = ReadLiteral(&r);
                // A literal at file level, inside an initialiser, or empty is read past but not
                // kept.
                if (depth == 0 || initialiser >= 0 || s.empty()) break;
                StringEntry e;
                e.text = s;
                // The number here is only the entry's position from 0; the writers renumber the
                // entries before writing.
                e.number = static_cast<int32_t>(out->size());
                e.name = StringSymbol(e.number);
                e.column = column;
                e.line = line;
                e.file = file;
                out->push_back(std::move(e));
                break;
            }
            default: break;
        }
    }
    return true;
}

bool WriteStringResource(const std::string& file_name, std::vector<StringEntry> list, bool with_names,
                         const char* document_path) {
    const std::string rc_name = WithExtension(file_name, ".rc"), h_name = WithExtension(file_name, ".h");
    std::string rc, header, kept;
    ReadResult rc_state = ReadExistingFile(rc_name, &rc);
    if (rc_state == ReadResult::Failed) return false;
    // Without names, no header is read or written.
    ReadResult h_state = with_names ? ReadExistingFile(h_name, &header) : ReadResult::Missing;
    if (h_state == ReadResult::Failed) return false;
    const bool rc_ours = rc_state == ReadResult::Read && BeginsWithMarker(rc);
    const bool h_ours = h_state == ReadResult::Read && BeginsWithMarker(header);
    // Only an existing header without the marker is asked about; an .rc without the marker is
    // replaced without asking.
    if (with_names && h_state == ReadResult::Read && !h_ours &&
        !Ask(FormatText(MessageText(kMsgDestroyFile), h_name.c_str())))
        return false;

    std::string out;
    int32_t highest = -1;
    if (rc_ours) {
        // An .rc file of ours is kept up to its last END line, and the new block is appended
        // there.
        if (!CutBeforeClosingLine(rc, "END", &out)) {
            ShowError(FormatText(MessageText(kMsgNoEndLine), rc_name.c_str()));
            return false;
        }
        highest = HighestNumber(rc, ResourceNumber);
        // The header counts only when it is ours too, so new numbers continue after the highest
        // one used in either file.
        if (h_ours) highest = std::max(highest, HighestNumber(header, DefineNumber));
    } else {
        out = FormatString("%s\nSTRINGTABLE\nBEGIN\n", kStringTableMarker);
    }
    // New entries follow the highest number found; a fresh file starts them at 0.
    RenumberStrings(&list, highest + 1);
    out += FormatString("/* %s */\n", document_path);
    // Each entry is written with its symbol when names are wanted, or with its bare number
    // otherwise; its text keeps its escapes as read.
    for (const StringEntry& e : list)
        out += FormatString("\t%s,\"%s\"\n", with_names ? e.name.c_str() : std::to_string(e.number).c_str(),
                          e.text.c_str());
    out += "END\n";
    if (!WriteGeneratedFile(rc_name, out)) return false;
    if (!with_names) return true;

    // A header of ours is kept and followed by "\n\n" and the new block; any other header is
    // replaced by the marker and the new defines.
    std::string h = h_ours ? header + "\n\n" : std::string(kStringTableMarker);
    h += FormatString("/* %s */\n", document_path);
    for (const StringEntry& e : list) h += FormatString("#define\t%s\t%d\n", e.name.c_str(), e.number);
    return WriteGeneratedFile(h_name, h);
}

bool WriteStringArray(const std::string& file_name, std::vector<StringEntry> list, const char* array_name,
                      const char* document_path) {
    std::string existing, out;
    ReadResult state = ReadExistingFile(file_name, &existing);
    if (state == ReadResult::Failed) return false;
    int32_t first = 0;
    // Appending to an array of ours needs the user's consent; if they refuse, nothing is written.
    if (state == ReadResult::Read && BeginsWithMarker(existing)) {
        if (!Ask(FormatText(MessageText(kMsgAppendStrings), file_name.c_str()))) return false;
        if (!CutBeforeClosingLine(existing, "};", &out)) {
            ShowError(FormatText(MessageText(kMsgNoArrayEnd), file_name.c_str()));
            return false;
        }
        first = HighestNumber(existing, ArrayNumber) + 1;
        // The "\t," line supplies the comma after the old last entry, which was written with a
        // blank in its place.
        out += FormatString("\t,\n/* strings from %s */\n", document_path);
    } else {
        if (state == ReadResult::Read && !Ask(FormatText(MessageText(kMsgDestroyFile), file_name.c_str())))
            return false;
        out = kStringTableMarker;
        out += FormatString("unsigned char *%s[]={\n/* strings from %s */\n", array_name, document_path);
    }
    RenumberStrings(&list, first);
    // Every entry except the last is followed by a comma, so the array closes without a trailing
    // one.
    for (size_t i = 0; i < list.size(); ++i)
        out += FormatString("\t\"%s\"%c\t/* %d */\n", list[i].text.c_str(), i + 1 < list.size() ? ',' : ' ',
                          list[i].number);
    out += "};\n";
    return WriteGeneratedFile(file_name, out);
}
