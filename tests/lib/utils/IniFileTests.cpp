/*
 * Writes small files into a scratch folder, loads them through IniFile and checks the typed
 * getters, the text of a save and the state after a failed load or save. Saved text is compared
 * byte for byte, so these tests also fix the layout: sections in sorted order, keys sorted and
 * padded to the longest key of their section, and a blank line after each section. An object that
 * has been through one Load ignores the next, so a test that reads several files makes an IniFile
 * for each.
 */
#include "IniFile.h"

#include "PathUtils.h"
#include "ScratchFolder.h"
#include "../../support/FileKinds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Saves beside the loaded file, not over it, so the input stays as the test wrote it.
std::string SaveAndRead(IniFile& ini, const ScratchFolder& folder)
{
    const std::string path = folder.File("saved.ini");
    EXPECT_TRUE(ini.Save(path));
    return ScratchFolder::Read(path);
}

TEST(IniFileTest, ProbeLoadsMergesCommentsAndSavesSortedAndPadded)
{
    ScratchFolder folder;
    const std::string path =
        folder.Write("probe.ini", "[Setting]\nWord = x ; c\n[setting]\nWordNum=2\nWord_1=a\nWordA=b\n");
    IniFile ini;
    ASSERT_TRUE(ini.Load(path));
    // WordNum, with 7 characters, sets the width, so Word gets three blanks. Word_1 stands before
    // WordA because names are ordered without regard to case: '_' (0x5F) comes before 'a' (0x61),
    // but would come after 'A' (0x41).
    EXPECT_EQ(SaveAndRead(ini, folder), "[Setting]\nWord   =x\nWord_1 =a\nWordA  =b\nWordNum=2\n\n");
}

TEST(IniFileTest, LineRulesOfTheReader)
{
    struct Case {
        const char* line;
        const char* key;
        const char* expected; // "<default>" when the key must be absent or empty
    };
    // A semicolon starts a comment only at the start of the text or after a blank or tab, so
    // "/a;b" keeps its semicolon while "v\t;note" is cut to "v". The first '=' splits the line,
    // which leaves "a=b" as the value of Eq.
    const Case cases[] = {
        {"key = value ; note", "key", "value"},
        {"Path=/a;b", "Path", "/a;b"},
        {"Path2=C:\\a;b", "Path2", "C:\\a;b"},
        {"Tabbed=v\t;note", "Tabbed", "v"},
        {"  ; comment=1", "comment", "<default>"},
        {"=x", "", "<default>"},
        {"justtext", "justtext", "<default>"},
        {"Key=", "Key", "<default>"},
        {"  Indented  =  spaced value  ", "Indented", "spaced value"},
        {"Eq=a=b", "Eq", "a=b"},
        {"CrLf=v\r", "CrLf", "v"},
    };
    for (const Case& c : cases) {
        // The object must be new for each case: a reused one would keep the first line and ignore
        // the rest.
        ScratchFolder folder;
        IniFile ini;
        ini.Load(folder.Write("t.ini", std::string("[S]\n") + c.line + "\n"));
        EXPECT_EQ(ini.GetString("S", c.key, "<default>"), c.expected) << c.line;
    }
}

TEST(IniFileTest, SectionLinesAndMerging)
{
    ScratchFolder folder;
    IniFile ini;
    // A section name is the header line without its first and last characters, whatever the last
    // one is: "[Setting] ;x" gives "Setting] ;". Blanks inside the brackets belong to the name, so
    // " B " and "B" would be two sections.
    ini.Load(folder.Write("s.ini",
                          "Orphan=1\n[A]\nK=first\nOnlyA=1\n[ B ]\nK=b\n[a]\nk=second\n[]\nLost=1\n"
                          "[Setting] ;x\nS=1\n"));
    EXPECT_EQ(ini.GetString("A", "K", ""), "second");
    EXPECT_EQ(ini.GetString("a", "onlya", ""), "1");
    EXPECT_EQ(ini.GetString(" B ", "K", ""), "b");
    EXPECT_EQ(ini.GetString("Setting] ;", "S", ""), "1");
    // Orphan, which stands before any header, and Lost, under an empty name, are dropped. The
    // section " B " comes first because a blank sorts before letters. Padding is counted for each
    // section: OnlyA widens K in [A], while K in [ B ] stays bare.
    EXPECT_EQ(SaveAndRead(ini, folder),
              "[ B ]\nK=b\n\n[A]\nK    =second\nOnlyA=1\n\n[Setting] ;]\nS=1\n\n");
}

