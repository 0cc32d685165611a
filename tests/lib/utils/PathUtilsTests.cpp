/*
 * Checks the path helpers mostly through tables of input and expected text; the paths in the
 * tables need not exist on the disk. Backslashes count as separators and come out as '/', and web
 * addresses get rules of their own. The last test changes the environment of the process and
 * relies on EnvironmentGuard to put it back.
 */
#include "PathUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PathUtilsTest, LocalOrWeb)
{
    EXPECT_FALSE(IsLocalPath("http://host/a"));
    EXPECT_FALSE(IsLocalPath("ftp://host/a"));
    // The scheme is compared with regard to case, so this counts as local.
    EXPECT_TRUE(IsLocalPath("HTTP://host/a"));
    EXPECT_TRUE(IsLocalPath("C:\\data"));
    EXPECT_TRUE(IsLocalPath("/home/u"));
    EXPECT_TRUE(IsLocalPath(""));
}

TEST(PathUtilsTest, SeparatorsAndNames)
{
    std::string stored = "..\\Setting\\x.ini";
    NormaliseSeparators(stored);
    EXPECT_EQ(stored, "../Setting/x.ini");

    // One separator at most is removed, so "a//" keeps one, and the root stays whole.
    const std::pair<std::string, std::string> strips[] = {
        {"/a/b/", "/a/b"}, {"/a/b", "/a/b"}, {"/", "/"}, {"http://h/a/", "http://h/a"}, {"a//", "a/"}};
    // The pair is copied, not referenced, because the strip edits its argument in place and the
    // table is const.
    for (auto [in, out] : strips) {
        StripTrailingSeparator(in);
        EXPECT_EQ(in, out);
    }

    struct Case {
        const char* path;
        const char* name;
        // Index of the last dot within the file name, counted from the start of the whole path, or
        // -1. For "/home/u/file.tar.gz" the folder takes 8 characters and "file.tar" 8 more, which
        // gives 16. A dot in a folder name does not count.
        int extension;
        const char* nameNoExt;
        const char* parent;
    };
    const Case cases[] = {
        {"/home/u/file.tar.gz", "file.tar.gz", 16, "file.tar", "/home/u"},
        {"/home/u.v/file", "file", -1, "file", "/home/u.v"},
        {"/home/u/", "", -1, "", "/home/u/"},
        {"bare.txt", "bare.txt", 4, "bare", ""},
        {"..\\Setting\\x.ini", "x.ini", 12, "x", "../Setting"},
        {"C:file.txt", "C:file.txt", 6, "C:file", ""},
        {"/top", "top", -1, "top", "/"},
        {"", "", -1, "", ""},
        {"/home/u/.hidden", ".hidden", 8, "", "/home/u"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(FindExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(GetFileNameNoExt(c.path), c.nameNoExt) << c.path;
        EXPECT_EQ(GetParentFolder(c.path), c.parent) << c.path;
    }
}

TEST(PathUtilsTest, AbsoluteAndCanonical)
{
    struct Case {
        const char* base;
        const char* path;
        const char* expected;
    };
    // A base works with or without its final separator, and a final separator on the path is kept.
    // An empty path stays empty and does not become the base. A full web address is returned
    // untouched, but a relative path on a web base is joined and its ".." resolved.
    const Case cases[] = {
        {"/opt/tavorin/bin/", "..\\Setting\\TavorinSetting.ini", "/opt/tavorin/Setting/TavorinSetting.ini"},
        {"/opt/tavorin/bin", "../Setting/", "/opt/tavorin/Setting/"},
        {"/opt/tavorin/bin", "./x/./y", "/opt/tavorin/bin/x/y"},
        {"/opt/tavorin/bin", "/etc/passwd", "/etc/passwd"},
        {"/opt/tavorin/bin", "", ""},
        {"/opt/tavorin/bin", "http://h/a/../b", "http://h/a/../b"},
        {"http://h/docs/", "../img/a.png", "http://h/img/a.png"},
        {"", "a/../b", "b"},
        {"/opt", "a;b/c", "/opt/a;b/c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToAbsolutePath(c.base, c.path), c.expected) << c.base << " + " << c.path;
    EXPECT_EQ(CanonicalizePath("/a/b/../c/./d"), "/a/c/d");
    EXPECT_EQ(CanonicalizePath("\\a\\b\\..\\"), "/a/");
}

TEST(PathUtilsTest, CompactPathKeepsStartAndFileName)
{
    const std::string path = "/home/user/documents/school/2024/plan.tavo";
    EXPECT_EQ(CompactPath(path, 100), path);
    EXPECT_EQ(CompactPath(path, static_cast<int>(path.size())), path);
    // The tail ".../plan.tavo" takes 13 of the 25 columns, which leaves 12 for the start:
    // "/home/user/d".
    EXPECT_EQ(CompactPath(path, 25), "/home/user/d.../plan.tavo");
    EXPECT_EQ(CompactPath(path, 25).size(), 25u);
    EXPECT_EQ(CompactPath(path, 14), "/.../plan.tavo");
    // The file name no longer fits, so the 5 columns beside the dots are split into 3 from the
    // start and 2 from the end.
    EXPECT_EQ(CompactPath(path, 8), "/ho...vo");
    EXPECT_EQ(CompactPath(path, 2), "..");
    EXPECT_EQ(CompactPath(path, 0), "");
    // Full-width characters take two columns and are never cut in half.
    const std::string japanese = "/home/先生/年間計画/令和六年度.tavo";
    EXPECT_EQ(CompactPath(japanese, 24), "/home.../令和六年度.tavo");
    // The tail takes 19 columns: 4 for ".../", 10 for the five wide characters and 5 for ".tavo".
    // Of the 7 left, "/home/" uses 6, and 先 would need two more, so the result is 25 columns wide.
    // At 27 it fits.
    EXPECT_EQ(CompactPath(japanese, 26), "/home/.../令和六年度.tavo");
    EXPECT_EQ(TextColumns(CompactPath(japanese, 26)), 25);
    EXPECT_EQ(CompactPath(japanese, 27), "/home/先.../令和六年度.tavo");
}

// Restores one environment variable at the end of its scope, also when an ASSERT leaves the test
// early. Only the pointer to the name is kept, so the name must outlive the guard; a literal does.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name) : m_name(name)
    {
        const char* value = std::getenv(name);
        // Remembered apart from the value, so that a variable set to empty is not confused with
        // one that was unset.
        m_had = value != nullptr;
        if (m_had)
            m_value = value;
    }
    ~EnvironmentGuard()
    {
        if (m_had)
            setenv(m_name, m_value.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_value;
};

TEST(PathUtilsTest, PerUserAndProgramFolders)
{
    // Both guards must stand before the first setenv, or they would save the values of the test.
    EnvironmentGuard config("XDG_CONFIG_HOME");
    EnvironmentGuard home("HOME");
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(GetAppDataFolder(), "/tmp/cfg/");
    EXPECT_EQ(GetPerUserFolder(), "/tmp/cfg/ミルテラソフト/Tavorin/");
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(GetAppDataFolder(), "/home/someone/.config/");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(GetAppDataFolder(), "/home/someone/.config/");

    const std::string module = GetModuleFolder();
    // Must be an ASSERT: back() on an empty string is undefined.
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(module.back(), '/');
    // This is the name of the test program itself, so renaming the program means changing this
    // line.
    EXPECT_EQ(GetModuleTitle(), "utils_tests");
    EXPECT_EQ(GetSettingFolderPath().lexically_normal(),
              (std::filesystem::path(module) / "../Setting").lexically_normal());
    EXPECT_EQ(GetExcelSettingName(), "ExcelSetting");
}

} // namespace
