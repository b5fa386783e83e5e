/*
 * Wraps the GNU opcodes i386 disassembler so that one instruction at a time is decoded from a byte
 * buffer the caller supplies, never from the debuggee directly. DisassembleOne fills a
 * disassemble_info whose stream is a Printer. The print callbacks append each formatted piece to
 * the Printer's string. The read and memory-error callbacks set its memory_error flag whenever
 * decoding asks for bytes outside the buffer. DisassembleBuffer calls DisassembleOne again and
 * again, advancing by each decoded length, and stops at the first instruction that fails or does
 * not fit.
 */
#include "debugger/disassembler.h"

// The bfd header of a source build of binutils asks for a configured package first.
#ifndef PACKAGE
#define PACKAGE "morla"
#endif
#include <dis-asm.h>

#include <cstdarg>
#include <cstdio>

namespace {

// The stream the opcodes callbacks receive: text gathers the instruction's output, memory_error
// records any read outside the buffer.
struct Printer {
    std::string* text;
    bool memory_error;
};

// vsnprintf returns the untruncated length, so a 300-character piece is cut to the 255 bytes
// actually written before the terminator; zero or a negative result appends nothing.
void Append(Printer* p, const char* format, va_list args) {
    char piece[256];
    int n = vsnprintf(piece, sizeof piece, format, args);
    if (n > 0) p->text->append(piece, static_cast<size_t>(n) < sizeof piece ? static_cast<size_t>(n) : sizeof piece - 1);
}

int PrintPlain(void* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Append(static_cast<Printer*>(stream), format, args);
    va_end(args);
    return 0;
}

// The style is ignored, so styled output gives the same text as plain output.
int PrintStyled(void* stream, enum disassembler_style, const char* format, ...) {
    va_list args;
    va_start(args, format);
    Append(static_cast<Printer*>(stream), format, args);
    va_end(args);
    return 0;
}

// Branch targets are plain absolute addresses; the listing adds names itself.
void PrintAddress(bfd_vma address, struct disassemble_info* info) {
    char piece[16];
    // Masking to 32 bits keeps the text at most "0x" plus 8 digits, which fits the 16 bytes with
    // its terminator.
    snprintf(piece, sizeof piece, "0x%x", static_cast<unsigned>(address & 0xFFFFFFFFu));
    static_cast<Printer*>(info->stream)->text->append(piece);
}

void MemoryError(int, bfd_vma, struct disassemble_info* info) { static_cast<Printer*>(info->stream)->memory_error = true; }

// A read past the bytes given means the instruction does not fit: the disassembler then
// shows its first byte alone, where the listing has to end instead.
int ReadMemory(bfd_vma address, bfd_byte* out, unsigned int length, struct disassemble_info* info) {
    int status = buffer_read_memory(address, out, length, info);
    if (status) static_cast<Printer*>(info->stream)->memory_error = true;
    return status;
}

disassembler_ftype I386() {
    // The i386 print function is looked up on the first call and kept in a function-local static
    // for every later call.
    static const disassembler_ftype print = disassembler(bfd_arch_i386, false, bfd_mach_i386_i386, nullptr);
    return print;
}

}  // namespace

bool DisassembleOne(const uint8_t* code, uint32_t size, uint32_t address, Instruction* out) {
    // An empty buffer yields no instruction.
    if (!size) return false;
    std::string text;
    Printer printer{&text, false};
    disassemble_info info;
    init_disassemble_info(&info, &printer, PrintPlain, PrintStyled);
    info.arch = bfd_arch_i386;
    info.mach = bfd_mach_i386_i386;
    info.buffer = const_cast<bfd_byte*>(code);
    info.buffer_vma = address;
    info.buffer_length = size;
    info.print_address_func = PrintAddress;
    info.memory_error_func = MemoryError;
    info.read_memory_func = ReadMemory;
    disassemble_init_for_target(&info);
    int length = I386()(address, &info);
    // Rejects a failed decode, any read outside the buffer, or a length beyond the bytes given;
    // out is left untouched whenever false is returned.
    if (length <= 0 || printer.memory_error || static_cast<uint32_t>(length) > size) return false;
    out->address = address;
    out->length = static_cast<uint32_t>(length);
    out->text = std::move(text);
    return true;
}

std::vector<Instruction> DisassembleBuffer(const uint8_t* code, uint32_t size, uint32_t address) {
    std::vector<Instruction> list;
    Instruction one;
    // With size 5 and a first instruction of length 2, the next call gets code+2, size 3 and
    // address+2; the loop ends when at reaches size or at the first false.
    for (uint32_t at = 0; at < size && DisassembleOne(code + at, size - at, address + at, &one); at += one.length)
        list.push_back(std::move(one));
    return list;
}
