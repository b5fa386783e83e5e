/*
 * Finds and evaluates restricted C expressions. Lex splits source text into Lexemes, dropping
 * comments and the bodies of literals. ExtractExpressions scans the Lexemes for a variable
 * followed by member selections and bracketed indexes, turning each one into a TokenList.
 * EvaluateExpression runs an Evaluator over a TokenList: Postfix looks up the leading name, then
 * applies each ".", "->" or index in turn, and SetType re-points the DebugValue at every step
 * while ReadValueWord caches its first bytes. The remaining functions turn a result into the text
 * of a display line.
 */
#include "debugger/expression.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>

#include "shell/format_buffer.h"

namespace {

// C words that are never variables.
const char* const kKeywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum", "extern",
    "float", "for", "goto", "if", "int", "long", "register", "return", "short", "signed", "sizeof", "static",
    "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while",
};

// A linear, case-sensitive scan over kKeywords.
bool IsKeyword(const std::string& word) {
    for (const char* k : kKeywords)
        if (word == k) return true;
    return false;
}

// One token of C source: its text and, for those an expression keeps, its kind.
struct Lexeme {
    std::string text;
    // Both flags are false for literals and punctuation, which only break an expression.
    bool identifier = false, number = false;
};

// The unsigned char cast keeps bytes above 0x7F out of the negative range that isalpha and isalnum
// do not accept.
bool IsIdentStart(char c) { return isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Skips a quoted literal starting at i; returns the index after it.
size_t SkipLiteral(const std::string& text, size_t i) {
    // A backslash skips the next character, so an escaped quote does not end the literal. An
    // unterminated literal returns an index past the text, e.g. 4 for a 3-character text; this
    // still ends Lex's loop, which tests i < n.
    char quote = text[i++];
    while (i < text.size() && text[i] != quote) i += text[i] == '\\' ? 2 : 1;
    return i + 1;
}

std::vector<Lexeme> Lex(const std::string& text) {
    // Two-character operators taken as one lexeme; a three-character one such as "<<=" becomes
    // "<<" and "=".
    static const char* const kPairs[] = {"->", "++", "--", "!=", "==", "<=", ">=", "&&", "||", "<<", ">>",
                                         "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};
    std::vector<Lexeme> out;
    size_t i = 0, n = text.size();
    while (i < n) {
        char c = text[i];
        if (isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            // An unclosed block comment consumes the rest of the text.
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            size_t end = text.find('\n', i);
            // Stops at the newline itself, which the next pass then skips as whitespace.
            i = end == std::string::npos ? n : end;
        } else if (c == '"' || c == '\'') {
            out.push_back({text.substr(i, 1)});  // a literal: it continues no expression
            i = SkipLiteral(text, i);
        } else if (IsIdentStart(c)) {
            size_t start = i;
            while (i < n && IsIdentChar(text[i])) ++i;
            out.push_back({text.substr(start, i - start), true, false});
        } else if (isdigit(static_cast<unsigned char>(c))) {
            size_t start = i;
            while (i < n && (IsIdentChar(text[i]) || text[i] == '.')) ++i;
            out.push_back({text.substr(start, i - start), false, true});
        } else {
            size_t length = 1;
            for (const char* pair : kPairs)
                if (text.compare(i, 2, pair) == 0) length = 2;
            out.push_back({text.substr(i, length)});
            i += length;
        }
    }
    return out;
}

// Maps the four operators an index may contain; on false, *kind is left unset.
bool IndexOperator(const std::string& t, TokenKind* kind) {
    if (t == "+") *kind = TokenKind::Plus;
    else if (t == "-") *kind = TokenKind::Minus;
    else if (t == "*") *kind = TokenKind::Times;
    else if (t == "/") *kind = TokenKind::Divide;
    else return false;
    return true;
}

// The brackets after an expression, from the "[" at i; false when they do not close.
bool TakeBrackets(const std::vector<Lexeme>& lex, size_t* i, TokenList* tokens) {
    // level counts nesting, so "a[b[1]]" is copied whole and the function returns only when the
    // outer "]" closes, leaving *i just past it. When the lexemes run out first, *i ends at
    // lex.size().
    int level = 0;
    for (; *i < lex.size(); ++*i) {
        const std::string& t = lex[*i].text;
        TokenKind kind;
        if (t == "[") {
            ++level;
            tokens->push_back({TokenKind::Open, t});
        } else if (t == "]") {
            tokens->push_back({TokenKind::Close, t});
            if (--level == 0) {
                ++*i;
                return true;
            }
        } else if (lex[*i].identifier) {
            tokens->push_back({TokenKind::Identifier, t});
        } else if (lex[*i].number) {
            // strtoll with base 0 normalises the number text: "0x10" becomes "16" and "010"
            // becomes "8".
            tokens->push_back({TokenKind::Number, std::to_string(strtoll(t.c_str(), nullptr, 0))});
        } else if (t == "." || t == "->") {
            tokens->push_back({t == "." ? TokenKind::Dot : TokenKind::Arrow, t});
        } else if (IndexOperator(t, &kind)) {
            tokens->push_back({kind, t});
        }  // "," and anything else inside brackets is dropped
    }
    return false;
}

// --- evaluation ---

struct Evaluator {
    const ValueScope& scope;
    const TokenList& tokens;
    // The cursor that Postfix and IndexValue share and advance as they consume tokens.
    size_t at = 0;

    // Past the end of the tokens this is false, so callers need no bounds check.
    bool Is(TokenKind kind) const { return at < tokens.size() && tokens[at].kind == kind; }
};

const TypeTable& Types(const ValueScope& scope) { return scope.Types(); }

// The first bytes of a small value, as the index arithmetic and pointers use them.
void ReadValueWord(const ValueScope& scope, DebugValue* v) {
    // Register values are already set, and constants and sizes outside 1..4 are not read. A failed
    // read leaves value as it was.
    if (v->in_register || v->is_constant || v->size < 1 || v->size > 4) return;
    uint32_t word = 0;
    if (!scope.Read(v->address, &word, v->size)) return;
    uint32_t base = v->type & 0xFF;
    // For the listed base codes on a non-pointer primitive, a 1- or 2-byte value is sign-extended:
    // a byte 0xFF becomes 0xFFFFFFFF, so an index of -1 works in the arithmetic.
    bool small_signed = IsPrimitive(v->type) && PointerMode(v->type) == 0 && (base == 0x10 || base == 0x70 || base == 0x11 || base == 0x72);
    if (small_signed && v->size == 1) word = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(word)));
    if (small_signed && v->size == 2) word = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(word)));
    v->value = word;
}

