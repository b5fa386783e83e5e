/*
 * Finds the struct, union and enum definitions and the typedef names in a C text. Tokens runs the
 * code scanner over every line with one CodeState, so a comment or string spanning lines stays
 * skipped. IndexStructures walks that token list once, handing each typedef to TypedefNames and
 * jumping over bodies with ClosingBrace. FindStructure looks up the resulting records,
 * StructureText prints them and StructureUses searches for their names line by line.
 */
#include "analysis/structure_index.h"

#include "editor/struct_members.h"

namespace {

struct Token {
    std::string text;
    int32_t line;
    bool identifier;
};

// The callback is a capture-free lambda, so it can pass as a plain function pointer. The Context
// behind the void pointer carries the output vector and the line number, which is set before each
// line is scanned.
std::vector<Token> Tokens(SourceLines text) {
    struct Context {
        std::vector<Token>* out;
        int32_t line;
    };
    std::vector<Token> tokens;
    Context context{&tokens, 0};
    CodeState state;
    for (int32_t i = 0; i < text.count; ++i) {
        context.line = i + 1;
        ScanCodeLine(text.lines[i].text, text.lines[i].length, &state,
                     [](void* c, const char* s, int n, bool identifier) {
                         auto* x = static_cast<Context*>(c);
                         x->out->push_back(Token{std::string(s, n), x->line, identifier});
                     },
                     &context);
    }
    return tokens;
}

bool Is(const std::vector<Token>& t, size_t i, const char* text) { return i < t.size() && t[i].text == text; }

// The index of the '}' that closes the '{' at i, or the last token.
size_t ClosingBrace(const std::vector<Token>& t, size_t i) {
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (t[i].text == "{") ++depth;
        else if (t[i].text == "}" && --depth == 0) return i;
    }
    return t.size() - 1;
}

bool IsTagKeyword(const std::string& w) { return w == "struct" || w == "union" || w == "enum"; }

// The names a typedef from tokens [i, end of its ';') declares; returns the ';'.
size_t TypedefNames(const std::vector<Token>& t, size_t i, int32_t first_line, std::vector<StructureRecord>* out) {
    // Trace of 'int (*fn)(int);': 'int' becomes the name at depth 0, then '(*fn' replaces it with
    // fn and fixes it. The parameter identifiers are not preceded by '(*', so they are ignored,
    // and the ';' at depth 0 records fn.
    std::string name;
    int parens = 0;
    bool pointer_name = false;  // "(*name)": the name is fixed
    for (; i < t.size(); ++i) {
        const std::string& w = t[i].text;
        if (w == "{") {
            i = ClosingBrace(t, i);
            continue;
        }
        if (w == "(") ++parens;
        else if (w == ")") --parens;
        else if (t[i].identifier && (parens == 0 || (Is(t, i - 1, "*") && Is(t, i - 2, "(") && !pointer_name))) {
            if (!pointer_name) name = w;
            if (parens > 0) pointer_name = true;
        } else if (parens == 0 && (w == "," || w == ";")) {
            // A name starting with a digit comes from a token such as an array size and is not
            // recorded. Each ',' starts the next declarator, so 'T, *PT' yields both T and PT.
            if (!name.empty() && !(name[0] >= '0' && name[0] <= '9'))
                out->push_back(StructureRecord{name, "typedef", first_line, t[i].line});
            name.clear();
            pointer_name = false;
            if (w == ";") return i;
        } else if (parens == 0 && w == "[") {
            pointer_name = true;  // the size that follows names nothing
        }
    }
    return i;
}

}  // namespace

std::vector<StructureRecord> IndexStructures(SourceLines text) {
    std::vector<StructureRecord> out;
    std::vector<Token> t = Tokens(text);
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].text == "typedef") {
            const int32_t first = t[i].line;
            // The tag of "typedef struct tag {" is indexed too.
            if (i + 3 < t.size() && IsTagKeyword(t[i + 1].text) && t[i + 2].identifier && Is(t, i + 3, "{"))
                out.push_back(StructureRecord{t[i + 2].text, t[i + 1].text, first, t[ClosingBrace(t, i + 3)].line});
            // Resumes after the typedef's ';', so its names are never taken as tags a second time.
            i = TypedefNames(t, i + 1, first, &out);
        } else if (IsTagKeyword(t[i].text) && i + 2 < t.size() && t[i + 1].identifier && Is(t, i + 2, "{")) {
            size_t close = ClosingBrace(t, i + 2);
            out.push_back(StructureRecord{t[i + 1].text, t[i].text, t[i].line, t[close].line});
            // Jumping to the closing brace means tags defined inside this body are not indexed on
            // their own.
            i = close;
        }
    }
    return out;
}

const StructureRecord* FindStructure(const std::vector<StructureRecord>& index, const std::string& name) {
    for (const StructureRecord& s : index)
        if (s.name == name) return &s;
    return nullptr;
}

std::string StructureText(SourceLines text, const StructureRecord& s, int32_t max_lines) {
    std::string joined;
    for (int32_t n = s.line; n <= s.end_line && n <= text.count && n < s.line + max_lines; ++n) {
        if (n > s.line) joined += "\r\n";
        joined.append(text.lines[n - 1].text, static_cast<size_t>(text.lines[n - 1].length));
    }
    return joined;
}

std::vector<int32_t> StructureUses(SourceLines text, const std::string& name) {
    std::vector<int32_t> lines;
    if (name.empty()) return lines;
    struct Context {
        const std::string* name;
        bool hit;
    };
    CodeState state;
    for (int32_t i = 0; i < text.count; ++i) {
        Context c{&name, false};
        const LineView& l = text.lines[i];
        ScanCodeLine(l.text, l.length, &state,
                     [](void* p, const char* s, int n, bool identifier) {
                         auto* x = static_cast<Context*>(p);
                         // The name is compared with the whole token, so it matches only an
                         // identifier of exactly that text, never part of a longer one.
                         if (identifier && x->name->compare(0, std::string::npos, s, n) == 0) x->hit = true;
                     },
                     &c);
        if (c.hit) lines.push_back(i + 1);
    }
    return lines;
}
