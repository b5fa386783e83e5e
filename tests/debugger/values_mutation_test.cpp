// The value formatter and the evaluator over randomly damaged and truncated type records:
// they may print "unknown type" or fail an expression, but never crash, hang or read
// outside the records (this test also runs under AddressSanitizer, with the records in an
// allocation of exactly their size).
#include <gtest/gtest.h>

#include <random>

#include "debugger/call_stack.h"
#include "debugger/expression.h"
#include "debugger/watches.h"
#include "tests/debugger/value_fixture.h"
#include "tests/support/recorded_reports.h"

namespace {

const char* const kExpressions[] = {"first", "p->next->value", "first.name[3]", "shade", "mixed.c", "table[i+1]", "big[1400]",
                                    "p[2].next", "text"};

// Everything the views ask of the types, over whatever the records now say.
void Exercise(ValueProgram& p) {
    ValueScope scope = p.Scope();
    const TypeTable& types = scope.Types();
    for (uint32_t type = 0x1000; type < 0x1000u + kTypeCount + 2; ++type) {
        TypeName(types, type);
        TypeSize(types, type);
        FormatValue(scope, kFirst, type, 2);
        FieldListEntries(types, static_cast<uint16_t>(type));
    }
    for (const char* text : kExpressions) {
        DebugValue v;
        bool found;
        if (EvaluateText(scope, text, &v, &found)) FormatValueLine(scope, v, 2);
    }
    LocalsRows(scope, true);
    CallStackRows(&p.s);
    ExtractExpressions("struct node n; union value v; first.name[2]", kMaxExpressions, types);
}

TEST(ValueMutations, DamagedTypeRecordsAreReadSafely) {
    RecordedReports reports;
    std::mt19937 random(20261213);
    ValueProgram pristine;
    const std::vector<uint8_t> bytes = pristine.type_bytes;
    uint32_t count = pristine.s.image.facts.types.count;
    for (int round = 0; round < 600; ++round) {
        ValueProgram p;
        std::vector<uint8_t> damaged = bytes;
        int changes = 1 + int(random() % 8);
        for (int c = 0; c < changes; ++c) {
            size_t at = random() % damaged.size();
            switch (random() % 4) {
                case 0: damaged[at] = 0xFF; break;
                case 1: damaged[at] = uint8_t(0x10 + random() % 8); break;  // a type index's high byte
                default: damaged[at] = uint8_t(random());
            }
        }
        if (round % 5 == 0) damaged.resize(4 * count + random() % (damaged.size() - 4 * count));
        p.UseTypes(damaged, count);
        Exercise(p);
    }
    SUCCEED();
}

}  // namespace
