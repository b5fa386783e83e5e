/*
 * Builds the debugger's stack views: the current function found by scanning raw stack words, the
 * call stack from the EBP frame chain, parameter rows, a raw stack dump, and the auto window's
 * lines and values. Code bytes before a return address are read through the session's DebugTarget
 * and passed through HideBreakpoints, so planted 0xCC bytes do not upset the call decoding. Lines
 * come from tables that BuildFunctionLines builds per function. ReturnRow also records each
 * reported function's last return address, frame and line.
 */
#include "debugger/call_stack.h"

#include <cctype>

#include "debugger/dll_lookup.h"
#include "debugger/expression.h"
#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

// ESP values below this choose the stack-overflow message in StackReadFailed.
constexpr uint32_t kStackOverflowEsp = 1024;
constexpr int kAutoDepth = 1;

// Little-endian 32-bit read; the top byte is cast first so shifting it into bit 31 stays unsigned.
uint32_t Word(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

DebugModule* ModuleAt(DebugSession* s, int index) {
    // Module indices run from 1 to highest_module; 0 and out-of-range indices give null.
    return index > 0 && index <= s->image.highest_module ? &s->image.modules[index] : nullptr;
}

// A DLL as the stack names it, "library" when it has no name.
const char* DllName(const LoadedDll& d) {
    const std::string& name = DllFullName(d);
    return name.empty() ? "library" : name.c_str();
}

std::string LowerBaseName(const std::string& path) {
    // With no separator, npos + 1 wraps to 0, so the whole path is kept.
    std::string name = path.substr(path.find_last_of("\\/") + 1);
    for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return name;
}

// The line whose code holds the address within the function: the last entry at or below it.
uint32_t LineInFunction(const DebugImage& image, const DebugModule& m, DebugFunction* f, uint32_t address) {
    if (!BuildFunctionLines(m, f) || !f->line_count) return 0;
    uint32_t line = 0;
    for (uint32_t i = f->first_line; i < f->first_line + f->line_count; ++i) {
        // Entries are taken in order and the loop stops at the first address past the target, so
        // it relies on ascending addresses. With no entry at or below, the image-wide lookup is
        // used.
        if (m.line_addresses[i] > address) break;
        line = m.line_numbers[i];
    }
    return line ? line : LineOfAddress(image, address);
}

uint32_t EntryFunctionAddress(const DebugImage& image) {
    for (const char* name : {"_WinMain@16", "_main", "_MAIN__"})
        if (const DebugSymbol* symbol = SymbolByName(image, name)) return symbol->address;
    return 0;
}

// How many stack bytes can be read from ESP: up to the initial stack pointer, at most
// kStackSearchBytes, never past the memory region holding ESP.
uint32_t StackBytes(const DebugSession& s) {
    uint32_t esp = s.registers.esp;
    uint32_t size = kStackSearchBytes;
    // An initial stack at or below ESP leaves nothing to read. Otherwise, initial 0x12FF00 and ESP
    // 0x12FE00 limit the read to 256 bytes.
    if (s.initial_stack && s.initial_stack <= esp) return 0;  // above the entry's frame: only EIP
    if (s.initial_stack && s.initial_stack - esp < size) size = s.initial_stack - esp;
    uint32_t start = 0, end = 0;
    if (s.target.region && s.target.region(s.target.context, esp, &start, &end) && end > esp && end - esp < size)
        size = end - esp;
    // Rounded down to whole 32-bit words.
    return size & ~3u;
}

void StackReadFailed(DebugSession* s) {
    uint32_t esp = s->registers.esp;
    std::string text = esp >= kStackOverflowEsp
                           ? std::string("Impossible to read the stack from the application\n.Unable to continue")
                           : FormatString("Error reading the stack (esp is %d)\nProbably stack overflow", static_cast<int>(esp));
    Log(s, text);
    ShowError(text.c_str());
}

void LogLibraryCall(DebugSession* s, uint32_t word) {
    uint32_t target = CallSiteTarget(*s, word);
    if (!target) return;
    // The target is named from the import table first, then from import stubs, and last from the
    // DLL that contains it.
    if (const char* import = ImportNameByTarget(s->image, target)) {
        Log(s, FormatString(" + %s 0x%x", import, word));
        return;
    }
    for (const ImportStub& stub : s->image.imports)
        if (stub.stub == target) {
            Log(s, FormatString(" + %s 0x%x", stub.function.c_str(), word));
            return;
        }
    if (const LoadedDll* d = DllByAddress(s->image, target)) Log(s, FormatString(" + %s 0x%x", DllName(*d), word));
}

void AddParameters(DebugSession* s, int module, DebugFunction* f, uint32_t frame, std::vector<StackRow>* rows) {
    for (std::string& text : ParameterRows(s, module, f, frame)) rows->push_back({std::move(text)});
}

// One return address of the frame chain; false when the walk ends there.
bool ReturnRow(DebugSession* s, uint32_t address, uint32_t frame, uint32_t entry, std::vector<StackRow>* rows) {
    // Outside the debug modules, an address in a known DLL continues the walk, while an unknown
    // address ends it.
    int module = ModuleByAddress(s->image, address);
    DebugModule* m = ModuleAt(s, module);
    if (!m) {
        const LoadedDll* d = DllByAddress(s->image, address);
        rows->push_back({d ? FormatString("%s 0x%x", DllName(*d), address) : FormatString("unknown 0x%x", address)});
        return d != nullptr;
    }
    // address - 1 points into the call instruction, so a call that is the last instruction of a
    // function is not taken for the next function.
    DebugFunction* f = FunctionByAddress(*m, address - 1);
    if (!f) {
        std::string name;
        uint32_t value = 0;
        CoffSymbolAbove(&s->image.facts, address, &name, &value);
        rows->push_back({FormatString("%s: 0x%x %s", m->source_file.c_str(), address, name.c_str())});
        return true;
    }
    uint32_t line = LineInFunction(s->image, *m, f, address - 1);
    std::string text = line ? FormatString("%s: %s: %u", f->name.c_str(), LowerBaseName(m->source_file).c_str(), line) : f->name;
    f->last_return_address = address;
    f->last_frame = frame;
    f->last_line_shown = static_cast<uint16_t>(line);
    rows->push_back({text, f, module, frame});
    AddParameters(s, module, f, frame, rows);
    // The walk stops at the program's entry function (WinMain, main or the Fortran main).
    return f->start != entry;
}

}  // namespace