// Re-points v at an object of the given type at address and clears its local, symbol and register
// links, so later steps and formatting treat it as memory.
void SetType(const ValueScope& scope, DebugValue* v, uint32_t type, uint32_t address) {
    v->type = type;
    v->address = address;
    v->size = TypeSize(Types(scope), type);
    v->local = nullptr;
    v->symbol = nullptr;
    v->in_register = false;
    v->value = 0;
    ReadValueWord(scope, v);
}

// Searches the current function's locals first, so they hide globals of the same name. Next come
// symbols by name, then the same name with a leading underscore, then named string constants, and
// last functions.
bool LookUp(const ValueScope& scope, const std::string& name, DebugValue* v) {
    if (scope.function)
        for (const DebugLocal& local : scope.function->locals) {
            if (local.name != name) continue;
            v->local = &local;
            v->type = local.type;
            v->size = TypeSize(Types(scope), local.type);
            if (local.flags & kLocalInRegister) {
                v->in_register = true;
                // For a register local, local.value holds the CodeView register number; lookup
                // fails for numbers outside 17..24.
                v->register_number = static_cast<uint16_t>(local.value);
                return RegisterValue(scope.registers, v->register_number, &v->value);
            }
            // For a frame local, local.value is an offset from the frame address.
            v->address = scope.frame + local.value;
            ReadValueWord(scope, v);
            return true;
        }
    const DebugSymbol* symbol = SymbolByName(*scope.image, name.c_str());
    if (!symbol) symbol = SymbolByName(*scope.image, ("_" + name).c_str());
    if (symbol) {
        v->symbol = symbol;
        v->address = symbol->address;
        bool function = symbol->kind == kTypeLocalProc || symbol->kind == kTypeGlobalProc;
        // For a function symbol, type holds the symbol kind rather than a type index, which
        // ValueTypeName checks for.
        v->type = function ? symbol->kind : symbol->type;
        v->size = function ? 4 : TypeSize(Types(scope), v->type);
        if (!function) ReadValueWord(scope, v);
        return true;
    }
    if (const DebugSymbol* constant = StringConstantByName(*scope.image, name.c_str())) {
        v->symbol = constant;
        v->is_constant = true;
        v->constant = constant->text;
        v->type = kTypeVoid;
        // The value is the leading decimal number of the text, or 0 when there is none, so a
        // constant "12" can serve as an index.
        v->value = static_cast<uint32_t>(strtol(constant->text.c_str(), nullptr, 10));
        v->size = static_cast<uint32_t>(constant->text.size());
        return true;
    }
    int module = 0;
    if (DebugFunction* f = FunctionByName(*scope.image, name.c_str(), &module)) {
        v->address = f->start;
        // A function with kind 0 is treated as a global procedure.
        v->type = f->kind ? f->kind : kTypeGlobalProc;
        v->size = 4;
        return true;
    }
    return false;
}

