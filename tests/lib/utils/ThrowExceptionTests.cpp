/*
 * Checks how an error is raised, worded and traced. ThrowError fills the template chosen by the
 * error number and throws the ThrowException it was given; THROW_ERROR supplies the current file
 * and line. The tests catch the exception through Catch and compare the finished message, whose
 * head is the place and type. The last test redirects the shared log settings and must put the
 * path back for whatever runs after it.
 */
#include "Log.h"
#include "ThrowException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Returns a copy, so the exception can be examined after the handler ends. If nothing is thrown,
// the test is marked failed and an empty exception lets it carry on.
template <class Raise>
ThrowException Catch(Raise raise)
{
    try {
        raise();
    } catch (const ThrowException& e) {
        return e;
    }
    ADD_FAILURE() << "nothing thrown";
    return ThrowException(nullptr, 0);
}

TEST(ThrowException, MessageCarriesPlaceTypeAndFilledTemplate)
{
    struct Case {
        ThrowException e;
        const char* message;
    };
    // The line number is padded to four places but never cut, as 12345 shows, and folders are
    // dropped from the file name. Text passed as an argument is not read as a format, so "100%d"
    // survives. Type 17 prints its code in hex and adds a description where there is one: the
    // system's for ENOENT, or the caller's own through ThrowInternalError.
    const Case cases[] = {
        {Catch([] { ThrowError(ThrowException("x", 5), 14); }), "x(   5): errtype(  14) :  0除算が発生しました。"},
        {Catch([] { ThrowError(ThrowException("src/a.cpp", 12), 0); }), "a.cpp(  12): errtype(   0) : "},
        {Catch([] { ThrowError(ThrowException("f", 1), 13, "/a", "/b"); }),
         "f(   1): errtype(  13) : ファイルののコピーに失敗しました。[/a]→[/b]"},
        {Catch([] { ThrowError(ThrowException("f", 1), 8, "/a", 5); }),
         "f(   1): errtype(   8) : [/a] ファイルが読み込めませんでした(err=5)。"},
        {Catch([] { ThrowError(ThrowException("f", 12345), 19, "100%d 完了"); }),
         "f(12345): errtype(  19) : 100%d 完了"},
        {Catch([] { ThrowError(ThrowException(nullptr, 7), 22); }),
         "(   7): errtype(  22) : パスワードが間違ています。ファイルは開けません。"},
        {Catch([] { ThrowError(ThrowException("f", 1), 17, 0x80004005u); }),
         "f(   1): errtype(  17) : Innernal Err.hr=80004005"},
        {Catch([] { ThrowError(ThrowException("f", 1), 17, unsigned(ENOENT)); }),
         "f(   1): errtype(  17) : Innernal Err.hr=2[No such file or directory]"},
        {Catch([] { ThrowInternalError(ThrowException("f", 1), 0x800a03ecu, "範囲外です"); }),
         "f(   1): errtype(  17) : Innernal Err.hr=800a03ec[範囲外です]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.e.GetMessage(), c.message);
    // These checks pick cases by position, so a new case belongs at the end of the table.
    EXPECT_EQ(cases[0].e.GetErrType(), 14);
    EXPECT_EQ(cases[1].e.GetSourceFile(), "a.cpp");
    EXPECT_EQ(cases[4].e.GetLine(), 12345);
    EXPECT_STREQ(cases[0].e.what(), cases[0].message);
}

TEST(ThrowException, MacroRecordsThisFileAndLine)
{
    // The throwing statement must stay on the very next line; anything put between the two makes
    // the expected number wrong.
    const int line = __LINE__ + 1;
    const auto e = Catch([] { THROW_ERROR(ERRTYPE_FILE_NOT_FOUND, "/nowhere"); });
    EXPECT_EQ(e.GetSourceFile(), "ThrowExceptionTests.cpp");
    EXPECT_EQ(e.GetLine(), line);
    EXPECT_EQ(e.GetErrType(), 3);
    EXPECT_NE(e.GetMessage().find("[/nowhere] ファイルが見つかりません。"), std::string::npos);
    EXPECT_EQ(Catch([] { THROW_ERROR(18); }).GetErrType(), 18);
}

TEST(ThrowException, LongTextIsCutOnACharacterBoundary)
{
    const std::string longText(3000, 'a');
    // The character covers bytes 2045 to 2047 and would bring the text to 2048 bytes. It is
    // dropped whole, which leaves 2045 bytes and not 2047.
    const std::string japanese = std::string(2045, 'b') + "あい"; // "あ" straddles byte 2047
    const auto cut = Catch([&] { ThrowError(ThrowException("f", 1), 19, longText.c_str()); });
    const auto cutJa = Catch([&] { ThrowError(ThrowException("f", 1), 19, japanese.c_str()); });
    const std::string head = "f(   1): errtype(  19) : ";
    // The limit of 2047 bytes applies to the filled text; the head comes on top of it.
    EXPECT_EQ(cut.GetMessage(), head + std::string(2047, 'a'));
    EXPECT_EQ(cutJa.GetMessage(), head + std::string(2045, 'b'));
}

TEST(ThrowException, ThrowingTracesTheMessageInItsOwnScope)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's file.
    const fs::path path = fs::temp_directory_path() / ("tavorin-throw-" + std::to_string(::getpid()) + ".txt");
    // A file left by an earlier run could add lines and spoil the exact match below.
    fs::remove(path);
    const std::string saved = Log::GetDefaultPath();
    Log::SetDefaultPath(path.string());
    Log::SetTrace(true);
    Catch([] { ThrowError(ThrowException("x", 5), 14); });
    // Tracing ends before the old path returns, so nothing from this test reaches the usual log.
    Log::SetTrace(false);
    Log::SetDefaultPath(saved);

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(path);
    // The whole file must match, so an extra or missing line fails: the scope opens, the message
    // follows, the scope closes.
    EXPECT_TRUE(std::regex_match(text.str(), std::regex("\\d{6}: >>>> ThrowException\n"
                                                        "\\d{6}: x\\(   5\\): errtype\\(  14\\) :  0除算が発生しました。\n"
                                                        "\\d{6}: <<<< ThrowException\n")))
        << text.str();
    // The depth is back at its value outside any scope, so the throw left none open.
    EXPECT_EQ(Log::GetDepth(), -1);
}

} // namespace
