#pragma once
// C expressions of a restricted form against the stopped debuggee: a variable followed by
// member selections (".", "->") and indexes ("[" index "]"), an index being numbers and
// variables joined by + - * / computed left to right. The extractor finds such expressions
// in source text (the auto view) or in what the user typed; the evaluator turns one into
// a DebugValue: where the value lies and its type.
#include <cstdint>
#include <string>
#include <vector>

#include "debugger/value_format.h"

inline constexpr size_t kMaxExpressions = 250;
inline constexpr size_t kMaxExpressionTokens = 49;

enum class TokenKind { Identifier, Number, Dot, Arrow, Open, Close, Plus, Minus, Times, Divide };
struct ExprToken {
    TokenKind kind;
    std::string text;
};
using TokenList = std::vector<ExprToken>;

// At most `limit` expressions, each once; a structure or union name followed by a variable
// (a declaration or a cast) gives the variable only, a called function nothing.
std::vector<TokenList> ExtractExpressions(const std::string& text, size_t limit, const TypeTable& types);
std::string ExpressionText(const TokenList& tokens);

struct DebugValue {
    std::string text;         // the expression
    uint32_t address = 0;     // 0 for a register variable
    uint32_t type = 0;        // CodeView type index (a function's symbol kind for a function)
    uint32_t size = 0;
    const DebugLocal* local = nullptr;
    const DebugSymbol* symbol = nullptr;
    uint32_t value = 0;       // the first bytes of a value of 1 to 4 bytes, or the register's
    bool in_register = false;
    uint16_t register_number = 0;
    bool is_constant = false;  // a named string constant: `constant` holds its text
    std::string constant;
};

bool EvaluateExpression(const ValueScope& scope, const TokenList& tokens, DebugValue* value);
// "type expression = value"; structures and unions show their members while depth is
// above 0 (one per text line).
std::string FormatValueLine(const ValueScope& scope, const DebugValue& value, int depth);
std::string ValueTypeName(const ValueScope& scope, const DebugValue& value);
// CodeView register numbers of the i386: 17 eax ... 24 edi; "??" for others.
const char* RegisterName(uint16_t number);
bool RegisterValue(const Registers& registers, uint16_t number, uint32_t* value);