uint32_t CallSiteTarget(const DebugSession& s, uint32_t r) {
    uint8_t code[6];
    // The six bytes before a return address hold every call form decoded below, and each of them
    // ends at the return address.
    if (r < 6 || !s.target.read || !s.target.read(s.target.context, r - 6, code, 6)) return 0;
    HideBreakpoints(s.breakpoints, r - 6, code, 6);
    // E8 rel32 is five bytes, starting at code[1]: return 0x401010 with rel32 0x20 gives a target
    // of 0x401030.
    if (code[1] == 0xE8) return r + Word(code + 2);
    // For register and memory-operand calls the target is not decoded, and the return address
    // itself is returned, so the code-range test in FindCurrentFunctionInStack passes for a return
    // into the program's code.
    if (code[4] == 0xFF && code[5] >= 0xD0 && code[5] <= 0xD7) return r;  // call reg
    if (code[3] == 0xFF && code[4] >= 0x50 && code[4] <= 0x57) return r;  // call [reg+disp8]
    if (code[0] == 0xFF && code[1] >= 0x90 && code[1] <= 0x97) return r;  // call [reg+disp32]
    // FF 15 calls through a memory slot; the slot's address is returned, not the function it
    // holds.
    if (code[0] == 0xFF && code[1] == 0x15) return Word(code + 2);         // call [slot]
    return 0;
}