// The pointer a value holds: the register's or the word at its address.
bool PointerOf(const ValueScope& scope, const DebugValue& v, uint32_t* pointer) {
    if (v.in_register) {
        *pointer = v.value;
        return true;
    }
    return scope.Read(v.address, pointer, 4);
}

// A pointer record is followed: the value becomes the pointed-to object.
bool FollowPointer(const ValueScope& scope, DebugValue* v) {
    TypeView view;
    uint16_t pointed = 0;
    uint32_t pointer = 0;
    if (!ResolveType(Types(scope), v->type, &view) || !ReadPointer(view, &pointed) || !PointerOf(scope, *v, &pointer))
        return false;
    SetType(scope, v, pointed, pointer);
    return true;
}

bool IsPointerRecord(const ValueScope& scope, uint32_t type) {
    TypeView view;
    return !IsPrimitive(type) && ResolveType(Types(scope), type, &view) && view.leaf == kLeafPointer;
}

bool SelectMember(const ValueScope& scope, DebugValue* v, const std::string& member) {
    // Both "." and "->" arrive here, so any number of pointer levels are followed before the
    // member is looked up; the hop limit stops a pointer type that leads back to itself.
    for (int hops = 0; IsPointerRecord(scope, v->type); ++hops)
        if (hops > kTypeDepthLimit || !FollowPointer(scope, v)) return false;
    TypeView view;
    StructInfo info;
    if (IsPrimitive(v->type) || !ResolveType(Types(scope), v->type, &view) || !ReadStructure(view, &info)) return false;
    for (const FieldEntry& e : FieldListEntries(Types(scope), info.field_list))
        if (e.leaf == kLeafMember && e.name == member) {
            // The member's offset is added to the structure's address: offset 8 in a structure at
            // 0x1000 gives 0x1008.
            SetType(scope, v, e.type, v->address + e.offset_or_value);
            return true;
        }
    return false;
}

