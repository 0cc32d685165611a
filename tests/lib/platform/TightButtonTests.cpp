#include "TightButton.h"
#include "UiFont.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <set>

namespace {

// The search the placement stands for: half a point down at a time while the label does not fit.
double Stepped(double start, const std::function<bool(double)>& fits)
{
    double size = start;
    while (!fits(size) && size - 0.5 >= 5.0)
        size -= 0.5;
    return size;
}

} // namespace

TEST(TightButtonTest, TheSearchFromAnyGuessAnswersAsTheStepping)
{
    for (const double start : {10.0, 9.0, 11.5, 7.25, 5.5, 5.0, 4.0}) {
        std::set<double> steps;
        for (double size = start; size >= 5.0 || size == start; size -= 0.5)
            steps.insert(size);
        for (double limit = 2.0; limit <= 14.0; limit += 0.25) {
            const auto fits = [limit](double size) { return size <= limit; };
            const double expected = Stepped(start, fits);
            for (const double guess : {-20.0, 0.0, 4.9, 5.0, 6.3, start - 0.5, start, start + 4.0, limit, limit + 0.5}) {
                std::set<double> asked;
                const double found = TightLabelPoints(start, guess, [&](double size) {
                    asked.insert(size);
                    return fits(size);
                });
                EXPECT_EQ(found, expected) << start << " limit " << limit << " guess " << guess;
                for (const double size : asked)
                    EXPECT_TRUE(steps.count(size)) << "asked " << size << " from " << start;
            }
        }
    }
}

// Every label of the panes' font-size button at every corner height a grid header can have, hidden (as the
// panes place it while they are made) and shown: the font the placement gives is the one the stepping chose.
TEST(TightButtonTest, ThePlacedLabelGetsTheSteppingsFont)
{
    wxFrame frame(nullptr, wxID_ANY, "tight");
    auto* panel = new wxPanel(&frame);
    frame.SetClientSize(400, 200);
    frame.Show();
    for (const char* label : {"小", "中", "大"})
        for (const bool shown : {false, true}) {
            auto* button = new wxButton(panel, wxID_ANY, wxString::FromUTF8(label), wxPoint(0, 0), wxDefaultSize,
                                        wxBU_EXACTFIT);
            MakeButtonTight(button);
            button->Show(shown);
            for (int height = 8; height <= 64; ++height) {
                const auto textHeight = [&](const wxFont& font) {
                    int w = 0;
                    int h = 0;
                    button->GetTextExtent(button->GetLabel(), &w, &h, nullptr, nullptr, &font);
                    return h;
                };
                const int natural = ButtonSizeForLabel(button).y;
                const int frameHeight = natural > 0 ? natural - textHeight(button->GetFont()) : 2;
                wxFont stepped = MakeUiFontPt(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize());
                stepped.SetFractionalPointSize(Stepped(stepped.GetFractionalPointSize(), [&](double size) {
                    wxFont font = stepped;
                    font.SetFractionalPointSize(size);
                    return textHeight(font) + frameHeight <= height;
                }));
                // The stepping kept the button's font where wx took the two as equal.
                const double expected =
                    stepped != button->GetFont() ? stepped.GetFractionalPointSize() : button->GetFont().GetFractionalPointSize();
                PlaceTightButton(button, wxRect(0, 0, 30, height));
                EXPECT_EQ(button->GetFont().GetFractionalPointSize(), expected)
                    << label << (shown ? " shown" : " hidden") << " at " << height << " pixels";
                EXPECT_EQ(button->GetSize().GetHeight(), height);
            }
            button->Destroy();
        }
}
