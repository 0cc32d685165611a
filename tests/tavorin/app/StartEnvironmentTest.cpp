/*
 * Covers what the program settles around its start: the toolkit's environment variables, the
 * user's language, and the stored window placement. The environment tests set variables within a
 * scope, let the program prepare and then forget its own choices, and look at the result both in
 * this process and in a child process. The language test compares saved documents byte for byte
 * under two locales. The placement tests go from the text form to a real frame and back through a
 * settings object.
 */
#include "AppTestSupport.h"
#include "DocFileTestSupport.h"
#include "DocSchoolBuilder.h"
#include "IniFile.h"
#include "ToolkitBackend.h"
#include "UserLanguage.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/utils.h>

#include <clocale>

namespace {

// The shell replaces the expression by the variable's value, or by the word unset if there is
// none. The brackets keep an empty value visible as [], and a value such as always comes back as
// [always]. The name is pasted into a shell command, so it must be a plain variable name.
std::string ChildSees(const std::string& variable)
{
    wxArrayString output;
    wxExecute("sh -c 'echo \"[${" + variable + "-unset}]\"'", output, wxEXEC_SYNC | wxEXEC_NODISABLE);
    return output.empty() ? std::string() : output[0].utf8_string();
}

TEST(ToolkitBackend, TheProgramsChoicesAreMadeOnlyWhenUnsetAndNeverHandedToChildren)
{
    struct Case {
        const char* variable;
        const char* ours;
        const char* users;
    };
    for (const Case& c : {Case{"GDK_BACKEND", "x11,*", "wayland"}, Case{"GDK_GL", "disable", "always"}}) {
        {
            EnvironmentScope unset(c.variable, nullptr);
            PrepareToolkitEnvironment();
            EXPECT_STREQ(std::getenv(c.variable), c.ours);
            // Forgetting takes back just what preparing has set: here the variable goes away
            // again, while in the block below the user's value has to survive both calls and reach
            // the child.
            ForgetToolkitEnvironment();
            EXPECT_EQ(std::getenv(c.variable), nullptr);
            EXPECT_EQ(ChildSees(c.variable), "[unset]");
        }
        {
            EnvironmentScope chosen(c.variable, c.users);
            PrepareToolkitEnvironment();
            EXPECT_STREQ(std::getenv(c.variable), c.users);
            ForgetToolkitEnvironment();
            EXPECT_STREQ(std::getenv(c.variable), c.users);
            EXPECT_EQ(ChildSees(c.variable), std::string("[") + c.users + "]");
        }
    }
}

// A file saved on a Japanese desktop is the one saved under the plain locale, and reads back to it.
TEST(UserLanguage, ADocumentsBytesAreTheSameOnAJapaneseDesktop)
{
    CTavorinDoc plain;
    BuildSchool(plain, SchoolShape());
    const docfile::Bytes plainBytes = docfile::SaveDocument(plain);
    ASSERT_FALSE(plainBytes.empty());

    // The text is copied at once, because the pointer from setlocale may refer to storage that a
    // later call overwrites.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both are unset to let LANG decide.
        EnvironmentScope all("LC_ALL", nullptr);
        EnvironmentScope messages("LC_MESSAGES", nullptr);
        EnvironmentScope language("LANG", "ja_JP.UTF-8");
        TakeUserLanguage();
        ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "ja_JP.UTF-8") << "not generated on this machine";
        CTavorinDoc japanese;
        BuildSchool(japanese, SchoolShape());
        EXPECT_EQ(docfile::SaveDocument(japanese), plainBytes);
        CTavorinDoc reread;
        EXPECT_EQ(docfile::LoadDocument(reread, plainBytes), std::vector<std::string>());
        EXPECT_EQ(docfile::SaveDocument(reread), plainBytes);
    }
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(WindowPlacement, IsFiveNumbersWithMinimisedStoredAsNormal)
{
    struct Case {
        const char* text;
        bool valid;
        wxRect rect;
        bool maximised;
    };
    // The numbers are x, y, width, height and state. A negative position is valid, as on a screen
    // to the left, but a width of 0 is not, nor are four or six numbers.
    const Case cases[] = {
        {"10,20,800,600,0", true, {10, 20, 800, 600}, false},
        {"-5,0,800,600,1", true, {-5, 0, 800, 600}, true},
        {"10,20,800,600,2", true, {10, 20, 800, 600}, false}, // minimised: back as normal
        {"10,20,0,600,0", false, {}, false},
        {"10,20,800,600", false, {}, false},
        {"10,20,800,600,0,7", false, {}, false},
        {"a,b,c,d,e", false, {}, false},
        {"", false, {}, false},
    };
    for (const Case& c : cases) {
        const auto placement = WindowPlacement::Parse(c.text);
        ASSERT_EQ(placement.has_value(), c.valid) << c.text;
        if (!placement)
            continue;
        EXPECT_EQ(placement->rect, c.rect) << c.text;
        EXPECT_EQ(placement->maximised, c.maximised) << c.text;
    }
    EXPECT_EQ((WindowPlacement{{1, 2, 300, 400}, true}).Format(), "1,2,300,400,1");
}

TEST(WindowPlacement, TheKeeperStoresTheNormalRectangleAndPutsTheWindowBack)
{
    IniFile profile;
    auto* window = new wxFrame(nullptr, wxID_ANY, "placed", wxPoint(30, 40), wxSize(500, 400));
    {
        PlacementKeeper keeper(*window);
        window->Show();
        window->SetSize(wxRect(70, 80, 640, 480));
        // The events of the new size must be handled before Store, so that the keeper knows the
        // rectangle it is to write.
        gui_test::Pump();
        keeper.Store(profile, "Placed");
    }
    EXPECT_EQ(profile.GetString(WindowPlacement::kSection, "Placed", ""), "70,80,640,480,0");
    window->Destroy();

    // This frame is given no position or size, so the rectangle checked below can only come from
    // the profile.
    auto* again = new wxFrame(nullptr, wxID_ANY, "placed");
    {
        PlacementKeeper keeper(*again);
        EXPECT_TRUE(keeper.Restore(profile, "Placed"));
        EXPECT_EQ(again->GetRect(), wxRect(70, 80, 640, 480));
        EXPECT_FALSE(keeper.Restore(IniFile(), "Placed"));
    }
    // The keeper refers to the frame, so its block ends first. Destroy puts off deleting a
    // top-level window, and the pump afterwards lets that happen inside the test.
    again->Destroy();
    gui_test::Pump();
}

} // namespace