bool ApplyIndex(const ValueScope& scope, DebugValue* v, int32_t index) {
    if (IsPrimitive(v->type)) {
        // For a primitive pointer type, the index is scaled by the pointed primitive's size: p[3]
        // with 4-byte elements and p holding 0x2000 gives 0x200C. Negative indexes wrap in
        // unsigned arithmetic, which gives the same address as subtraction.
        uint32_t element = PointedPrimitive(v->type), pointer = 0;
        uint32_t size = element ? PrimitiveSize(element) : 0;
        if (!size || !PointerOf(scope, *v, &pointer)) return false;
        SetType(scope, v, element, pointer + static_cast<uint32_t>(index) * size);
        return true;
    }
    TypeView view;
    if (!ResolveType(Types(scope), v->type, &view)) return false;
    ArrayInfo array;
    // An array is indexed from its own address, whereas a pointer is first read and indexed from
    // the address it holds.
    if (ReadArray(view, &array)) {
        uint32_t size = TypeSize(Types(scope), array.element);
        SetType(scope, v, array.element, v->address + static_cast<uint32_t>(index) * size);
        return true;
    }
    uint16_t pointed = 0;
    uint32_t pointer = 0;
    if (!ReadPointer(view, &pointed) || !PointerOf(scope, *v, &pointer)) return false;
    uint32_t size = TypeSize(Types(scope), pointed);
    if (!size) return false;
    SetType(scope, v, pointed, pointer + static_cast<uint32_t>(index) * size);
    return true;
}

bool Postfix(Evaluator& e, DebugValue* v, int depth);

// The index between brackets (the "[" taken), up to and with its "]": left to right.
bool IndexValue(Evaluator& e, int32_t* result, int depth) {
    int32_t total = 0;
    TokenKind pending = TokenKind::Plus;
    for (;;) {
        int32_t operand = 0;
        if (e.Is(TokenKind::Number)) {
            operand = static_cast<int32_t>(strtoll(e.tokens[e.at++].text.c_str(), nullptr, 10));
        } else if (e.Is(TokenKind::Identifier)) {
            DebugValue inner;
            // Postfix at depth+1 lets a variable inside an index carry its own selections and
            // indexes; its cached value word is the operand.
            if (!Postfix(e, &inner, depth + 1)) return false;
            operand = static_cast<int32_t>(inner.value);
        } else if (e.Is(TokenKind::Open)) {
            ++e.at;
            if (!IndexValue(e, &operand, depth + 1)) return false;
        } else {
            return false;
        }
        switch (pending) {
            case TokenKind::Plus: total += operand; break;
            case TokenKind::Minus: total -= operand; break;
            case TokenKind::Times: total *= operand; break;
            default: total = operand ? total / operand : 0; break;
        }
        if (e.Is(TokenKind::Close)) {
            ++e.at;
            *result = total;
            return true;
        }
        if (!(e.Is(TokenKind::Plus) || e.Is(TokenKind::Minus) || e.Is(TokenKind::Times) || e.Is(TokenKind::Divide)))
            return false;
        pending = e.tokens[e.at++].kind;
    }
}

bool Postfix(Evaluator& e, DebugValue* v, int depth) {
    // The depth limit bounds recursion through nested indexes.
    if (depth > kTypeDepthLimit || !e.Is(TokenKind::Identifier)) return false;
    if (!LookUp(e.scope, e.tokens[e.at++].text, v)) return false;
    for (;;) {
        if (e.Is(TokenKind::Dot) || e.Is(TokenKind::Arrow)) {
            ++e.at;
            // A member name must follow, so "a." at the end of the tokens fails.
            if (!e.Is(TokenKind::Identifier) || !SelectMember(e.scope, v, e.tokens[e.at++].text)) return false;
        } else if (e.Is(TokenKind::Open)) {
            ++e.at;
            int32_t index = 0;
            if (!IndexValue(e, &index, depth) || !ApplyIndex(e.scope, v, index)) return false;
        } else {
            return true;
        }
    }
}

}  // namespace

