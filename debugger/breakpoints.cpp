/*
 * Manages a linked list of software breakpoints over a DebugTarget. Planting writes 0xCC and keeps
 * the original byte, and removal puts it back only when no other record shares the address. On a
 * hit, PutOriginalByte puts the byte back so the instruction can run, and Rearm later writes 0xCC
 * again at rearm_address. While rearm_address is set, RemoveBreakpoint and HideBreakpoints treat
 * that address as already holding its original byte.
 */
#include "debugger/breakpoints.h"

#include "shell/format_buffer.h"
#include "shell/report.h"

namespace {

void ReportCodeFailure(int line) { ShowError(FormatString("Error %d in %s, line %d", 0, "debug", line).c_str()); }

void Unlink(BreakpointTable* table, Breakpoint* breakpoint) {
    // Walking a pointer to each link lets the head be unlinked with no special case.
    for (Breakpoint** p = &table->head; *p; p = &(*p)->next)
        if (*p == breakpoint) {
            *p = breakpoint->next;
            return;
        }
}

}  // namespace

Breakpoint* FindBreakpoint(const BreakpointTable& table, uint32_t address) {
    for (Breakpoint* b = table.head; b; b = b->next)
        if (b->address == address) return b;
    return nullptr;
}

Breakpoint* FindBreakpointAtLine(const BreakpointTable& table, int32_t module, uint32_t line, Breakpoint* after) {
    for (Breakpoint* b = after ? after->next : table.head; b; b = b->next)
        if (b->module == module && b->line == line) return b;
    return nullptr;
}

int CountBreakpointsAt(const BreakpointTable& table, uint32_t address) {
    int n = 0;
    for (Breakpoint* b = table.head; b; b = b->next) n += b->address == address;
    return n;
}

Breakpoint* PlantBreakpoint(BreakpointTable* table, const DebugTarget& target, uint32_t address, uint32_t line,
                            int32_t module, uint32_t flags) {
    // Field order is next, line, address, saved, module, flags; `next` is set only once planting
    // has succeeded.
    auto* b = new Breakpoint{nullptr, line, address, 0, module, flags};
    if (const Breakpoint* other = FindBreakpoint(*table, address)) {
        // The code at this address already holds 0xCC, so reading it again would save the wrong
        // byte; the first record's saved byte is shared.
        b->saved = other->saved;  // the code holds 0xCC already: share the original
    } else {
        if (!ReadU8(target, address, &b->saved)) {
            ReportCodeFailure(__LINE__);
            delete b;
            return nullptr;
        }
        // If the original byte is itself 0xCC, nothing is written now, and removal will skip
        // writing too.
        if (b->saved != kInt3 && !target.write_byte(target.context, address, kInt3)) {
            ReportCodeFailure(__LINE__);
            delete b;
            return nullptr;
        }
    }
    b->next = table->head;
    table->head = b;
    return b;
}

void RemoveBreakpoint(BreakpointTable* table, const DebugTarget& target, Breakpoint* breakpoint) {
    Unlink(table, breakpoint);
    if (!FindBreakpoint(*table, breakpoint->address)) {
        // At a pending re-arm address the original byte is already in place, so writing is skipped
        // and the re-arm is dropped, so that Rearm does not plant 0xCC for a record that has gone.
        if (breakpoint->saved != kInt3 && table->rearm_address != breakpoint->address)
            target.write_byte(target.context, breakpoint->address, breakpoint->saved);
        if (table->rearm_address == breakpoint->address) table->rearm_address = 0;
    }
    delete breakpoint;
}

void RemoveAllBreakpoints(BreakpointTable* table, const DebugTarget& target) {
    while (table->head) RemoveBreakpoint(table, target, table->head);
}

void FreeBreakpoints(BreakpointTable* table) {
    // Frees the records without writing to the debuggee.
    while (Breakpoint* b = table->head) {
        table->head = b->next;
        delete b;
    }
    table->rearm_address = 0;
}

bool PutOriginalByte(const BreakpointTable& table, const DebugTarget& target, uint32_t address) {
    const Breakpoint* b = FindBreakpoint(table, address);
    // True without writing when the original byte was 0xCC itself; false when no record stands at
    // the address.
    if (!b || b->saved == kInt3) return b != nullptr;
    return target.write_byte(target.context, address, b->saved);
}

void Rearm(BreakpointTable* table, const DebugTarget& target) {
    if (!table->rearm_address) return;
    // The record may have been removed since the byte was put back, and then the address is left
    // as it is.
    if (FindBreakpoint(*table, table->rearm_address)) target.write_byte(target.context, table->rearm_address, kInt3);
    table->rearm_address = 0;
}

void HideBreakpoints(const BreakpointTable& table, uint32_t address, uint8_t* bytes, uint32_t size) {
    // Unsigned subtraction keeps only addresses in [address, address + size). The re-arm address
    // is skipped because memory there already holds the original byte.
    for (const Breakpoint* b = table.head; b; b = b->next)
        if (b->address >= address && b->address - address < size && b->address != table.rearm_address)
            bytes[b->address - address] = b->saved;
}
