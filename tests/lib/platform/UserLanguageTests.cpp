/*
 * Checks that taking the user's language changes the toolkit's translations while dates, numbers,
 * sorting and system error texts stay as they were. The plain results are recorded first, then
 * each language is set through the environment, TakeUserLanguage is called and the same helpers
 * run again for comparison. Scopes put the locale and the environment back between rounds, so
 * neither language leans on the other.
 */
#include "UserLanguage.h"

#include "../../support/EnvironmentScope.h"

#include <gtest/gtest.h>

#include <wx/string.h>

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Puts every category back as it found it.
class LocaleScope {
public:
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    LocaleScope() : m_saved(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleScope() { std::setlocale(LC_ALL, m_saved.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    std::string m_saved;
};

std::string TimeText(const char* format)
{
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 18;
    // strftime does not work out the weekday from the date, so Friday is set by hand.
    when.tm_wday = 5;
    when.tm_hour = 14;
    char text[100];
    return std::string(text, std::strftime(text, sizeof text, format, &when));
}

std::string NumberText()
{
    char text[100];
    // The apostrophe asks for the locale's digit grouping, so a changed LC_NUMERIC could turn
    // 1234567 into 1,234,567.
    std::snprintf(text, sizeof text, "%'d %.2f %g", 1234567, 2.5, 0.125);
    return text;
}

// Names sorted as the C library's collation orders them.
std::vector<std::string> CollatedOrder()
{
    std::vector<std::string> names = {"国語", "こくご", "コクゴ", "Kokugo", "kokugo", "ｺｸｺﾞ", "2組", "１組"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return std::strcoll(a.c_str(), b.c_str()) < 0; });
    return names;
}

TEST(UserLanguageTest, TheToolkitsWordsFollowTheLanguageAndNothingElseDoes)
{
    struct Case {
        const char* language;
        const char* cancel;
        const char* overwrite;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "キャンセル(_C)", "置き換える(_R)"},
        {"C", "_Cancel", "_Replace"},
    };
    const std::string plainTime = TimeText("%a %b %x %X %p");
    const std::string plainNumbers = NumberText();
    const std::vector<std::string> plainOrder = CollatedOrder();
    // Fixed texts prove the starting point is the plain locale; otherwise the later comparisons
    // could agree on localized output.
    ASSERT_EQ(plainTime, "Fri Dec 12/18/26 14:00:00 PM");
    ASSERT_EQ(plainNumbers, "1234567 2.50 0.125");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LocaleScope restore;
        {
            // The Japanese locale comes from tools/setup.sh.
            LocaleScope probe;
            // Only tests that the locale exists: probe undoes the switch at the brace, leaving the
            // change to TakeUserLanguage.
            ASSERT_NE(std::setlocale(LC_MESSAGES, c.language), nullptr) << "not generated on this machine";
        }
        const std::string before = std::setlocale(LC_ALL, nullptr);
        // LC_ALL and LC_MESSAGES outrank LANG, and LANGUAGE outranks them in gettext, so these
        // three must not decide the case.
        EnvironmentScope all("LC_ALL", nullptr);
        EnvironmentScope messages("LC_MESSAGES", nullptr);
        EnvironmentScope list("LANGUAGE", nullptr);
        EnvironmentScope language("LANG", c.language);
        TakeUserLanguage();

        EXPECT_STREQ(g_dgettext("gtk30", "_Cancel"), c.cancel);
        EXPECT_STREQ(g_dgettext("gtk30", "_Replace"), c.overwrite);
        for (int category : {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY}) {
            // With mixed categories, the LC_ALL text lists each one's locale name, hence the
            // search within it.
            const std::string now = std::setlocale(category, nullptr);
            EXPECT_NE(before.find(now), std::string::npos) << "category " << category << " became " << now;
        }
        EXPECT_EQ(TimeText("%a %b %x %X %p"), plainTime);
        EXPECT_EQ(NumberText(), plainNumbers);
        EXPECT_EQ(wxString::Format("%.1f;%d", 0.5, 12000).utf8_string(), "0.5;12000");
        EXPECT_EQ(CollatedOrder(), plainOrder);
        // Translated, these would reach the user as question marks; they read as they always did.
        EXPECT_STREQ(std::strerror(ENOENT), "No such file or directory");
        EXPECT_EQ(std::make_error_code(std::errc::not_a_directory).message(), "Not a directory");
    }
}

} // namespace