TEST(IniFileTest, CarriedOverCp932FileIsDecoded)
{
    ScratchFolder folder;
    // "[設定]" and "名前=先生" in code page 932.
    const std::string bytes = "[\x90\xdd\x92\xe8]\r\n\x96\xbc\x91\x4f=\x90\xe6\x90\xb6\r\n";
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder.Write("cp932.ini", bytes)));
    EXPECT_EQ(ini.GetString("設定", "名前", ""), "先生");
    // The save writes the decoded text with plain line feeds; neither the code page nor the CR LF
    // of the source is kept.
    EXPECT_EQ(SaveAndRead(ini, folder), "[設定]\n名前=先生\n\n");
}

TEST(IniFileTest, UnreadableBytesDoNotStopTheRest)
{
    ScratchFolder folder;
    // Neither UTF-8 nor code page 932 (0x80 starts nothing in either), and a byte order mark.
    IniFile ini;
    ASSERT_TRUE(ini.Load(folder.Write("bad.ini", "\xEF\xBB\xBF[S]\nA=\x80x\nB=ok\n")));
    // Finding section S at all shows that the byte order mark was skipped; otherwise the first
    // line would not begin with '['.
    EXPECT_EQ(ini.GetString("S", "B", ""), "ok");
    // The one bad byte becomes U+FFFD, three bytes in UTF-8, and the x after it survives.
    EXPECT_EQ(ini.GetString("S", "A", ""), "\xEF\xBF\xBDx");

    // A NUL is damage: the system would read a path holding one cut short.
    IniFile withNul;
    // The NUL is appended as a character because a plain literal passed as text would end there.
    // Only the damaged entry is lost; the line after it is still read.
    withNul.Load(folder.Write("nul.ini", std::string("[S]\nFile1=/a/school.tavo") + '\0' + "\nB=ok\n"));
    EXPECT_EQ(withNul.GetString("S", "File1", "<none>"), "<none>");
    EXPECT_EQ(withNul.GetString("S", "B", ""), "ok");

    IniFile withMark;
    withMark.Load(folder.Write("bom.ini", "\xEF\xBB\xBF[S]\nA=1\n"));
    EXPECT_EQ(withMark.GetInt("S", "A", 0), 1);
}

TEST(IniFileTest, LoadOnceAndMissingFile)
{
    ScratchFolder folder;
    IniFile ini;
    // A missing file returns false yet counts as loaded and empty. That is why the second Load
    // below is ignored, and why it returns true although it reads nothing.
    EXPECT_FALSE(ini.Load(folder.File("missing.ini")));
    EXPECT_TRUE(ini.IsLoaded());
    EXPECT_EQ(ini.GetInt("S", "K", 7), 7);
    ini.SetInt("S", "K", 3);
    // A second file into a loaded object changes nothing.
    EXPECT_TRUE(ini.Load(folder.Write("other.ini", "[S]\nK=9\n")));
    EXPECT_EQ(ini.GetInt("S", "K", 0), 3);
    // The values set after a failed load go to the path that was missing.
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ScratchFolder::Read(folder.File("missing.ini")), "[S]\nK=3\n\n");
}

