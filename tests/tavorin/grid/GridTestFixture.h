#pragma once

// A document with a small school, a frame and one grid control in it, and a receiver that records
// what the grid tells its listeners.

#include "../document/ActiveDocumentScope.h"
#include "../document/DocSchoolBuilder.h"
#include "../../lib/utils/TestClock.h"

#include "FrameOnDisplay.h"
#include "GridCtrlBase2.h"
#include "GuiHarness.h"
#include "SettingInfo.h"
#include "WindowOnScreen.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

class RecordingGridReceiver : public CGridCtrlBase2EventReceiver {
public:
    struct Edit {
        CPoint pos;
        int key;
        std::string typed;
    };

    bool OnBeginDrag(CGridCtrlBase2*, CGridMatrixBase2*, unsigned, const wxPoint&, const CPoint& pressed,
                     std::vector<CPoint>& companions, CellBase2*) override
    {
        ++begins;
        beginPressed = pressed;
        beginCompanions = companions;
        return beginAnswer;
    }
    void OnDragOver(CGridCtrlBase2*, CGridMatrixBase2*, unsigned, const wxPoint&, const CPoint& pos,
                    const CPoint& previous, std::vector<CPoint>&, CellBase2*) override
    {
        ++overs;
        overPos = pos;
        overPrevious = previous;
    }
    void OnDrop(CGridCtrlBase2*, CGridMatrixBase2*, unsigned, const wxPoint&, const CPoint& pressed, const CPoint& drop,
                std::vector<CPoint>&, CellBase2*) override
    {
        drops.push_back({pressed, drop});
    }
    void OnEndDrag(CGridCtrlBase2*, CGridMatrixBase2*) override { ++ends; }
    bool OnEditRequest(CGridCtrlBase2*, CGridMatrixBase2*, unsigned, const wxPoint&, const CPoint& pos,
                       std::vector<CPoint>&, CellBase2*, int key, const std::string& typed) override
    {
        edits.push_back(Edit{pos, key, typed});
        return editAnswer;
    }
    int GetContextMenuId(CGridCtrlBase2*, CGridMatrixBase2*, const wxPoint&, const CPoint&, std::vector<CPoint>&,
                         CellBase2*) override
    {
        ++menuAsks;
        return menuId;
    }
    void OnScrolled(CGridCtrlBase2* grid, int bar, int pos) override
    {
        scrolls.push_back({bar, pos});
        if (scrollToOnScrolled)
            grid->ScrollToCell(0, 0, true);
    }

    bool beginAnswer = true;
    bool editAnswer = true;
    int menuId = 0;
    bool scrollToOnScrolled = false;
    int begins = 0;
    int overs = 0;
    int ends = 0;
    int menuAsks = 0;
    CPoint beginPressed{-1, -1};
    std::vector<CPoint> beginCompanions;
    CPoint overPos{-1, -1};
    CPoint overPrevious{-1, -1};
    std::vector<std::pair<CPoint, CPoint>> drops;
    std::vector<Edit> edits;
    std::vector<std::pair<int, int>> scrolls;
};

// Every setting the tests change, put back afterwards.
class SavedSettings {
public:
    SavedSettings()
    {
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            m_bools[i] = SettingInfo::Instance().GetBool(i);
        for (unsigned i = 0; i < SettingInfo::GetColorCount(); ++i)
            m_colors[i] = SettingInfo::Instance().GetColor(i);
    }
    ~SavedSettings()
    {
        for (unsigned i = 0; i < SettingInfo::GetBoolCount(); ++i)
            SettingInfo::Instance().SetBool(i, m_bools[i]);
        for (unsigned i = 0; i < SettingInfo::GetColorCount(); ++i)
            SettingInfo::Instance().SetColor(i, m_colors[i]);
    }
    SavedSettings(const SavedSettings&) = delete;
    SavedSettings& operator=(const SavedSettings&) = delete;

private:
    std::array<bool, SettingInfo::BOOL_NUM> m_bools{};
    std::array<ColorRef, SettingInfo::COLOR_NUM> m_colors{};
};

