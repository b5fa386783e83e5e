/*
 * Exercises check-in (Put), check-out (Get), ChangeArchive and the log writer against archives in
 * the fixture's CMS directory, one behaviour per test. The fixture's PutText writes and puts a
 * working file with keep set. GetRevision gets a revision into out.c, overwriting it, and Log
 * reads LOGFILE.LOG as raw bytes. Tests steer the session's user, host, process, lock_wait_ms and
 * its now and process_running callbacks. They read outcomes from the recorded errors and
 * questions, and queue answers in advance. Some tests replace now so that code runs at the moment
 * an operation asks for the time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cms/archive.h"
#include "cms/cms_session.h"
#include "cms/revision_ops.h"
#include "tests/cms/cms_fixture.h"

namespace {

class RevisionOps : public CmsFixture {
protected:
    // put is taken by value so a test can preset revision, state or symbol. work_file defaults to
    // f.c, and keep is forced so the working file stays for the next write.
    bool PutText(const std::string& text, PutRequest put = {}) {
        if (put.work_file.empty()) put.work_file = "f.c";
        put.keep = true;
        WriteWork(put.work_file, text);
        return Put(session, put);
    }
    // overwrite lets every get in a test write to the same output file.
    bool GetRevision(const std::string& revision, bool lock = false, const std::string& output = "out.c") {
        GetRequest get;
        get.work_file = "f.c";
        get.revision = revision;
        get.output = output;
        get.lock = lock;
        get.overwrite = true;
        return Get(session, get);
    }
    std::string Log() { return ReadBytes(session.cms_dir + "/LOGFILE.LOG"); }
};

TEST_F(RevisionOps, PutThenGetEveryRevision) {
    std::vector<std::string> texts = {"a\nb\nc\n", "a\nB\nc\n", "a\nB\nc\nd", "x\na\nB\nc\nd\n", "x\n"};
    for (const std::string& t : texts) ASSERT_TRUE(PutText(t));
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(GetRevision("1." + std::to_string(i + 1)));
        EXPECT_EQ(ReadWork("out.c"), texts[i]);
    }
    EXPECT_EQ(ReadBytes(Work("out.c")), ToDiskText(texts.back()));  // written with CR LF
    EXPECT_TRUE(reports.errors.empty());
    // No semaphore file _f.c_ is left behind after the operations end.
    EXPECT_FALSE(FileExists(Archive("_f.c_")));
    std::string log = Log();
    EXPECT_NE(log.find("put        1.5r   1b   0f   5t 2026.12.10."), std::string::npos) << log;
    EXPECT_NE(log.find("get        1.1r   5b   0f   5t"), std::string::npos) << log;
}

TEST_F(RevisionOps, PutDeletesTheWorkingFileOnlyAfterTheArchiveIsWritten) {
    WriteWork("f.c", "text\n");
    PutRequest put;
    put.work_file = "f.c";
    // Without keep, a successful put deletes the working file.
    ASSERT_TRUE(Put(session, put));
    EXPECT_FALSE(FileExists(Work("f.c")));
    // An archive that cannot be replaced (its name is a directory) keeps the working file.
    std::filesystem::create_directories(root / "work" / "CMS" / "g.c" / "x");
    WriteWork("g.c", "text\n");
    put.work_file = "g.c";
    // The put fails, and the working file must still be there afterwards.
    EXPECT_FALSE(Put(session, put));
    EXPECT_TRUE(FileExists(Work("g.c")));
}

TEST_F(RevisionOps, LinesLongerThanAnyEditorLineSurvive) {
    // The second revision changes only this 5000-character line, so the stored change must carry
    // the whole line.
    std::string long_line(5000, 'x');
    ASSERT_TRUE(PutText("a\n" + long_line + "\nb\n"));
    ASSERT_TRUE(PutText("a\n" + long_line + "y\nb\n"));
    ASSERT_TRUE(GetRevision("1.1"));
    EXPECT_EQ(ReadWork("out.c"), "a\n" + long_line + "\nb\n");
}

TEST_F(RevisionOps, UnchangedFileAsksAndLeavesTheArchive) {
    ASSERT_TRUE(PutText("same\n"));
    std::string before = ReadBytes(Archive("f.c"));
    // An identical text raises a question. With no answer queued, the put is refused and the
    // archive bytes stay the same.
    EXPECT_FALSE(PutText("same\n"));
    ASSERT_EQ(reports.questions.size(), 1u);
    EXPECT_EQ(reports.questions[0], "File f.c is identical to revision 1.1 Save anyway?");
    EXPECT_EQ(ReadBytes(Archive("f.c")), before);
    // A queued Yes answers the same question, and the put then goes ahead.
    reports.answers.push_back(AskAnswer::Yes);
    EXPECT_TRUE(PutText("same\n"));
}

TEST_F(RevisionOps, LockConflictsBetweenTwoUsers) {
    ASSERT_TRUE(PutText("v1\n"));
    ASSERT_TRUE(GetRevision("1.1", true));  // alice locks 1.1
    // A repeated lock on the same revision by the same user adds no second lock.
    ASSERT_TRUE(GetRevision("1.1", true));  // again: still one lock
    CmsArchive a;
    a.path = Archive("f.c");
    ASSERT_TRUE(ReadArchiveFile(a).usable);
    EXPECT_EQ(a.locks.size(), 1u);

    // Changing session.user stands for a second user working on the same archive.
    session.user = "bob";
    reports.errors.clear();
    EXPECT_FALSE(GetRevision("1.1", true));
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(reports.errors[0], "Version 1.1 locked by alice");
    // A put by the other user is refused with the same message while 1.1 is locked.
    EXPECT_FALSE(PutText("v2 by bob\n"));
    EXPECT_EQ(reports.errors.back(), "Version 1.1 locked by alice");
    ChangeRequest unlock;
    unlock.work_file = "f.c";
    unlock.unlock = true;
    unlock.unlock_revision = "1.1";
    // Unlocking another user's lock fails: ChangeArchive returns 1 and the lock stays.
    EXPECT_EQ(ChangeArchive(session, unlock), 1);
    EXPECT_EQ(reports.errors.back(), "1.1 still locked by alice");

    session.user = "alice";
    EXPECT_TRUE(PutText("v2 by alice\n"));  // her lock goes with the check-in
    a = CmsArchive{};
    a.path = Archive("f.c");
    ASSERT_TRUE(ReadArchiveFile(a).usable);
    // The holder's put removes the lock and makes 1.2 the head.
    EXPECT_TRUE(a.locks.empty());
    EXPECT_EQ(a.head->number, "1.2");
}

TEST_F(RevisionOps, OneLockPerUser) {
    ASSERT_TRUE(PutText("v1\n"));
    ASSERT_TRUE(PutText("v2\n"));
    ASSERT_TRUE(GetRevision("1.1", true));
    // Each user may hold only one lock, so a second lock on another revision is refused.
    EXPECT_FALSE(GetRevision("1.2", true));
    EXPECT_EQ(reports.errors.back(), "you already locked revision 1.1; You can't lock several revisions.");
}

TEST_F(RevisionOps, NamesTheArchiveCouldNotReadBackAreRefused) {
    // User, state and symbol are all checked as identifiers before any write: a dot or a space is
    // refused, and a symbol must start with a letter. None of the three refused puts creates the
    // archive.
    session.user = "j.doe";
    EXPECT_FALSE(PutText("x\n"));
    EXPECT_EQ(reports.errors.back(), "Invalid character . in identifier j.doe");
    session.user = "alice";
    PutRequest put;
    put.state = "in work";
    EXPECT_FALSE(PutText("x\n", put));
    EXPECT_EQ(reports.errors.back(), "Invalid character   in identifier in work");
    put = {};
    put.symbol = "9lives";
    EXPECT_FALSE(PutText("x\n", put));
    EXPECT_EQ(reports.errors.back(), "Identifier 9lives does not start with letter");
    EXPECT_FALSE(FileExists(Archive("f.c")));
    ASSERT_TRUE(PutText("x\n"));
    std::string before = ReadBytes(Archive("f.c"));
    session.user = "j doe";
    // A locking get checks the user name too, and leaves the archive unchanged byte for byte.
    EXPECT_FALSE(GetRevision("1.1", true));
    EXPECT_EQ(reports.errors.back(), "Invalid character   in identifier j doe");
    EXPECT_EQ(ReadBytes(Archive("f.c")), before);
}

TEST_F(RevisionOps, SemaphoreInUseNamesItsHolder) {
    ASSERT_TRUE(PutText("v1\n"));
    std::string before = ReadBytes(Archive("f.c"));
    // The semaphore holds the holder, the archive path and a time, separated by |. A put that
    // finds it fails and names the holder and time, and neither file changes.
    WriteBytes(Archive("_f.c_"), "bob|" + Archive("f.c") + "|2026.12.10.8.0.0\r\n");
    EXPECT_FALSE(PutText("v2\n"));
    EXPECT_EQ(reports.errors.back(), "CMS file " + Archive("f.c") + " is in use by bob since 2026.12.10.8.0.0");
    EXPECT_EQ(ReadBytes(Archive("f.c")), before);
    EXPECT_TRUE(FileExists(Archive("_f.c_")));  // someone else's semaphore stays
    EXPECT_FALSE(GetRevision("1.1"));           // a plain get is stopped too
}

TEST_F(RevisionOps, SemaphoreOfAnEndedProgramMayBeBroken) {
    session.host = "here";
    session.process = 100;
    // Only processes 100 and 200 count as running, and 100 is this session's own.
    session.process_running = [](unsigned long process) { return process == 100 || process == 200; };
    ASSERT_TRUE(PutText("v1\n"));
    std::string holder = "bob|" + Archive("f.c") + "|2026.12.10.8.0.0\r\n";
    std::string in_use = "CMS file " + Archive("f.c") + " is in use by bob since 2026.12.10.8.0.0";
    // A question is expected only when the second line names a process on this host that
    // process_running reports as ended. The host name is matched regardless of case.
    struct Case {
        const char* second_line;  // of the semaphore file
        bool asked;
    } cases[] = {
        {"process 4242 on HERE\r\n", true},   // ended, this machine
        {"process 200 on here\r\n", false},   // still running
        {"process 4242 on there\r\n", false}, // another machine: unknown
        {"", false},                          // an older program's semaphore: unknown
    };
    for (const Case& c : cases) {
        WriteBytes(Archive("_f.c_"), holder + c.second_line);
        reports.questions.clear();
        // No answer is queued, so any question is declined. Every case ends with the in-use error
        // and the semaphore still in place.
        EXPECT_FALSE(PutText("v2\n")) << c.second_line;  // declined, or never asked
        EXPECT_EQ(reports.errors.back(), in_use) << c.second_line;
        ASSERT_EQ(reports.questions.size(), c.asked ? 1u : 0u) << c.second_line;
        if (c.asked) {
            EXPECT_EQ(reports.questions[0],
                      in_use + ", but that program (process 4242) has ended.\nBreak the semaphore and go on?");
        }
        EXPECT_TRUE(FileExists(Archive("_f.c_")));
    }
    WriteBytes(Archive("_f.c_"), holder + cases[0].second_line);
    reports.answers = {AskAnswer::Yes};
    // With Yes queued, an ended holder's semaphore is removed and the operation completes.
    EXPECT_TRUE(GetRevision("1.1"));  // a plain get breaks it too
    EXPECT_FALSE(FileExists(Archive("_f.c_")));
    WriteBytes(Archive("_f.c_"), holder + cases[0].second_line);
    reports.answers = {AskAnswer::Yes};
    // Breaking the semaphore during a put is also logged, naming the holder, the time and the user
    // who broke it.
    EXPECT_TRUE(PutText("v2\n"));
    EXPECT_FALSE(FileExists(Archive("_f.c_")));
    EXPECT_NE(Log().find("semaphore " + Archive("_f.c_") + " of bob since 2026.12.10.8.0.0 broken by alice"),
              std::string::npos);
}

TEST_F(RevisionOps, OwnSemaphoreNamesProcessAndMachine) {
    session.host = "here";
    session.process = 100;
    // Whenever the semaphore exists as now is called, its content must name this user, the
    // archive, the put's time, and a second line with process and host. Each call returns a later
    // second.
    session.now = [&] {
        if (FileExists(Archive("_f.c_"))) {
            EXPECT_EQ(ReadWork("CMS/_f.c_"), "alice|" + Archive("f.c") + "|2026.12.10.9.0.0\nprocess 100 on here\n");
        }
        return std::string("2026.12.10.9.0.") + std::to_string(tick++);
    };
    ASSERT_TRUE(PutText("v1\n"));
    EXPECT_GT(tick, 1);
}

TEST_F(RevisionOps, ReadOnlyArchiveStaysReadOnly) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(PutText("v1\n"));
    // Write permission is removed for everyone. After a put and a locking get, which both change
    // the archive, its permissions must be exactly as before.
    fs::permissions(Archive("f.c"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::perms before = fs::status(Archive("f.c")).permissions();
    ASSERT_TRUE(PutText("v2\n"));
    ASSERT_TRUE(GetRevision("1.1", true));
    EXPECT_EQ(fs::status(Archive("f.c")).permissions(), before);
    EXPECT_EQ(ReadWork("out.c"), "v1\n");
}

TEST_F(RevisionOps, LogFailuresOtherThanTheLockAreReportedAsTheyAre) {
    // A full disk: the log file is a link to a device that is always full.
    if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", session.cms_dir + "/LOGFILE.LOG");
    // A write failure is reported with the system's reason, and the log lock file is removed
    // afterwards.
    EXPECT_FALSE(AppendLogLine(session, "a line"));
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(reports.errors[0], "Impossible to write in the log file " + session.cms_dir +
                                     "/LOGFILE.LOG: No space left on device. No log");
    EXPECT_FALSE(FileExists(session.cms_dir + "/_LOGFILE.LO_"));
    // No directory for the lock file: reported at the first try, not as a lock held.
    session.cms_dir += "/missing";
    EXPECT_FALSE(AppendLogLine(session, "a line"));
    EXPECT_EQ(reports.errors.back(), "Impossible to create the log lock file " + session.cms_dir +
                                         "/_LOGFILE.LO_: No such file or directory. No log");
}

TEST_F(RevisionOps, SecondWriterNeverWorksFromTheOldArchive) {
    // A second put runs at the first moment the first put asks for the time: the first one
    // must then still see the second's revision, so that no check-in is lost.
    ASSERT_TRUE(PutText("v1\n"));
    // nested stops the hook from running the inner put twice. The inner session is a copy using
    // the original clock, so it has no hook. The working file holds the inner put's text and then
    // goes back to v3 for the outer put.
    bool nested = false;
    auto clock = session.now;
    session.now = [&] {
        if (!nested) {
            nested = true;
            PutRequest other;
            other.work_file = "f.c";
            other.keep = true;
            CmsSession second = session;
            second.user = "bob";
            second.now = clock;
            WriteWork("f.c", "v2 by bob\n");
            Put(second, other);
            WriteWork("f.c", "v3\n");
        }
        return clock();
    };
    WriteWork("f.c", "v3\n");
    PutRequest put;
    put.work_file = "f.c";
    put.keep = true;
    Put(session, put);
    session.now = clock;
    CmsArchive a;
    a.path = Archive("f.c");
    ASSERT_TRUE(ReadArchiveFile(a).usable);
    std::string numbers;
    for (Revision* r = a.head; r; r = r->next) numbers += r->number + " ";
    // The inner put's text became 1.2 and the outer put's v3 became 1.3, so neither check-in
    // replaced the other.
    EXPECT_EQ(numbers, "1.3 1.2 1.1 ");
    ASSERT_TRUE(GetRevision("1.2"));
    EXPECT_EQ(ReadWork("out.c"), "v2 by bob\n");
}

TEST_F(RevisionOps, LogLockWaitsBetweenTries) {
    std::string lock = session.cms_dir + "/_LOGFILE.LO_";
    WriteBytes(lock, "bob\n");
    // Tries are 5 ms apart. The helper thread removes the lock after about 40 ms, so the writer
    // must still be retrying when the lock goes, and the log then holds only this line, ending in
    // CR LF.
    session.lock_wait_ms = 5;
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        std::filesystem::remove(lock);
    });
    EXPECT_TRUE(AppendLogLine(session, "line after the wait"));
    holder.join();
    EXPECT_EQ(Log(), "line after the wait\r\n");
}

TEST_F(RevisionOps, LogLockRetriesThenDropsTheLine) {
    WriteBytes(session.cms_dir + "/_LOGFILE.LO_", "bob\n");
    // A held log lock never fails the operation: the line is dropped with an error and the log
    // stays empty. Once the lock file is gone, the next put logs normally.
    EXPECT_TRUE(PutText("v1\n"));  // the operation still succeeds
    EXPECT_FALSE(reports.errors.empty());
    EXPECT_EQ(reports.errors.back(), "Log file locked. No log");
    EXPECT_TRUE(Log().empty());
    std::filesystem::remove(session.cms_dir + "/_LOGFILE.LO_");
    EXPECT_TRUE(PutText("v2\n"));
    EXPECT_NE(Log().find("put        1.2r"), std::string::npos);
}

TEST_F(RevisionOps, BlankLogMessageIsSavedBy) {
    ASSERT_TRUE(PutText("v1\n"));
    PutRequest put;
    // A log of only spaces counts as blank and is replaced by a "Saved by" text naming the user.
    put.log = "   ";
    ASSERT_TRUE(PutText("v2\n", put));
    std::string archive = ReadBytes(Archive("f.c"));
    EXPECT_NE(archive.find("Log\r\n@Saved by alice  2026.12.10."), std::string::npos);
}

TEST_F(RevisionOps, CmsDirectoryMustNotBeTheWorkingDirectory) {
    // Where names ignore case, WORK/. is the working directory. Otherwise work/. is used, so both
    // paths name the same directory, the put is refused and the working file stays.
    session.cms_dir = (root / "WORK" / ".").string();
    session.work_dir = (root / "work").string();
    if (!FileExists(session.cms_dir)) session.cms_dir = (root / "work" / ".").string();
    EXPECT_FALSE(PutText("x\n"));
    EXPECT_EQ(reports.errors.back(), "Cms directory should be different from current directory");
    EXPECT_EQ(ReadWork("f.c"), "x\n");
}

TEST_F(RevisionOps, RevisionTableLimitRefusesInsteadOfWriting) {
    // An archive that already holds the most revisions a reader can take.
    CmsArchive a;
    // Builds kMaxRevisions trunk revisions from the top down, each linked by next from the one
    // above. Only the top revision has text and the others' changes are empty, so every revision
    // reads back as "top\n".
    for (int i = kMaxRevisions; i >= 1; --i) {
        Revision* r = AddRevision(a, "1." + std::to_string(i));
        r->defined = true;
        r->date = "2026.1.1.0.0." + std::to_string(i);
        r->author = "alice";
        r->state = "Exp";
        if (i < kMaxRevisions) FindRevision(a, "1." + std::to_string(i + 1))->next = r;
        a.texts.push_back({r->number, "", i == kMaxRevisions ? "top\n" : ""});
    }
    a.head = FindRevision(a, "1." + std::to_string(kMaxRevisions));
    WriteBytes(Archive("f.c"), ToDiskText(FormatArchive(a)));
    std::string before = ReadBytes(Archive("f.c"));
    EXPECT_FALSE(PutText("one too many\n"));
    // The next trunk number, 1.240, is refused because the limit is 239 revisions, and the archive
    // is left as it was.
    EXPECT_EQ(reports.errors.back(), "Revision 1.240 refused: an archive holds at most 239 revisions");
    EXPECT_EQ(ReadBytes(Archive("f.c")), before);
    // An archive at the limit must still be readable: 1.1 comes out with the top revision's text.
    ASSERT_TRUE(GetRevision("1.1"));
    EXPECT_EQ(ReadWork("out.c"), "top\n");
}

TEST_F(RevisionOps, BadWorkingFileNames) {
    // A $ or a directory part in the working file name is refused before the archive is touched.
    PutRequest put;
    put.work_file = "a$b.c";
    EXPECT_FALSE(Put(session, put));
    EXPECT_EQ(reports.errors.back(), "CMS file name may not contain $");
    put.work_file = "dir/x.c";
    EXPECT_FALSE(Put(session, put));
    EXPECT_EQ(reports.errors.back(), "Incorrect CMS file name");
}

TEST_F(RevisionOps, ChangeArchiveSymbolsAccessAndDefaultBranch) {
    ASSERT_TRUE(PutText("v1\n"));
    ChangeRequest rq;
    rq.work_file = "f.c";
    rq.bind = true;
    rq.symbol = "rel1";
    rq.symbol_revision = "1.1";
    rq.set_access = true;
    // The duplicate name is dropped, so each user is written once in the given order. The symbol
    // then works as a revision name for get, and a user missing from the list is refused.
    rq.access = {"alice", "bob", "alice"};
    EXPECT_EQ(ChangeArchive(session, rq), 0);
    std::string archive = ReadBytes(Archive("f.c"));
    EXPECT_NE(archive.find("Access   alice bob;\r\nRevNames  rel1:1.1;"), std::string::npos) << archive;
    EXPECT_TRUE(GetRevision("rel1"));
    session.user = "carol";
    EXPECT_FALSE(GetRevision("1.1"));
    EXPECT_EQ(reports.errors.back(), "User carol not on the access list");
}

}  // namespace

namespace {

TEST_F(RevisionOps, BinaryFilesRoundTripUuencoded) {
    std::string bytes;
    // i * 7 cut to a char gives 300 varied bytes, including zeros. CR, LF and @, which also
    // delimits archive text, are added at the end.
    for (int i = 0; i < 300; ++i) bytes.push_back(char(i * 7));
    bytes += "\r\n\n\r@@";
    WriteBytes(Work("pic.bmp"), bytes);
    PutRequest put;
    put.work_file = "pic.bmp";
    put.keep = true;
    ASSERT_TRUE(Put(session, put));
    // Only byte 10 changes; in 1.1 it was 10 * 7 = 70.
    bytes[10] = 'x';
    WriteBytes(Work("pic.bmp"), bytes);
    ASSERT_TRUE(Put(session, put));
    std::string archive = ReadBytes(Archive("pic.bmp"));
    // A binary archive is marked and stores uuencoded text: a begin line with mode and name, then
    // lines led by M, the uuencode length mark for a full 45-byte line.
    EXPECT_NE(archive.find("Binary 1;"), std::string::npos);
    EXPECT_NE(archive.find("\r\nbegin 0666 pic.bmp\r\nM"), std::string::npos);
    GetRequest get;
    get.work_file = "pic.bmp";
    get.revision = "1.2";
    get.overwrite = true;
    // Emptying the working file first shows that the get writes the whole content.
    WriteBytes(Work("pic.bmp"), "");
    ASSERT_TRUE(Get(session, get));
    EXPECT_EQ(ReadBytes(Work("pic.bmp")), bytes);
    get.revision = "1.1";
    ASSERT_TRUE(Get(session, get));
    EXPECT_EQ(ReadBytes(Work("pic.bmp"))[10], char(70));
}

}  // namespace

namespace {

TEST_F(RevisionOps, DeletingRevisionsKeepsTheOthersWhole) {
    const char* trunk[] = {"a\n", "a\nb\n", "a\nb\nc\n", "x\na\nb\nc\n"};
    for (const char* t : trunk) ASSERT_TRUE(PutText(t));
    PutRequest branch;
    branch.revision = "1.2.1";
    ASSERT_TRUE(PutText("a\nB1\n", branch));
    ASSERT_TRUE(PutText("a\nB2\n", branch));
    ChangeRequest rq;
    rq.work_file = "f.c";
    auto remove = [&](std::vector<std::string> list) {
        rq.remove = list;
        return ChangeArchive(session, rq);
    };
    // Removing a middle trunk revision and the first branch revision returns 0. Every remaining
    // revision must still give its own text, and neither removed number stays in the archive.
    EXPECT_EQ(remove({"1.3", "1.2.1.1"}), 0);
    struct { const char* number; const char* text; } want[] = {
        {"1.1", "a\n"}, {"1.2", "a\nb\n"}, {"1.4", "x\na\nb\nc\n"}, {"1.2.1.2", "a\nB2\n"}};
    for (auto& w : want) {
        ASSERT_TRUE(GetRevision(w.number)) << w.number;
        EXPECT_EQ(ReadWork("out.c"), w.text) << w.number;
    }
    std::string archive = ReadBytes(Archive("f.c"));
    EXPECT_EQ(archive.find("1.3"), std::string::npos);
    EXPECT_EQ(archive.find("1.2.1.1"), std::string::npos);

    std::string before = ReadBytes(Archive("f.c"));
    // A branch point, a locked revision and a missing revision are each refused: ChangeArchive
    // returns 1 with its own message, and the archive is left unchanged.
    EXPECT_EQ(remove({"1.2"}), 1);
    EXPECT_EQ(reports.errors.back(), "Can't remove branch point 1.2");
    EXPECT_EQ(ReadBytes(Archive("f.c")), before);
    ASSERT_TRUE(GetRevision("1.1", true));
    EXPECT_EQ(remove({"1.1"}), 1);
    EXPECT_EQ(reports.errors.back(), "Revision 1.1 is locked. Removal impossible, unlock it first");
    EXPECT_EQ(remove({"1.9"}), 1);
    EXPECT_EQ(reports.errors.back(), "Revision 1.9 does not exist");

    // Naming branch 1.2.1 removes all its revisions. With 1.3 already gone, removing 1.4 makes 1.2
    // the head with no branches, leaving two defined revisions.
    EXPECT_EQ(remove({"1.2.1", "1.4"}), 0);  // the whole branch, then the head
    ASSERT_TRUE(GetRevision("1.2"));
    EXPECT_EQ(ReadWork("out.c"), "a\nb\n");
    CmsArchive a;
    a.path = Archive("f.c");
    ASSERT_TRUE(ReadArchiveFile(a).usable);
    EXPECT_EQ(a.head->number, "1.2");
    EXPECT_TRUE(a.head->branches.empty());
    EXPECT_EQ(DefinedRevisionCount(a), 2);
}

}  // namespace
