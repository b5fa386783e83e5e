// The archive reader and put, get and delete on whatever archive the fuzzer makes. They may
// refuse it, with their messages, but never crash, hang, leave a semaphore behind, touch an
// archive they refuse, or lose a text: every revision they leave reads back as before, and
// a revision put reads back as its working file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "cms/archive.h"
#include "cms/revision_ops.h"
#include "cms/revision_tree.h"
#include "shell/report.h"

namespace fs = std::filesystem;

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    fprintf(stderr, "broken: %s\n", what);
    abort();
}

const ReportSink kQuiet = {
    [](const char*) {}, [](const char*) { return false; }, [](const char*) { return AskAnswer::No; },
    [](const char*) {}, [](const char*) {}, [](const char*, StatusColour) {},
};

struct Place {
    fs::path work, cms;
    Place() {
        fs::path shm = "/dev/shm";  // no disk flushes where there is memory to work in
        fs::path root = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
                        ("morla_cms_fuzz_" + std::to_string(getpid()));
        work = root / "work";
        cms = work / "CMS";
        fs::create_directories(cms);
    }
};

std::string Bytes(const fs::path& p) {
    std::string s;
    ReadFileBytes(p.string(), s);
    return s;
}

void Write(const fs::path& p, const std::string& bytes) {
    FILE* f = fopen(p.string().c_str(), "wb");
    Check(f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && fclose(f) == 0, "writing a file");
}

// What an archive holds: its bytes, its revisions, and when every one of them can be
// rebuilt, their texts.
struct Snapshot {
    std::string bytes;
    bool usable = false, whole = false;
    std::set<std::string> numbers;
    std::map<std::string, std::string> texts;
};

Snapshot Take(const Place& place) {
    Snapshot s;
    s.bytes = Bytes(place.cms / "f.c");
    CmsArchive a;
    a.path = (place.cms / "f.c").string();
    s.usable = ReadArchiveFile(a).usable;
    if (!s.usable) return s;
    for (const Revision& r : a.revisions)
        if (r.defined) s.numbers.insert(r.number);
    std::string message;
    s.whole = ForEveryRevision(a, [&](Revision* r, const LineList& lines) {
        s.texts[r->number] = JoinLines(lines);
        return true;
    }, message);
    return s;
}

std::string TextOf(const Place& place, const std::string& number) {
    CmsArchive a;
    a.path = (place.cms / "f.c").string();
    std::string text, message;
    Check(ReadArchiveFile(a).usable && RebuildRevision(a, PathTo(a, FindRevision(a, number)), text, message),
          "a revision just written cannot be rebuilt");
    return text;
}

// After an operation: no semaphore; a refused one left the archive as it was; an accepted
// one wrote an archive that reads, and kept every revision that could be rebuilt before.
Snapshot CheckAfter(const Place& place, bool done, const Snapshot& before) {
    Check(!fs::exists(place.cms / "_f.c_"), "a semaphore was left behind");
    Snapshot after = Take(place);
    if (!done) {
        Check(after.bytes == before.bytes, "a refused operation changed the archive");
        return after;
    }
    Check(after.usable, "an operation wrote an archive that does not read back");
    if (before.whole) {
        Check(after.whole, "an operation made a revision impossible to rebuild");
        for (const auto& [number, text] : after.texts)
            Check(!before.texts.count(number) || before.texts.at(number) == text, "an operation changed another revision");
    }
    return after;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Place place;
    static int tick = 0;
    SetReportSink(&kQuiet);
    CmsSession session;
    session.user = "fuzz";
    session.work_dir = place.work.string();
    session.cms_dir = place.cms.string();
    session.lock_wait_ms = 0;
    session.now = [] {
        int t = tick++;
        return "2099.1." + std::to_string(1 + t / 86400) + "." + std::to_string(t / 3600 % 24) + "." +
               std::to_string(t / 60 % 60) + "." + std::to_string(t % 60);
    };
    Write(place.cms / "f.c", std::string(reinterpret_cast<const char*>(data), size));
    fs::remove(place.cms / "LOGFILE.LOG");

    Snapshot before = Take(place);
    GetRequest get;
    get.work_file = "f.c";
    get.output = "out.c";
    get.overwrite = true;
    get.lock = size % 2;
    bool got = Get(session, get);
    Check(!got || before.usable, "get read an archive that the reader refuses");
    before = CheckAfter(place, got && get.lock, before);

    Write(place.work / "f.c", "put by the fuzzer\n" + std::string(reinterpret_cast<const char*>(data), size % 64));
    std::string work;
    ReadTextFile((place.work / "f.c").string(), work);
    PutRequest put;
    put.work_file = "f.c";
    put.keep = size % 3 == 0;
    if (!before.numbers.empty() && size % 5 == 0) put.revision = *before.numbers.begin() + ".1";
    bool put_done = Put(session, put);
    Snapshot after = CheckAfter(place, put_done, before);
    if (put_done) {
        std::vector<std::string> added;
        for (const std::string& n : after.numbers)
            if (!before.numbers.count(n)) added.push_back(n);
        Check(added.size() == 1 && TextOf(place, added[0]) == work, "the revision put does not read back as its file");
    } else if (!fs::exists(place.work / "f.c") && after.whole) {  // declined as identical: the text is there
        bool held = false;
        for (const auto& [number, text] : after.texts) held = held || text == work;
        Check(held, "put deleted a working file whose text the archive does not hold");
    }

    before = after;
    if (before.usable && !before.numbers.empty()) {
        ChangeRequest change;
        change.work_file = "f.c";
        auto victim = before.numbers.begin();
        std::advance(victim, long(size % before.numbers.size()));
        change.remove = {*victim};
        bool deleted = ChangeArchive(session, change) == 0;
        CheckAfter(place, deleted, before);
    }
    fs::remove(place.work / "f.c");
    fs::remove(place.work / "out.c");
    SetReportSink(nullptr);
    return 0;
}
