#include "GuiHarness.h"
#include "LayoutCatalog.h"

#include <wx/frame.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace gui_test;

namespace {

// Keys that a dialog registers under another dialog's section: the layout whose control each names.
const char* BorrowingLayout(const std::string& section, const std::string& key)
{
    static const struct {
        const char* section;
        const char* key;
        const char* layout;
    } kBorrowed[] = {
        {"IDD_EDIT_CUSTOM_COND_ADJOIN_DLG", "IDC_BUTTON_SEL_STANDARD_SUBJECT", "IDD_EDIT_ROOM_SUBJECT_CUSTOM_COUNT_SUBJECT_DLG"},
        {"IDD_EDIT_CUSTOM_COND_ADJOIN_DLG", "IDC_BUTTON_CLEAR", "IDD_EDIT_ROOM_SUBJECT_CUSTOM_COUNT_SUBJECT_DLG"},
    };
    for (const auto& borrowed : kBorrowed)
        if (section == borrowed.section && key == borrowed.key)
            return borrowed.layout;
    return nullptr;
}

// Keys that several controls of a dialog register together and that name none of them.
bool IsSharedKey(const std::string& section, const std::string& key)
{
    return section == "IDD_EDIT_YEAR_SCHEDULE_FLD_DLG" && key == "m_idFldNameList[i]";
}

// The layout of a form's controls that are made only when first needed; they register their tips under the
// form's own section.
const char* LaterControlsLayout(const std::string& section)
{
    return section == "IDD_TAVORIN_FORM" ? "IDD_TAVORIN_FORM_MODE_CONTROLS" : nullptr;
}

// Whether the layout (a dialog, or a panel made under parent) has the control named key.
bool LayoutHasControl(const char* layoutName, const std::string& key, wxWindow* parent = nullptr,
                      const char* className = "wxDialog")
{
    PrepareLayout(layoutName);
    auto* layout = dynamic_cast<wxWindow*>(wxXmlResource::Get()->LoadObject(parent, layoutName, className));
    if (!layout)
        return false;
    const bool found = layout->FindWindow(XRCID(key.c_str())) != nullptr;
    layout->Destroy();
    Pump();
    return found;
}

} // namespace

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
            PrepareLayout(section);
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
        if (const char* other = BorrowingLayout(section, key)) {
            EXPECT_TRUE(LayoutHasControl(other, key)) << other << " has no " << key;
        } else if (layout && !IsSharedKey(section, key)) {
            const char* later = LaterControlsLayout(section);
            const bool found = layout->FindWindow(XRCID(key.c_str())) != nullptr ||
                               (later && LayoutHasControl(later, key, host, "wxPanel"));
            EXPECT_TRUE(found) << section << " has no " << key;
        }
    }
    close();
    host->Destroy();
    Pump();
}
