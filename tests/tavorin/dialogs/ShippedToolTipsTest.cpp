#include "GuiHarness.h"

#include <wx/frame.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace gui_test;

// Here rather than with the tool tips: the layouts may name every control of the program, and
// this program registers all their handlers.
TEST(ShippedToolTipsTest, EverySectionIsALayoutAndEveryKeyOneOfItsControls)
{
    const std::string text = ReadFile(std::filesystem::path(TAVORIN_SETTING_DIR) / "TavorinTooltip.ini");
    ASSERT_FALSE(text.empty());
    std::istringstream lines(text);
    std::string line;
    wxWindow* layout = nullptr;
    std::string section;
    auto* host = new wxFrame(nullptr, wxID_ANY, "host");
    auto close = [&layout] {
        if (layout)
            layout->Destroy();
        layout = nullptr;
        Pump();
    };
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            close();
            section = line.substr(1, line.find(']') - 1);
            wxObject* object = nullptr;
            {
                // A form is a panel: the dialog lookup failing for it is no error.
                wxLogNull quiet;
                object = wxXmlResource::Get()->LoadObject(nullptr, section, "wxDialog");
            }
            if (!object)
                object = wxXmlResource::Get()->LoadObject(host, section, "wxPanel");
            layout = dynamic_cast<wxWindow*>(object);
            EXPECT_NE(layout, nullptr) << "no layout " << section;
            continue;
        }
        const std::string key = line.substr(0, line.find('='));
        if (layout) {
            EXPECT_NE(layout->FindWindow(XRCID(key.c_str())), nullptr) << section << " has no " << key;
        }
    }
    close();
    host->Destroy();
    Pump();
}
