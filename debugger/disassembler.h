#pragma once
// The i386 disassembler (GNU opcodes, AT&T syntax) over a buffer of code bytes: one text
// per instruction, addresses of branch targets printed as absolute "0x%x".
#include <cstdint>
#include <string>
#include <vector>

struct Instruction {
    uint32_t address = 0;
    uint32_t length = 0;
    std::string text;  // mnemonic and operands
};

// The instruction at code[0..size) loaded at `address`; false when it does not fit in the
// bytes given (the listing ends there rather than read past them).
bool DisassembleOne(const uint8_t* code, uint32_t size, uint32_t address, Instruction* out);
// Every instruction from the start of the buffer up to the last one that fits.
std::vector<Instruction> DisassembleBuffer(const uint8_t* code, uint32_t size, uint32_t address);