// A settings file that is there but cannot be read may hold what the user set: it is read as empty, said
// why, and no save of the defaults replaces it, while a save elsewhere goes on. Far larger than any
// settings file (the bound and a byte) is refused from its size, before a byte is read. Permissions do not bind root, so the
// case of a file without read permission is only tried by another user.
TEST(IniFileTest, AFileThatCannotBeReadIsNeverReplaced)
{
    ScratchFolder folder;
    struct Case {
        const char* name;
        FileReadFailure::Cause cause;
    };
    std::vector<Case> cases = {
        {"large.ini", FileReadFailure::Cause::TooLarge},
        {"folder.ini", FileReadFailure::Cause::NotRegular},
    };
    // One byte over the bound is the smallest size that must be refused. The cast comes first so
    // that the addition is done in off_t.
    ASSERT_TRUE(file_kinds::MakeSparseFile(folder.File("large.ini"), static_cast<off_t>(IniFile::kMaxFileBytes) + 1));
    std::filesystem::create_directory(folder.Path() / "folder.ini");
    if (::geteuid() != 0) {
        folder.Write("locked.ini", "[S]\nK=1\n");
        std::filesystem::permissions(folder.File("locked.ini"), std::filesystem::perms::none);
        cases.push_back({"locked.ini", FileReadFailure::Cause::NoAccess});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(c.name);
        struct stat before = {};
        // The state is taken before the load, so a change made by either Load or Save would show
        // in the comparison below.
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        IniFile ini;
        EXPECT_FALSE(ini.Load(path));
        EXPECT_TRUE(ini.IsLoaded());
        // This flag separates the case from a missing file: Load returns false for both, but after
        // a missing file Save may create it.
        EXPECT_TRUE(ini.IsUnreadable());
        EXPECT_EQ(ini.GetReadFailure().cause, c.cause);
        ini.SetInt("S", "K", 3);
        EXPECT_FALSE(ini.Save());
        // Naming the path outright must not get round the refusal that Save without a path gives.
        EXPECT_FALSE(ini.Save(path));
        struct stat after = {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // The three checks cover different ways to write: replacing the file by a rename gives a
        // new inode, while writing in place changes the size or the modification time.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        // The refusal is tied to the unreadable path, not to the object. From the second case on,
        // this save also replaces the elsewhere.ini of the case before.
        ASSERT_TRUE(ini.Save(folder.File("elsewhere.ini")));
        EXPECT_EQ(ScratchFolder::Read(folder.File("elsewhere.ini")), "[S]\nK=3\n\n");
    }
}

TEST(IniFileTest, TypedReads)
{
    ScratchFolder folder;
    IniFile ini;
    ini.Load(folder.Write("typed.ini",
                          "[S]\nNum=12abc\nText=abc\nHuge=99999999999\nNeg=-4\n"
                          "B1= TRUE \nB2=F\nB3=0\nB4=2\nB5=abc\nB6=on\nB7=Off\n"
                          "C1=255,  0,128\nC2=255 0 128\nC3=12\nC4=12 , 34 , 56\nC5=300,-5,7\n"
                          "List=a, \"b,c\" ,d\\,e\nColors=\"1,2,3\",4 5 6\n"));
    // Leading digits are enough, so "12abc" gives 12. Text without digits gives 0 and not the
    // default, which is for missing keys, and a number too large is held at the int maximum.
    EXPECT_EQ(ini.GetInt("S", "Num", 5), 12);
    EXPECT_EQ(ini.GetInt("S", "Text", 5), 0);
    EXPECT_EQ(ini.GetInt("S", "Huge", 5), 2147483647);
    EXPECT_EQ(ini.GetInt("S", "Neg", 5), -4);
    EXPECT_EQ(ini.GetInt("S", "Missing", -5), -5);

    const std::pair<const char*, bool> bools[] = {{"B1", true}, {"B2", false}, {"B3", false}, {"B4", true},
                                                  {"B5", false}, {"B6", true}, {"B7", false}};
    // The default passed is the opposite of the expected value, so a read that fell back to the
    // default would fail here.
    for (const auto& [key, expected] : bools)
        EXPECT_EQ(ini.GetBool("S", key, !expected), expected) << key;
    EXPECT_TRUE(ini.GetBool("S", "Missing", true));
    EXPECT_FALSE(ini.GetBool("S", "Missing", false));

    // A blank ends a number just as a comma does. In "12 , 34 , 56" the blank ends 12, the comma
    // after it closes an empty part read as 0, and 34 becomes the third part. Parts not given are
    // 0, and each is held to 0..255, so 300,-5,7 gives 255, 0, 7.
    EXPECT_EQ(ini.GetColor("S", "C1", 0), RgbColor(255, 0, 128));
    EXPECT_EQ(ini.GetColor("S", "C2", 0), RgbColor(255, 0, 128));
    EXPECT_EQ(ini.GetColor("S", "C3", 0), RgbColor(12, 0, 0));
    EXPECT_EQ(ini.GetColor("S", "C4", 0), RgbColor(12, 0, 34));
    EXPECT_EQ(ini.GetColor("S", "C5", 0), RgbColor(255, 0, 7));
    EXPECT_EQ(ini.GetColor("S", "Missing", RgbColor(1, 2, 3)), RgbColor(1, 2, 3));

    // Commas split the list except inside quotes or after a backslash; the quotes, the backslash
    // and the blanks around an entry are removed.
    EXPECT_EQ(ini.GetStringList("S", "List", ""), (std::vector<std::string>{"a", "b,c", "d,e"}));
    EXPECT_EQ(ini.GetStringList("S", "Missing", "x,y"), (std::vector<std::string>{"x", "y"}));
    // A colour written with commas needs quotes to stay one entry; one written with blanks does
    // not.
    EXPECT_EQ(ini.GetColorList("S", "Colors", ""),
              (std::vector<ColorRef>{RgbColor(1, 2, 3), RgbColor(4, 5, 6)}));
}

TEST(IniFileTest, WrittenValuesReadBackAndCannotAddLines)
{
    ScratchFolder folder;
    IniFile ini;
    ini.SetPath(folder.File("w.ini"));
    ini.SetString("S", "Path", "/home/u/a;b/100%.tavo");
    // Each line break character becomes one blank when stored, so "\n" leaves one and "\r\n" two.
    // Without this the value would add a section of its own to the file.
    ini.SetString("S", "Evil", "x\n[Other]\r\nInjected=1");
    ini.SetColor("S", "Color", RgbColor(255, 0, 128));
    ini.SetInt("S", "Int", -12);
    ini.SetString("S", "Flag", "True");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ScratchFolder::Read(folder.File("w.ini")),
              "[S]\nColor=255,  0,128\nEvil =x [Other]  Injected=1\nFlag =True\nInt  =-12\n"
              "Path =/home/u/a;b/100%.tavo\n\n");

    // A second object is needed so that the values come from the disk and not from memory.
    IniFile back;
    back.Load(folder.File("w.ini"));
    EXPECT_EQ(back.GetString("S", "Path", ""), "/home/u/a;b/100%.tavo");
    EXPECT_EQ(back.GetColor("S", "Color", 0), RgbColor(255, 0, 128));
    EXPECT_EQ(back.GetInt("S", "Int", 0), -12);
    EXPECT_TRUE(back.GetBool("S", "Flag", false));
    EXPECT_EQ(back.GetString("Other", "Injected", "none"), "none");
}

