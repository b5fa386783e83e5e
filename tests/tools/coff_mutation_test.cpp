// The object reader over truncated and damaged objects: it may refuse them, but never crash,
// hang or read outside the file (this test also runs under AddressSanitizer, with each
// file in an allocation of exactly its size).
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "tests/support/recorded_reports.h"
#include "tests/tools/object_fixture.h"
#include "tools/obj_xref.h"

namespace {

// The first size bytes are copied into a heap block of exactly that size (one byte when size is
// zero), so AddressSanitizer catches any read past the end. Size must not exceed from.size().
ObjectRead ReadExact(const std::vector<uint8_t>& from, size_t size, ObjectInfo* info) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
    std::copy(from.begin(), from.begin() + static_cast<long>(size), exact.get());
    return ReadCoffObject({exact.get(), uint32_t(size)}, "damaged.o", info);
}

// Everything the window asks of what was read.
void Exercise(std::vector<ObjectInfo>* objects) {
    // Every text is built and then thrown away; only a crash or a sanitizer report fails the test.
    ComputeRelations(objects);
    TotalsText(TotalSections(*objects));
    for (const ObjectInfo& o : *objects) {
        ModuleText(o);
        for (const ObjSymbol& p : o.publics) PublicText(*objects, p);
        for (const ObjSymbol& e : o.externs) ExternText(*objects, e.name);
    }
}

// Writes v little-endian at offset at; the caller keeps at + 4 inside the buffer.
void PutU32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(CoffMutations, EveryTruncationIsReadOrRefused) {
    for (const char* name : {"callee.o", "caller.o"}) {
        std::vector<uint8_t> bytes = ReadBytes(ToolsFixture(name));
        ASSERT_GT(bytes.size(), 1000u);
        for (size_t size = 0; size <= bytes.size(); ++size) {
            std::vector<ObjectInfo> objects(1);
            if (ReadExact(bytes, size, &objects[0]) == ObjectRead::Ok) Exercise(&objects);
            else EXPECT_LT(size, 20u + 40u * bytes[2]) << "only a cut header or section table is refused";
        }
    }
}

// The counts and offsets of the header, symbols, auxiliary records and string table set to
// values at and past the end of the file.
TEST(CoffMutations, CountsAndOffsetsPastTheFileAreBounded) {
    std::vector<uint8_t> pristine = ReadBytes(ToolsFixture("callee.o"));
    // The symbol table offset comes from header bytes 8–11 and the count from bytes 12–13, so the
    // string table starts after count records of 18 bytes each.
    uint32_t symbols = pristine[8] | pristine[9] << 8 | pristine[10] << 16 | uint32_t(pristine[11]) << 24;
    uint32_t count = pristine[12] | pristine[13] << 8;
    size_t strings = symbols + 18 * count;
    // Values on both sides of the file's end, plus the largest signed and unsigned words.
    const uint32_t values[] = {0, 1, 3, 4, 17, uint32_t(pristine.size()) - 1, uint32_t(pristine.size()),
                               0x7FFFFFFF, 0xFFFFFFFF};
    struct Field {
        size_t at;
        const char* what;
    } fields[] = {{8, "symbol table"}, {12, "symbol count"}, {strings, "string table size"},
                  {symbols + 4, "first name offset"}, {symbols + 18 + 4, "an aux record's word"},
                  {symbols + 14, "type and class"}, {20 + 20, "first section's raw offset"},
                  {20 + 4, "first section's long name"}};
    for (const Field& f : fields) {
        for (uint32_t v : values) {
            std::vector<uint8_t> bytes = pristine;
            PutU32(&bytes, f.at, v);
            // Names the first section "/999" (a slash followed by digits, the form of a reference
            // into the string table), with v written into the next four bytes of the name.
            if (f.at == 20 + 4) bytes[20] = '/', bytes[21] = '9', bytes[22] = '9', bytes[23] = '9';
            std::vector<ObjectInfo> objects(1);
            SCOPED_TRACE(f.what);
            // Each of these damages must still be read, not refused.
            ASSERT_EQ(ReadExact(bytes, bytes.size(), &objects[0]), ObjectRead::Ok) << v;
            Exercise(&objects);
        }
    }
    // Every symbol record announces 255 auxiliary records.
    std::vector<uint8_t> bytes = pristine;
    // Byte 17 of each 18-byte symbol record is set to 255.
    for (uint32_t i = 0; i < count; ++i) bytes[symbols + i * 18 + 17] = 0xFF;
    std::vector<ObjectInfo> objects(1);
    ASSERT_EQ(ReadExact(bytes, bytes.size(), &objects[0]), ObjectRead::Ok);
    EXPECT_TRUE(objects[0].publics.empty() || objects[0].publics.size() == 1);
}

TEST(CoffMutations, RandomDamageIsReadOrRefused) {
    RecordedReports reports;
    // A fixed seed makes any failure repeat exactly.
    std::mt19937 random(25);
    for (const char* name : {"callee.o", "caller.o"}) {
        std::vector<uint8_t> pristine = ReadBytes(ToolsFixture(name));
        for (int round = 0; round < 3000; ++round) {
            std::vector<uint8_t> bytes = pristine;
            int flips = 1 + static_cast<int>(random() % 8);
            for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
            // One round in four also cuts the file to a random length below its full size.
            size_t size = random() % 4 ? bytes.size() : random() % bytes.size();
            std::vector<ObjectInfo> objects(1);
            if (ReadExact(bytes, size, &objects[0]) == ObjectRead::Ok) Exercise(&objects);
        }
    }
}

}  // namespace
