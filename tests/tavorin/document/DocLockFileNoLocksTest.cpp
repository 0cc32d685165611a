#include "DocLockFile.h"

#include "DocTestSupport.h"
#include "LockHolderRecord.h"
#include "NoLocksFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

// Where the file system takes no locks, the lock files' presence is the lock.

namespace {

// A process number no process has now: that of a child that has ended.
long long EndedPid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// A child that has ended and that this process, its parent, has not reaped yet (a zombie, whose number
// still answers), with the record it made of itself while it ran; reaped when the object goes.
class EndedUnreapedChild {
public:
    EndedUnreapedChild()
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const std::string text = LockHolderRecord::OfThisProcess(false).Text();
            (void)!::write(out[1], text.data(), text.size());
            ::_exit(0);
        }
        ::close(out[1]);
        char bytes[LockHolderRecord::kMaxBytes];
        for (ssize_t n; (n = ::read(out[0], bytes, sizeof bytes)) > 0;)
            m_record.append(bytes, static_cast<std::size_t>(n));
        ::close(out[0]);
        siginfo_t info = {};
        ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT);
    }
    ~EndedUnreapedChild()
    {
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    EndedUnreapedChild(const EndedUnreapedChild&) = delete;
    EndedUnreapedChild& operator=(const EndedUnreapedChild&) = delete;

    const std::string& Record() const { return m_record; }

private:
    pid_t m_pid = -1;
    std::string m_record;
};

} // namespace

// The document opens; a second holder, in this program or another, is refused while the first lives, and
// the lock file goes with its release, leaving nothing behind. The file's own lock, which cannot be had
// there, refuses nothing.
TEST(DocLockFileNoLocks, TheLockFilesPresenceKeepsASecondHolderOutAndGoesWithTheRelease)
{
    TempFolder dir;
    ASSERT_EQ(::mkdir((dir / "shared").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir / "desktop").c_str(), 0755), 0);
    const std::string doc = dir / "shared/school.tavo";
    const std::string link = dir / "desktop/school.tavo";
    WriteBytes(doc, "the school");
    ASSERT_EQ(::symlink(doc.c_str(), link.c_str()), 0);
    const auto shared = EntryNames(dir / "shared");
    const auto desktop = EntryNames(dir / "desktop");
    NoLocksFolder noLocks(dir.Path());

    for (const std::string& path : {doc, link}) {
        SCOPED_TRACE(path);
        DocLockFile lock;
        ASSERT_EQ(lock.Lock(path), DocLockFile::Result::Locked);
        EXPECT_TRUE(lock.LocksByPresence());
        LockHolderRecord record;
        ASSERT_TRUE(LockHolderRecord::Parse(ReadBytes(doc + ".lock"), record));
        EXPECT_EQ(record.pid, ::getpid());

        EXPECT_EQ(DocLockFile().Lock(doc), DocLockFile::Result::HeldElsewhere);
        EXPECT_EQ(DocLockFile().Lock(link), DocLockFile::Result::HeldElsewhere);
        OtherProgram other([&](const auto& park) {
            DocLockFile second;
            park(second.Lock(path) == DocLockFile::Result::HeldElsewhere ? 'R' : 'L');
        });
        EXPECT_EQ(other.Answer(), 'R');

        EXPECT_TRUE(lock.Release());
        EXPECT_EQ(EntryNames(dir / "shared"), shared);
        EXPECT_EQ(EntryNames(dir / "desktop"), desktop);
        EXPECT_EQ(ReadBytes(doc), "the school");
    }
}

// A program that was killed leaves its lock file, whose record tells that its holder is gone: the next
// one replaces it without a word.
TEST(DocLockFileNoLocks, AKilledHoldersLockFileIsReplaced)
{
    TempFolder dir;
    const std::string doc = dir / "school.tavo";
    WriteBytes(doc, "the school");
    NoLocksFolder noLocks(dir.Path());
    OtherProgram other = AnotherLockHolder(doc);
    ASSERT_EQ(other.Answer(), 'L');
    DocLockFile mine;
    EXPECT_EQ(mine.Lock(doc), DocLockFile::Result::HeldElsewhere);
    EXPECT_EQ(mine.RefusalMessage(DocLockFile::Result::HeldElsewhere, doc), DocLockFile::HeldElsewhereMessage(doc));

    other.Kill();
    EXPECT_TRUE(Exists(doc + ".lock"));
    EXPECT_EQ(mine.Lock(doc), DocLockFile::Result::Locked);
    LockHolderRecord record;
    ASSERT_TRUE(LockHolderRecord::Parse(ReadBytes(doc + ".lock"), record));
    EXPECT_EQ(record.pid, ::getpid());
}

