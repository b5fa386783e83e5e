/*
 * Appends i386 machine code to the image's .text and, as it goes, records where modules, source
 * lines, functions and their debug ranges begin and end, taking every offset from Here(), the
 * current .text size. The module and function pointers name the records that later calls fill in.
 * BeginModule must therefore come before Source, Code, MarkLine, BeginFunction or AddData, and
 * BeginFunction before Local, Prologue and Epilogue. Fix leaves four zero bytes and a Fixup that
 * the writer resolves once addresses are known.
 */
#include "tests/debugger/fixture_gen/fixture_builder.h"

void FixtureBuilder::U32(uint32_t v) {
    // Little-endian: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i) image->text.push_back(uint8_t(v >> (8 * i)));
}

void FixtureBuilder::Fix(FixupKind kind, uint32_t value, const std::string& target) {
    // The position is taken before the zero placeholder is written, so the fixup points at the
    // 32-bit field itself.
    image->fixups.push_back({Here(), kind, target, value});
    U32(0);
}

void FixtureBuilder::BeginModule(const std::string& name, const std::string& source_file) {
    image->modules.push_back({});
    module = &image->modules.back();
    module->name = name;
    module->source_file = source_file;
    module->code_start = Here();
}

void FixtureBuilder::EndModule() { module->code_end = Here(); }

uint16_t FixtureBuilder::Source(const std::string& text) {
    module->source.push_back(text);
    // Returns the new line's 1-based number: the first Source call in a module returns 1, matching
    // source[n - 1].
    return static_cast<uint16_t>(module->source.size());
}

uint16_t FixtureBuilder::Code(const std::string& text) {
    uint16_t line = Source(text);
    MarkLine(line);
    return line;
}

void FixtureBuilder::MarkLine(uint16_t line) { module->lines.push_back({Here(), line}); }

void FixtureBuilder::BeginFunction(const std::string& name, uint16_t kind, uint16_t type) {
    module->functions.push_back({});
    function = &module->functions.back();
    function->name = name;
    function->kind = kind;
    function->type = type;
    function->start = Here();
}

void FixtureBuilder::Local(const std::string& name, int32_t offset, uint16_t type) {
    function->locals.push_back({name, offset, type, false});
}

void FixtureBuilder::RegisterLocal(const std::string& name, uint16_t reg, uint16_t type) {
    function->locals.push_back({name, reg, type, true});
}

void FixtureBuilder::Prologue(uint8_t frame_size) {
    Bytes({0x55, 0x89, 0xE5});
    // With frame_size 0 the sub is left out.
    if (frame_size) Bytes({0x83, 0xEC, frame_size});
    // The debug range starts after the frame is built, relative to the function's start: 3 bytes
    // for the push and mov, plus 3 for the sub when there is one, so 6 with a frame.
    function->debug_start = Here() - function->start;
}

void FixtureBuilder::Epilogue() {
    // Taken before the teardown bytes, so the debug range ends where the frame is still intact.
    function->debug_end = Here() - function->start;
    Bytes({0x89, 0xEC, 0x5D, 0xC3});
}

void FixtureBuilder::EndFunction() { function->end = Here(); }

void FixtureBuilder::ImportStub(const std::string& dll, const std::string& name, const std::string& symbol) {
    // The index is taken before the push, so it equals the new import's position, which is the
    // value the ImportSlot fixup carries.
    uint32_t index = static_cast<uint32_t>(image->imports.size());
    image->imports.push_back({dll, name, symbol, Here()});
    Bytes({0xFF, 0x25});
    Fix(FixupKind::ImportSlot, index);
    Bytes({0xCC, 0xCC});  // keeps the next stub aligned
}

void FixtureBuilder::AddData(FixtureData d, std::initializer_list<uint32_t> words) {
    d.section = 2;
    // The symbol's offset is where its words are about to go.
    d.offset = static_cast<uint32_t>(image->data.size());
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) image->data.push_back(uint8_t(w >> (8 * i)));
    // S_LDATA32 goes into the module's own symbols; every other kind goes into the image's
    // globals.
    if (d.kind == S_LDATA32) module->symbols.push_back(d);
    else image->globals.push_back(d);
}

uint32_t FixtureBuilder::AddString(const std::string& text) {
    uint32_t at = static_cast<uint32_t>(image->data.size());
    image->data.insert(image->data.end(), text.begin(), text.end());
    // The do-while always adds at least one NUL: "hello" at offset 0 takes bytes 0 to 4 plus three
    // NULs, ending at 8, and a 4-character string gets four NULs.
    do image->data.push_back(0);
    while (image->data.size() % 4);
    return at;
}

void FixtureBuilder::CloseFunction() {
    // The "}" line is recorded at the epilogue's first byte, so the closing brace maps to the
    // frame teardown.
    Code("}");
    Epilogue();
    EndFunction();
}
