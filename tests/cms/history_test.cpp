// Random edit histories: put on the trunk and on branches, delete, and after every step
// each revision still in the archive rebuilds to the text that was put, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "cms/archive.h"
#include "cms/revision_ops.h"
#include "cms/revision_tree.h"
#include "tests/cms/cms_fixture.h"

namespace {

class History : public CmsFixture {
protected:
    std::mt19937 rng{0};
    std::map<std::string, std::string> texts;  // what was put, by revision

    // A text made from another by a few line edits; sometimes without its last line break.
    std::string Edited(const std::string& from) {
        static const char* const kLines[] = {"int x;\n", "}\n", "\n", "@ at @@\n", "  return 0;\n", "tab\there\n"};
        LineList lines = SplitLines(from);
        std::vector<std::string> out(lines.begin(), lines.end());
        if (!out.empty() && !out.back().ends_with('\n')) out.back() += '\n';
        for (int edits = 1 + int(rng() % 4); edits > 0; --edits) {
            size_t at = out.empty() ? 0 : rng() % (out.size() + 1);
            std::string line = kLines[rng() % 6];
            switch (rng() % 3) {
            case 0: out.insert(out.begin() + long(at), line); break;
            case 1: if (at < out.size()) out.erase(out.begin() + long(at)); break;
            default: if (at < out.size()) out[at] = line;
            }
        }
        std::string text;
        for (const std::string& l : out) text += l;
        if (!text.empty() && rng() % 3 == 0) text.pop_back();
        return text;
    }

    std::map<std::string, std::string> StoredTexts() {
        CmsArchive a;
        a.path = Archive("f.c");
        std::map<std::string, std::string> stored;
        if (!FileExists(a.path)) return stored;
        EXPECT_TRUE(ReadArchiveFile(a).usable);
        std::string message;
        EXPECT_TRUE(ForEveryRevision(a, [&](Revision* r, const LineList& lines) {
            stored[r->number] = JoinLines(lines);
            return true;
        }, message)) << message;
        return stored;
    }

    std::string Any() {
        auto it = texts.begin();
        std::advance(it, long(rng() % texts.size()));
        return it->first;
    }

    void PutStep() {
        PutRequest put;
        put.work_file = "f.c";
        put.keep = rng() % 2;
        std::string from;
        if (!texts.empty() && rng() % 2) {  // on a branch: a new one, or the end of an existing one
            std::string at = Any();
            put.revision = at + ".1";
            from = texts[at];
        } else if (!texts.empty()) {  // on the trunk, after the head
            CmsArchive a;
            a.path = Archive("f.c");
            ReadArchiveFile(a);
            from = texts[a.head->number];
        }
        std::string text = Edited(from);
        WriteWork("f.c", text);
        auto before = StoredTexts();
        bool ok = Put(session, put);
        auto after = StoredTexts();
        if (!ok) {  // refused (the same text again, a number too small): nothing changed
            EXPECT_EQ(after, before);
            return;
        }
        EXPECT_EQ(after.size(), before.size() + 1);
        for (const auto& [number, stored] : after) {
            if (!before.count(number)) texts[number] = text;
            EXPECT_EQ(stored, texts[number]) << number;
        }
        EXPECT_EQ(FileExists(Work("f.c")), put.keep);
    }

    void DeleteStep() {
        ChangeRequest rq;
        rq.work_file = "f.c";
        rq.remove = {Any()};
        auto before = StoredTexts();
        bool ok = ChangeArchive(session, rq) == 0;
        auto after = StoredTexts();
        if (ok && !after.count(rq.remove[0])) {  // not when the last one was kept on asking
            texts.erase(rq.remove[0]);
            before.erase(rq.remove[0]);
        }
        EXPECT_EQ(after, before) << "deleting " << rq.remove[0];
        EXPECT_EQ(after, texts);
    }
};

TEST_F(History, EveryRevisionReadsBackAfterEveryStep) {
    for (unsigned history = 0; history < 6; ++history) {
        rng.seed(history);
        texts.clear();
        std::filesystem::remove(Archive("f.c"));
        for (int step = 0; step < 30 && !HasFailure(); ++step) {
            if (!texts.empty() && rng() % 4 == 0) DeleteStep();
            else PutStep();
        }
        for (const auto& [number, text] : texts) {  // and get writes them as they were put
            GetRequest get;
            get.work_file = "f.c";
            get.revision = number;
            get.output = "out.c";
            get.overwrite = true;
            ASSERT_TRUE(Get(session, get)) << number;
            EXPECT_EQ(ReadWork("out.c"), text) << number;
        }
    }
}

}  // namespace