int FindCurrentFunctionInStack(DebugSession* s) {
    uint32_t esp = s->registers.esp, size = StackBytes(*s);
    // Word 0 holds EIP, so the current instruction is tried before any stack word.
    std::vector<uint8_t> words(4 + size);
    uint32_t eip = s->registers.eip;
    words[0] = uint8_t(eip), words[1] = uint8_t(eip >> 8), words[2] = uint8_t(eip >> 16), words[3] = uint8_t(eip >> 24);
    Log(s, FormatString(" + Read %d bytes of stack (%x-%x)", static_cast<int>(size), s->initial_stack, esp));
    if (size && !(s->target.read && s->target.read(s->target.context, esp, words.data() + 4, size))) {
        StackReadFailed(s);
        return 0;
    }
    const ImageFacts& exe = s->image.facts;
    int module = 0;
    DebugFunction* found = nullptr;
    uint32_t at = 0;
    // The first word in a debug module wins: EIP as it stands, or a stack word preceded by a call
    // whose target lies in the executable's code.
    for (uint32_t i = 0; i < words.size() && !found; i += 4) {
        uint32_t word = Word(&words[i]);
        int m = ModuleByAddress(s->image, word);
        if (!m) {
            LogLibraryCall(s, word);
            continue;
        }
        uint32_t target = i ? CallSiteTarget(*s, word) : 0;
        if (i && (target < exe.code_start || target >= exe.code_end)) continue;
        // EIP is used as it is, while a return address steps back by one into its call
        // instruction.
        at = i ? word - 1 : word;  // a return address: its call
        found = FunctionByAddress(s->image.modules[m], at);
        module = m;
    }
    if (!found) {
        Log(s, "FindCurrentFunctionInStack failed");
        return 0;
    }
    if (!SetFunctionContext(s, module, at)) {
        Log(s, "FindCurrentFunctionInStack can't build line number info");
        return 0;
    }
    uint32_t line = LineInFunction(s->image, s->image.modules[module], found, at);
    Log(s, FormatString(" + CurrentFunction %s, line %d", found->name.c_str(), static_cast<int>(line)));
    s->stack_view_wanted = true;
    StopAtLine(s, line);
    Log(s, FormatString("FindCurrentFunctionInStack returns %d", module));
    return module;
}

std::vector<StackRow> CallStackRows(DebugSession* s) {
    std::vector<StackRow> rows;
    DebugFunction* current = s->current_function;
    if (!current) return rows;
    uint32_t eip = s->registers.eip;
    DebugModule* m = ModuleAt(s, s->current_module);
    if (m && InsideCurrentFunction(*s, eip)) {
        uint32_t line = current == &s->pseudo_function ? 0 : LineInFunction(s->image, *m, current, eip);
        rows.push_back({line ? FormatString("%s: %s: %u", current->name.c_str(), LowerBaseName(m->source_file).c_str(), line)
                             : FormatString("%s: unknown line at 0x%x", current->name.c_str(), eip),
                        current, s->current_module, s->registers.ebp});
        AddParameters(s, s->current_module, current, s->registers.ebp, &rows);
    } else {
        const LoadedDll* d = DllByAddress(s->image, eip);
        rows.push_back({d ? FormatString("%s 0x%x", DllName(*d), eip) : FormatString("unknown 0x%x", eip)});
    }
    uint32_t entry = EntryFunctionAddress(s->image), frame = s->registers.ebp;
    // At most kMaxStackFrames frames; a zero frame pointer ends the chain.
    for (int depth = 0; depth < kMaxStackFrames && frame; ++depth) {
        uint32_t pair[2];
        // With the standard frame layout, [EBP] is the caller's saved EBP and [EBP + 4] is the
        // return address.
        if (!s->target.read(s->target.context, frame, pair, 8)) break;
        if (!ReturnRow(s, pair[1], pair[0], entry, &rows)) break;
        // Frames must rise on the stack; a saved EBP at or below the current one ends the walk, so
        // a loop cannot repeat.
        if (pair[0] <= frame) break;  // frames lie ever higher: a loop or garbage ends here
        frame = pair[0];
    }
    return rows;
}