// A frame holding one grid of the given class over the document of a small school.
template <class Grid>
class GridFixtureT : public ::testing::Test {
protected:
    // The school the document holds; fixtures that need more override it.
    virtual void BuildDocument()
    {
        const SchoolShape shape;
        BuildSchool(doc, shape);
    }

    void SetUp() override
    {
        BuildDocument();
        // The screen's top-left quarter, beside the pointer resting at its centre (gui_test::PointerRest).
        frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(800, 600));
        grid = new Grid();
        ASSERT_TRUE(grid->Create(frame));
        grid->AddReceiver(&events);
        // Under a window manager the display shows the frame a while after it is shown.
        ShowAsPlaced(*frame);
        ASSERT_TRUE(gui_test::WaitFor([this] { return IsFramedOnDisplay(frame->GetHandle()); }));
        gui_test::Pump();
    }

    void TearDown() override
    {
        frame->Destroy();
        gui_test::Pump();
    }

    // Binds the grid and lays it out at the frame's size.
    void Bind(const MatrixPtr& matrix, bool rowHeader = true, bool colHeader = true)
    {
        grid->SetMatrix(matrix, rowHeader, colHeader);
        grid->SetSize(frame->GetClientSize());
        grid->RecalcLayout();
        gui_test::Pump();
    }

    MatrixPtr Timetable() { return doc.GetTeacherScheduleMatrix(0); }

    // A lesson at (slot, teacher row) of the current week pattern's timetable.
    void PutTimetableLesson(int slot, int teacherRow, const std::string& room, const std::string& subject)
    {
        const std::string teacher = doc.GetTeacherList()->GetCells()[static_cast<size_t>(teacherRow)]->GetName();
        ASSERT_TRUE(PutLesson(doc, *doc.GetTeacherScheduleMatrix(0), CPoint(slot, teacherRow), teacher, room, subject));
    }

    // The client point at the middle of a cell of the pane.
    static wxPoint CellCenter(CGridMatrixBase2* pane, const CPoint& pos)
    {
        const GridRect r = pane->GetCellRect(pos);
        const wxPoint origin = pane->GetScrollOrigin();
        return wxPoint((r.left + r.right) / 2 - origin.x, (r.top + r.bottom) / 2 - origin.y);
    }

    static GridRect ClientRect(CGridMatrixBase2* pane, const CPoint& pos)
    {
        const wxPoint origin = pane->GetScrollOrigin();
        return pane->GetCellRect(pos).Offset(-origin.x, -origin.y);
    }

    // What the pane's painting puts on screen.
    static wxImage Paint(CGridMatrixBase2* pane)
    {
        const wxSize size = pane->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            pane->PaintTo(dc);
        }
        return bitmap.ConvertToImage();
    }

    static ColorRef Pixel(const wxImage& image, int x, int y)
    {
        return RgbColor(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    // The sum of the channels' differences.
    static int ColorDistance(ColorRef p, ColorRef q)
    {
        return std::abs(RedOf(p) - RedOf(q)) + std::abs(GreenOf(p) - GreenOf(q)) + std::abs(BlueOf(p) - BlueOf(q));
    }
    // Whether some pixel of the rectangle is close to the colour (text is drawn smoothed).
    static bool HasColorNear(const wxImage& image, const GridRect& rect, ColorRef color, int tolerance = 40)
    {
        for (int y = std::max(0, rect.top); y < std::min(rect.bottom, image.GetHeight()); ++y)
            for (int x = std::max(0, rect.left); x < std::min(rect.right, image.GetWidth()); ++x)
                if (ColorDistance(Pixel(image, x, y), color) <= tolerance)
                    return true;
        return false;
    }

    size_t SelectionSize() { return doc.GetSelection().size(); }

    // A cell changed less than a second before a paint is painted flashing, but only while most
    // visible cells are older: on a busy machine the school's cells would age past that second
    // while the test runs. With the clock standing still every cell stays as new as the others.
    PinnedSteadyClock steadyClock;
    CTavorinDoc doc;
    ActiveDocumentScope scope{doc};
    wxFrame* frame = nullptr;
    Grid* grid = nullptr;
    RecordingGridReceiver events;
};

using GridFixture = GridFixtureT<CGridCtrlBase2>;
