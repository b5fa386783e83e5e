#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/format_buffer.h"

#include <thread>

// The Windows C runtime's vsnprintf differs from glibc's on truncation; ours must not.
TEST(FormatBufferW32, TruncatesWithTerminator) {
    std::string huge(40000, 'x');
    char* out = FormatText("%s", huge.c_str());
    EXPECT_EQ(strlen(out), kFormatBufferSize - 1);
    char small[6];
    FormatInto(small, sizeof small, "%s", "abcdefgh");
    EXPECT_STREQ(small, "abcde");
}

// A worker's texts are whole and never touch the shared buffer the user interface uses.
TEST(FormatBufferW32, FormatStringIsWholeAndLeavesTheSharedBufferAlone) {
    std::string huge(40000, 'x');
    EXPECT_EQ(FormatString("%s-%d", huge.c_str(), 7), huge + "-7");
    char* shared = FormatText("%s", "the window's message");
    std::string worker;
    std::thread t([&] {
        for (int i = 0; i < 1000; ++i) worker = FormatString("line %d of make", i);
    });
    t.join();
    EXPECT_STREQ(shared, "the window's message");
    EXPECT_EQ(worker, "line 999 of make");
}