TEST(IniFileTest, SaveOrderKeepsFirstCaseAndFailsCleanly)
{
    ScratchFolder folder;
    IniFile ini;
    EXPECT_FALSE(ini.Save()); // no path at all
    ini.SetString("b", "K", "1");
    ini.SetString("A", "Key", "1");
    // Names match without regard to case, so this replaces the value of Key in section A; the
    // spelling first used is the one saved.
    ini.SetString("a", "KEY", "2");
    EXPECT_EQ(SaveAndRead(ini, folder), "[A]\nKey=2\n\n[b]\nK=1\n\n");

    // A failed write leaves the old file whole and no temporary beside it.
    const std::string before = ScratchFolder::Read(folder.File("saved.ini"));
    ini.SetString("b", "K", "changed");
    // Save does not create the missing parent folder.
    EXPECT_FALSE(ini.Save(folder.File("no-such-folder/x.ini")));
    EXPECT_EQ(ScratchFolder::Read(folder.File("saved.ini")), before);
    // The one entry is saved.ini; a temporary left behind would make it two.
    EXPECT_EQ(folder.CountEntries(), 1u);
}

TEST(IniFileTest, PathsRelativeToTheFile)
{
    ScratchFolder folder;
    const std::string root = folder.Path().string();
    IniFile ini;
    ini.Load(folder.Write("p.ini",
                          "[S]\nRel=..\\Setting\\x.ini\nAbs=/etc/x\nWeb=http://h/a\nDot=./sub/y\n"));
    EXPECT_EQ(ini.GetFolder(), root);
    // The stored backslashes are read as separators, and ".." is resolved against the folder of
    // the ini file, not the working folder.
    EXPECT_EQ(ini.GetPathValue("S", "Rel", ""), folder.Path().parent_path().string() + "/Setting/x.ini");
    EXPECT_EQ(ini.GetPathValue("S", "Abs", ""), "/etc/x");
    EXPECT_EQ(ini.GetPathValue("S", "Web", ""), "http://h/a");
    EXPECT_EQ(ini.GetPathValue("S", "Dot", ""), root + "/sub/y");
    // An empty default stays empty and is not turned into the folder itself.
    EXPECT_EQ(ini.GetPathValue("S", "Missing", ""), "");

    EXPECT_EQ(ini.ToRelativePath(root + "/sub/y"), "./sub/y");
    EXPECT_EQ(ini.ToRelativePath(folder.Path().parent_path().string() + "/z"), "../z");
    EXPECT_EQ(ini.ToRelativePath("http://h/a"), "http://h/a");
    // The two conversions must undo each other, or a path would point elsewhere after being stored
    // and read back.
    EXPECT_EQ(ini.GetPathValue("S", "Dot", ""), ToAbsolutePath(root, ini.ToRelativePath(root + "/sub/y")));
}

// Keeps every OnChanged call as "section|key|value", in order, so a test can compare both the
// number and the content of the calls.
class CountingIni : public IniFile {
public:
    std::vector<std::string> changes;

protected:
    void OnChanged(const std::string& section, const std::string& key, const std::string& value) override
    {
        changes.push_back(section + "|" + key + "|" + value);
    }
};

TEST(IniFileTest, ChangesAreAnnounced)
{
    ScratchFolder folder;
    CountingIni ini;
    ini.Load(folder.File("none.ini"));
    ini.SetInt("S", "K", 4);
    ini.SetColor("S", "C", RgbColor(1, 2, 3));
    // Load announces itself once with all three parts empty, even when the file is missing. Each
    // set then sends the text as it is stored, so the colour parts are padded to three columns.
    EXPECT_EQ(ini.changes, (std::vector<std::string>{"||", "S|K|4", "S|C|  1,  2,  3"}));
}

TEST(IniFileTest, RelativeLoadPathIsMadeAbsolute)
{
    ScratchFolder folder;
    folder.Write("rel.ini", "[S]\nK=1\n");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    IniFile ini;
    const bool loaded = ini.Load("rel.ini");
    // The working folder belongs to the whole process, so it is put back right after the load,
    // before the checks and the tests that follow.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(ini.GetPath(), folder.File("rel.ini"));
}

} // namespace
