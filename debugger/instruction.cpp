/*
 * Classifies the instruction at EIP for stepping. AnalyseInstruction first skips the prefix bytes.
 * It then marks 0xCC as a breakpoint and gives call-like instructions their full length: near and
 * far calls, int, loop and jcxz, into, repeated string instructions, and FF /2 or /3. For calls it
 * works out the destination where it can; IndirectCall decodes the ModRM form and may read the
 * pointer from memory. Any other instruction gets default facts: Other, length 0.
 */
#include "debugger/instruction.h"

namespace {

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

uint32_t RegisterValue(const Registers& r, int number) {
    const uint32_t values[8] = {r.eax, r.ecx, r.edx, r.ebx, r.esp, r.ebp, r.esi, r.edi};
    // Masking with 7 keeps the index inside the eight ModRM register encodings, in the order
    // eax..edi.
    return values[number & 7];
}

bool IsStringInstruction(uint8_t op) {
    return (op >= 0x6C && op <= 0x6F) || (op >= 0xA4 && op <= 0xA7) || op == 0xAA || op == 0xAB ||
           (op >= 0xAC && op <= 0xAF);
}

// FF /2 or /3: counts the ModRM, SIB and displacement bytes after the opcode and works out
// the destination where the form allows.
void IndirectCall(const uint8_t* m, const Registers& r, const DebugTarget& memory, InstructionFacts* f) {
    uint8_t modrm = m[0], mod = modrm >> 6, rm = modrm & 7;
    uint32_t size = 1;
    bool sib = mod != 3 && rm == 4;
    uint8_t sib_byte = sib ? m[1] : 0;
    if (sib) ++size;
    // mod 1 carries a 1-byte displacement and mod 2 a 4-byte one. mod 0 carries a 4-byte one only
    // when rm is 5 or the SIB base is 5.
    uint32_t displacement_size = mod == 1 ? 1 : mod == 2 ? 4 : (mod == 0 && (rm == 5 || (sib && (sib_byte & 7) == 5))) ? 4 : 0;
    const uint8_t* displacement = m + size;
    size += displacement_size;
    f->length += size;
    uint32_t address = 0;
    if (mod == 3) {
        f->target = RegisterValue(r, rm);
        f->target_known = true;
        return;
    }
    // Only [register+disp8] without SIB and the mod-0 disp32 forms are resolved. Other forms still
    // add their length but leave target_known false.
    if (mod == 1 && !sib) {
        address = RegisterValue(r, rm) + static_cast<uint32_t>(static_cast<int8_t>(displacement[0]));
    } else if (displacement_size == 4 && mod == 0) {
        address = Le32(displacement);
        // An index field of 4 means no index. For SIB 0x85 (scale 2, index eax, base 5), the
        // address is disp32 + eax*4.
        if (sib && ((sib_byte >> 3) & 7) != 4) address += RegisterValue(r, (sib_byte >> 3) & 7) << (sib_byte >> 6);
    } else {
        return;
    }
    f->target_known = ReadU32(memory, address, &f->target);
}

}  // namespace

InstructionFacts AnalyseInstruction(const uint8_t* code, const Registers& registers, const DebugTarget& memory) {
    InstructionFacts f;
    if (code[0] == 0xCC) {
        f.kind = InstructionKind::Breakpoint;
        f.length = 1;
        return f;
    }
    bool operand16 = false, repeat = false;
    uint32_t i = 0;
    // The loop stops 8 bytes before the end of the window, leaving room for the opcode and its
    // operands; each 0x66 flips operand16.
    for (; i < kInstructionWindow - 8; ++i) {
        uint8_t b = code[i];
        if (b == 0x66) operand16 = !operand16;
        else if (b == 0xF2 || b == 0xF3) repeat = true;
        else if (b != 0x67 && b != 0xF0 && b != 0x26 && b != 0x2E && b != 0x36 && b != 0x3E && b != 0x64 && b != 0x65)
            break;
    }
    uint8_t op = code[i];
    f.kind = InstructionKind::CallLike;
    f.length = i + 1;
    switch (op) {
        case 0xE8:
            f.length += operand16 ? 2 : 4;
            if (!operand16) {
                f.direct_call = true;
                f.target_known = true;
                // The target is relative to the end of the instruction: with eip 0x401000, length
                // 5 and rel32 0x10, it is 0x401015.
                f.target = registers.eip + f.length + Le32(code + i + 1);
            }
            return f;
        case 0x9A: f.length += operand16 ? 4 : 6; return f;
        case 0xCD: f.length += 1; return f;
        case 0xE0: case 0xE1: case 0xE2: f.length += 1; return f;
        case 0xCE: return f;
        case 0xFF: {
            uint8_t reg = (code[i + 1] >> 3) & 7;
            if (reg == 2 || reg == 3) {
                IndirectCall(code + i + 1, registers, memory, &f);
                return f;
            }
            break;
        }
        default:
            if (repeat && IsStringInstruction(op)) return f;
            break;
    }
    // Instructions that are not call-like fall through here and get kind Other and length 0.
    f = InstructionFacts{};
    return f;
}