// What a lock file found there tells of its holder: one known to have ended (only a holder on this computer
// can be, told by the computer's own ids, not by its name, which computers made from one image share) is
// replaced; a live one's, or one on another computer, refuses, the other computer named with what the user
// can do; an empty one, which a program that locks leaves while it holds it, refuses, saying what the user
// can do; bytes that are no record are no lock file. A refusal changes nothing there. Records of an older
// program (without the computer's lasting id) are judged where that is certain: on this very start.
TEST(DocLockFileNoLocks, ALockFileIsReplacedOnlyWhenItsHolderIsKnownToHaveEnded)
{
    const LockHolderRecord self = LockHolderRecord::OfThisProcess(false);
    const auto changed = [&](const std::function<void(LockHolderRecord&)>& change) {
        LockHolderRecord record = self;
        change(record);
        return record.Text();
    };
    const auto older = [&](const std::string& bootId, long long pid) {
        return "tavorin-lock 1\nhost=" + self.host + "\nboot=" + bootId + "\npid=" + std::to_string(pid)
             + "\nstart=0\n";
    };
    const std::string otherBoot = "00000000-0000-0000-0000-000000000000";
    const EndedUnreapedChild unreaped;
    enum class Line { None, Host, Unknown };
    struct Case {
        const char* name;
        std::string bytes;
        DocLockFile::Result result;
        Line line = Line::None;
        std::string host = {};
    };
    const Case cases[] = {
        {"empty, as a program that locks leaves it", "", DocLockFile::Result::HeldElsewhere, Line::Unknown},
        {"of this computer before it started again", changed([&](LockHolderRecord& r) {
             r.bootId = otherBoot;
             r.booted -= 100;
         }),
         DocLockFile::Result::Locked},
        {"of another computer of this name and id started later", changed([&](LockHolderRecord& r) {
             r.bootId = otherBoot;
             r.booted += 100;
         }),
         DocLockFile::Result::HeldElsewhere, Line::Host, self.host},
        {"of another computer of this name", changed([&](LockHolderRecord& r) {
             r.bootId = otherBoot;
             r.machineId = "0123456789abcdef0123456789abcdef";
             r.booted -= 100;
         }),
         DocLockFile::Result::HeldElsewhere, Line::Host, self.host},
        {"of an older program on a computer of this name", older(otherBoot, self.pid),
         DocLockFile::Result::HeldElsewhere, Line::Host, self.host},
        {"of an older program that ended on this start", older(self.bootId, EndedPid()),
         DocLockFile::Result::Locked},
        {"of a process that has ended", changed([](LockHolderRecord& r) { r.pid = EndedPid(); }),
         DocLockFile::Result::Locked},
        {"of a process that has ended, not yet reaped by its parent", unreaped.Record(),
         DocLockFile::Result::Locked},
        {"of a process number now another process's", changed([](LockHolderRecord& r) { r.start += 1; }),
         DocLockFile::Result::Locked},
        {"of a live process", self.Text(), DocLockFile::Result::HeldElsewhere},
        {"of a live process that locks", LockHolderRecord::OfThisProcess(true).Text(),
         DocLockFile::Result::HeldElsewhere},
        {"of another computer", changed([](LockHolderRecord& r) { r.host = "staffroom-pc"; r.bootId = "x"; }),
         DocLockFile::Result::HeldElsewhere, Line::Host, "staffroom-pc"},
        {"no record", "tavorin-lock\nnot a record\n", DocLockFile::Result::NotALockFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string doc = dir / "school.tavo";
        const std::string lockPath = doc + ".lock";
        WriteBytes(doc, "the school");
        WriteBytes(lockPath, c.bytes);
        NoLocksFolder noLocks(dir.Path());
        DocLockFile lock;
        EXPECT_EQ(lock.Lock(doc), c.result);
        if (c.result == DocLockFile::Result::Locked) {
            LockHolderRecord record;
            ASSERT_TRUE(LockHolderRecord::Parse(ReadBytes(lockPath), record));
            EXPECT_EQ(record.pid, self.pid);
            lock.Release();
            EXPECT_EQ(EntryNames(dir.Path()), std::set<std::string>{"school.tavo"});
            continue;
        }
        EXPECT_EQ(ReadBytes(lockPath), c.bytes);
        EXPECT_EQ(EntryNames(dir.Path()), (std::set<std::string>{"school.tavo", "school.tavo.lock"}));
        if (c.result == DocLockFile::Result::HeldElsewhere) {
            const std::string expected
                = DocLockFile::HeldElsewhereMessage(doc)
                + (c.line == Line::Host      ? "\n" + DocLockFile::OtherComputerLine(c.host, lockPath)
                   : c.line == Line::Unknown ? "\n" + DocLockFile::UnknownHolderLine(lockPath)
                                             : "");
            EXPECT_EQ(lock.RefusalMessage(c.result, doc), expected);
        }
    }
    EXPECT_EQ(DocLockFile::OtherComputerLine("staffroom-pc", "/data/学校.tavo.lock"),
              "コンピュータ[staffroom-pc]のプログラムが開いています。そのプログラムが終わっているのに開けないときは、"
              "ロックファイル[/data/学校.tavo.lock]を削除してください。");
}
