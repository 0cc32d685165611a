#include "ThemeColours.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/combobox.h>

namespace {

// Sets the dark preference of the toolkit's settings, and back.
class DarkPreferenceScope {
public:
    explicit DarkPreferenceScope(bool dark)
    {
        g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &m_saved, nullptr);
        Set(dark);
    }
    ~DarkPreferenceScope() { Set(m_saved); }

    static void Set(gboolean dark)
    {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark, nullptr);
    }

private:
    gboolean m_saved = FALSE;
};

} // namespace

// The kept colours are those the toolkit gives a combo box in the theme in use, also after the theme
// changed and back.
TEST(ThemeColoursTest, ComboColoursAreTheToolkitsForTheThemeInUse)
{
    wxColour lightBackground;
    for (bool dark : {false, true, false}) {
        SCOPED_TRACE(dark);
        DarkPreferenceScope scope(dark);
        const wxVisualAttributes expected = wxComboBox::GetClassDefaultAttributes();
        const wxVisualAttributes& kept = ComboBoxColours();
        EXPECT_EQ(kept.colBg, expected.colBg);
        EXPECT_EQ(kept.colFg, expected.colFg);
        EXPECT_EQ(ComboBoxColours().colBg, expected.colBg);
        if (!dark)
            lightBackground = expected.colBg;
        else
            EXPECT_NE(expected.colBg, lightBackground) << "the dark theme is not in use";
    }
}