std::vector<std::string> ParameterRows(DebugSession* s, int module, DebugFunction* f, uint32_t frame) {
    std::vector<std::string> rows;
    ValueScope scope = ScopeOf(*s);
    scope.module = module;
    scope.function = f;
    scope.frame = frame;
    for (const DebugLocal& local : f->locals) {
        int32_t offset = static_cast<int32_t>(local.value);
        // Register locals and offsets at or below EBP are skipped; positive offsets are the
        // arguments above the return address.
        if ((local.flags & kLocalInRegister) || offset <= 0) continue;
        uint32_t word = 0;
        if (!s->target.read(s->target.context, frame + offset, &word, 4)) break;
        std::string type = TypeName(scope.Types(), local.type);
        std::string value = IsPrimitive(local.type) ? FormatPrimitive(scope, frame + offset, local.type) : FormatString("0x%x", word);
        rows.push_back(FormatString("    %10s %s %s", type.c_str(), local.name.c_str(), value.c_str()));
    }
    // A function with no stack arguments shows one "(void)" row.
    if (rows.empty()) rows.push_back(FormatString("    %10s", "(void)"));
    return rows;
}

std::vector<std::string> RawStackRows(const DebugSession& s) {
    std::vector<std::string> rows;
    for (int i = 0; i < kRawStackWords; ++i) {
        uint32_t address = s.registers.esp + 4 * i, value = 0;
        if (!s.target.read(s.target.context, address, &value, 4)) break;
        // The marker goes before the word at EBP, showing where the frame starts.
        if (address == s.registers.ebp) rows.push_back("<--ebp-->");
        rows.push_back(s.display_base == 16 ? FormatString("[%d] 0x%x", 4 * i, value) : FormatString("[%d] %d", 4 * i, static_cast<int>(value)));
    }
    return rows;
}

std::vector<uint32_t> AutoLines(DebugSession* s) {
    std::vector<uint32_t> lines;
    DebugFunction* f = s->current_function;
    DebugModule* m = ModuleAt(s, s->current_module);
    if (!f || !m || f == &s->pseudo_function || !InsideCurrentFunction(*s, s->registers.eip) ||
        !BuildFunctionLines(*m, f) || !f->line_count)
        return lines;
    uint32_t first = f->first_line, end = first + f->line_count, at = first;
    for (uint32_t i = first; i < end && m->line_addresses[i] <= s->registers.eip; ++i) at = i;
    if (at > first) lines.push_back(m->line_numbers[at - 1]);
    else if (m->line_numbers[at] > 1) lines.push_back(m->line_numbers[at] - 1u);
    for (uint32_t i = at; i < end && i < at + 3; ++i) lines.push_back(m->line_numbers[i]);
    return lines;
}

std::vector<std::string> BreakAutoText(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    size_t since_break = 0;
    for (char c : text) {
        // A newline breaks the text only after more than kAutoBreakColumn characters since the
        // last break; other newlines become blanks.
        if (c == '\n' && since_break > kAutoBreakColumn) {
            pieces.push_back(piece);
            piece.clear();
            since_break = 0;
            continue;
        }
        piece += c == '\n' ? ' ' : c;
        ++since_break;
    }
    pieces.push_back(piece);
    // Continuation pieces get five leading blanks, and the last piece gets six.
    for (size_t i = 1; i < pieces.size(); ++i) pieces[i] = (i + 1 == pieces.size() ? "      " : "     ") + pieces[i];
    return pieces;
}

std::vector<std::string> AutoRows(DebugSession* s, const std::string& text) {
    std::vector<std::string> rows;
    ValueScope scope = ScopeOf(*s);
    for (const TokenList& expression : ExtractExpressions(text, kAutoIdentifiers, scope.Types())) {
        DebugValue v;
        // Expressions that do not evaluate are skipped without a row.
        if (!EvaluateExpression(scope, expression, &v)) continue;
        for (std::string& piece : BreakAutoText(FormatValueLine(scope, v, kAutoDepth))) rows.push_back(std::move(piece));
    }
    for (std::string& row : ReturnValueRows(*s)) rows.push_back(std::move(row));
    return rows;
}
