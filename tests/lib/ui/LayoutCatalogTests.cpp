#include "GuiHarness.h"

#include "DialogBase.h"
#include "LayoutCatalog.h"

#include "../../support/FileKinds.h"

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

// The shipped lazy layouts copied to a folder of their own, their top-level names made this run's own:
// the catalog and the toolkit's resources last as long as the process, so a name indexed or loaded by
// an earlier run of a test would be found loaded already. The toolkit looks at a loaded file again
// whenever it loads a layout, so the copies stay until the program ends.
class LazyLayouts {
public:
    LazyLayouts()
    {
        static const gui_test::TempDir copies;
        static int runs = 0;
        const std::string run = std::to_string(++runs);
        m_prefix = "IDD_LAZY" + run + "_";
        m_folder = copies.Path() / run;
        std::filesystem::create_directories(m_folder);
        const std::filesystem::path source = std::filesystem::path(TAVORIN_TEST_XRC_DIR) / "lazy";
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            std::string text = gui_test::ReadFile(entry.path());
            for (size_t at = text.find("IDD_LAZY_"); at != std::string::npos; at = text.find("IDD_LAZY_", at + 1))
                text.replace(at, std::string("IDD_LAZY_").size(), m_prefix);
            gui_test::WriteFile(m_folder / entry.path().filename(), text);
        }
    }
    const std::filesystem::path& Folder() const { return m_folder; }
    // This run's name of a layout named IDD_LAZY_<rest> in the shipped files.
    std::string operator()(const std::string& rest) const { return m_prefix + rest; }

private:
    std::filesystem::path m_folder;
    std::string m_prefix;
};

TEST(LayoutCatalogTest, AFileLoadsWhenAWindowFirstAsksForOneOfItsLayouts)
{
    const LazyLayouts name;
    EXPECT_TRUE(IndexLayoutFolder(name.Folder()).empty());
    EXPECT_FALSE(IsLayoutFileLoaded(name("DIALOG")));
    EXPECT_EQ(wxXmlResource::Get()->GetResourceNode(name("DIALOG")), nullptr);
    EXPECT_FALSE(IsLayoutFileLoaded(name("IN_COMMENT")));

    {
        CDialogBase dialog(name("DIALOG").c_str(), nullptr);
        EXPECT_NE(dialog.FindWindow(XRCID("IDC_LAZY_TEXT")), nullptr);
        EXPECT_EQ(dialog.GetTitle().utf8_string(), "遅い読み込み");
    }
    EXPECT_TRUE(IsLayoutFileLoaded(name("SAME_FILE")));
    EXPECT_FALSE(IsLayoutFileLoaded(name("PANEL")));

    auto* host = new wxFrame(nullptr, wxID_ANY, "host");
    for (const auto& [layout, control] : {std::pair{name("SAME_FILE"), "IDC_LAZY_CHECK"},
                                          std::pair{name("PANEL"), "IDC_LAZY_BUTTON"}}) {
        auto* pane = new CPaneDialogBase(layout.c_str(), host);
        EXPECT_NE(pane->FindWindow(XRCID(control)), nullptr) << layout;
    }
    EXPECT_TRUE(IsLayoutFileLoaded(name("PANEL")));
    host->Destroy();
    gui_test::Pump();
}

// A pipe among the layout files is named as one that did not load, without being opened: the start would
// wait on it before any window. The files beside it are indexed.
TEST(LayoutCatalogTest, APipeAmongTheLayoutFilesIsNeitherOpenedNorWaitedOn)
{
    const LazyLayouts name;
    const std::string pipe = (name.Folder() / "pipe.xrc").string();
    ASSERT_TRUE(file_kinds::MakePipe(pipe));
    file_kinds::PipeReaderWatch watch(pipe);
    EXPECT_EQ(IndexLayoutFolder(name.Folder()), std::vector<std::string>{pipe});
    EXPECT_FALSE(watch.ReaderCame());
    EXPECT_FALSE(IsLayoutFileLoaded(name("DIALOG")));
    EXPECT_TRUE(PrepareLayout(name("DIALOG")));
}

} // namespace
