#include "GuiHarness.h"

#include "DialogBase.h"
#include "LayoutCatalog.h"

#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LayoutCatalogTest, NamesOnlyTheObjectsUnderTheRoot)
{
    const struct {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {R"(<?xml version="1.0"?><resource><object class="wxDialog" name="A"><object class="wxButton" name="B"/>)"
         R"(<object class="wxPanel" name="C"><object class="wxBoxSizer"><object class="sizeritem"/></object></object>)"
         R"(</object><object class="wxPanel" name="D"></object></resource>)",
         {"A", "D"}},
        // Comments and character data hide what they hold.
        {R"(<resource><!-- <object name="X"> --><object name="A"><label><![CDATA[<object name="Y">]]></label></object>)"
         R"(</resource>)",
         {"A"}},
        // Attributes in any order, on further lines, in single quotes; a self-closed object; no name.
        {"<resource>\n  <object\n    name='A'\n    class=\"wxPanel\"/>\n  <object subclass=\"Cname\" class=\"wxDialog\" "
         "name = \"B\"></object>\n  <object class=\"wxMenu\"></object>\n</resource>",
         {"A", "B"}},
        // An attribute ending in "name" is not the name.
        {R"(<resource><object classname="x" name="A"></object><object subclassname="B"></object></resource>)", {"A"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TopLevelLayoutNames(c.text), c.names) << c.text;
}

TEST(LayoutCatalogTest, AFileLoadsWhenAWindowFirstAsksForOneOfItsLayouts)
{
    const std::filesystem::path folder = std::filesystem::path(TAVORIN_TEST_XRC_DIR) / "lazy";
    EXPECT_TRUE(IndexLayoutFolder(folder).empty());
    EXPECT_FALSE(IsLayoutFileLoaded("IDD_LAZY_DIALOG"));
    EXPECT_EQ(wxXmlResource::Get()->GetResourceNode("IDD_LAZY_DIALOG"), nullptr);
    EXPECT_FALSE(IsLayoutFileLoaded("IDD_LAZY_IN_COMMENT"));

    {
        CDialogBase dialog("IDD_LAZY_DIALOG", nullptr);
        EXPECT_NE(dialog.FindWindow(XRCID("IDC_LAZY_TEXT")), nullptr);
        EXPECT_EQ(dialog.GetTitle().utf8_string(), "遅い読み込み");
    }
    EXPECT_TRUE(IsLayoutFileLoaded("IDD_LAZY_SAME_FILE"));
    EXPECT_FALSE(IsLayoutFileLoaded("IDD_LAZY_PANEL"));

    auto* host = new wxFrame(nullptr, wxID_ANY, "host");
    for (const auto& [layout, control] : {std::pair{"IDD_LAZY_SAME_FILE", "IDC_LAZY_CHECK"},
                                          std::pair{"IDD_LAZY_PANEL", "IDC_LAZY_BUTTON"}}) {
        auto* pane = new CPaneDialogBase(layout, host);
        EXPECT_NE(pane->FindWindow(XRCID(control)), nullptr) << layout;
    }
    EXPECT_TRUE(IsLayoutFileLoaded("IDD_LAZY_PANEL"));
    host->Destroy();
    gui_test::Pump();
}

} // namespace