std::vector<TokenList> ExtractExpressions(const std::string& text, size_t limit, const TypeTable& types) {
    std::vector<TokenList> found;
    std::set<std::string> seen, type_names;
    std::vector<Lexeme> lex = Lex(text);
    if (limit > kMaxExpressions) limit = kMaxExpressions;
    size_t i = 0;
    while (i < lex.size() && found.size() < limit) {
        const Lexeme& l = lex[i];
        if (!l.identifier || IsKeyword(l.text)) {
            ++i;
            continue;
        }
        bool followed_by_semicolon = i + 1 < lex.size() && lex[i + 1].text == ";";
        // In "struct point p;", "struct" is a keyword and "point" names a record type not followed
        // by ";", so both are skipped and only "p" becomes an expression. Once a name is seen as a
        // type, it is skipped everywhere after.
        if (!followed_by_semicolon && (type_names.count(l.text) || NamesRecordType(types, l.text))) {
            type_names.insert(l.text);
            ++i;
            continue;
        }
        TokenList tokens{{TokenKind::Identifier, l.text}};
        ++i;
        bool complete = true;
        for (;;) {
            if (i + 1 < lex.size() && (lex[i].text == "." || lex[i].text == "->") && lex[i + 1].identifier) {
                tokens.push_back({lex[i].text == "." ? TokenKind::Dot : TokenKind::Arrow, lex[i].text});
                tokens.push_back({TokenKind::Identifier, lex[i + 1].text});
                i += 2;
            } else if (i < lex.size() && lex[i].text == "[") {
                complete = TakeBrackets(lex, &i, &tokens);
                if (!complete) break;
            } else {
                break;
            }
        }
        // A token list longer than kMaxExpressionTokens ends the whole scan; the expressions found
        // so far are returned.
        if (tokens.size() > kMaxExpressionTokens) break;
        // i is already past the candidate, so scanning resumes after a dropped one.
        if (!complete || (i < lex.size() && lex[i].text == "(")) continue;  // unclosed, or a call
        std::string key = ExpressionText(tokens);
        // Duplicates are judged by normalised text: "a[ 1 ]" and "a[0x1]" both become "a[1]" and
        // are kept once.
        if (seen.insert(key).second) found.push_back(std::move(tokens));
    }
    return found;
}

// Token texts are joined with no spaces, which makes the result usable as the duplicate key.
std::string ExpressionText(const TokenList& tokens) {
    std::string text;
    for (const ExprToken& t : tokens) text += t.text;
    return text;
}

bool EvaluateExpression(const ValueScope& scope, const TokenList& tokens, DebugValue* value) {
    *value = DebugValue{};
    value->text = ExpressionText(tokens);
    if (!scope.image) return false;
    Evaluator e{scope, tokens};
    // The whole token list must be consumed, so trailing tokens make evaluation fail.
    return Postfix(e, value, 0) && e.at == tokens.size();
}

const char* RegisterName(uint16_t number) {
    static const char* const kNames[] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
    return number >= 17 && number <= 24 && number != 21 ? kNames[number - 17] : "??";
}

bool RegisterValue(const Registers& r, uint16_t number, uint32_t* value) {
    const uint32_t values[] = {r.eax, r.ecx, r.edx, r.ebx, r.esp, r.ebp, r.esi, r.edi};
    // Outside 17..24 this returns false and leaves *value untouched.
    if (number < 17 || number > 24) return false;
    *value = values[number - 17];
    return true;
}

std::string ValueTypeName(const ValueScope& scope, const DebugValue& v) {
    // Constants are tested first because their type is kTypeVoid.
    if (v.is_constant) return "constant";
    if (v.type == kTypeLocalProc || v.type == kTypeGlobalProc) return "function";
    return TypeName(Types(scope), v.type);
}

std::string FormatValueLine(const ValueScope& scope, const DebugValue& v, int depth) {
    std::string text;
    if (v.is_constant) {
        text = QuotedText(v.constant);
    } else if (v.in_register) {
        // Shows the same word in hex and signed decimal, e.g. "eax:0xffffffff -1".
        text = FormatString("%s:0x%x %d", RegisterName(v.register_number), v.value, static_cast<int>(v.value));
        // When the register's type points to a non-void primitive and the register is non-zero,
        // the pointed-to value is appended.
        if (uint32_t pointed = PointedPrimitive(v.type); pointed && pointed != kTypeVoid && v.value)
            text += " " + FormatPrimitive(scope, v.value, pointed);
    } else {
        text = FormatValue(scope, v.address, v.type, depth);
        // When the type cannot be formatted, the address is shown instead.
        if (text == "unknown type") text = FormatString("0x%x", v.address);
    }
    return ValueTypeName(scope, v) + " " + v.text + " = " + text;
}
