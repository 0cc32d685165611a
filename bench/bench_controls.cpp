// bench-deps: tavorin_dialogs
//
// The controls bound to a master list of 255 items, as a dialog shows them while the list changes:
// the refill of a bound combo box and of a bound check list after one change of the list, and one
// full paint of a check list showing all 255 items. Each should fit in one frame (16 ms).
// Needs a display: run it under xvfb-run -a -s '-screen 0 1600x1200x24'.

#include "BenchTiming.h"
#include "WxBenchSupport.h"
#include "CellMaster.h"
#include "HeaderCellListT.h"
#include "HeaderListCheckListBox.h"
#include "HeaderListComboBox.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 255;
constexpr int kRuns = 41;

double MedianMs(const std::function<void()>& step)
{
    return Median(kRuns, [] {}, step);
}

std::shared_ptr<HeaderCellListT<CellSubject2>> MakeList()
{
    auto list = std::make_shared<HeaderCellListT<CellSubject2>>();
    CellVector cells;
    for (int i = 0; i < kItems; ++i) {
        auto cell = std::make_shared<CellSubject2>();
        cell->SetName("教科" + std::to_string(i + 1));
        cell->SetTextColor(static_cast<ColorRef>(i * 0x010203));
        cells.push_back(cell);
    }
    list->SetCells(cells, true);
    return list;
}

} // namespace

using wx_bench::Pump;

int main(int argc, char** argv)
{
    if (!wx_bench::Start(argc, argv))
        return 1;
    double comboRefill = 0;
    double checkRefill = 0;
    double checkPaint = 0;
    {
        auto list = MakeList();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(400, 1000));
        auto* combo = new CHeaderListComboBox(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, -1));
        combo->SetHeaderCellList(list);
        combo->SetSelection(100);
        frame->Show();
        Pump();
        // A swap is the smallest change; every change refills the whole control the same way.
        // Each refill is followed by the repaint it causes.
        comboRefill = MedianMs([&] {
            list->SwapCell(0, 1);
            combo->Update();
        });
        combo->Destroy();

        // As tall as the dialogs' lists: about fifteen items shown.
        auto* checks = new CHeaderListCheckListBox(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 300), wxLB_MULTIPLE);
        checks->SetHeaderCellList(list);
        checks->CheckAll();
        Pump();
        checkRefill = MedianMs([&] {
            list->SwapCell(0, 1);
            checks->Update();
        });

        // Tall enough to show every item at once.
        const int rowHeight = checks->GetItemRect(0).height;
        checks->SetSize(200, rowHeight * kItems + 4);
        Pump();
        checkPaint = MedianMs([&] {
            checks->Refresh();
            checks->Update();
        });
        wxBitmap bitmap(200, rowHeight * kItems, 24);
        wxMemoryDC dc(bitmap);
        const double offscreen = MedianMs([&] {
            for (size_t i = 0; i < kItems; ++i)
                checks->PaintItem(dc, wxRect(0, static_cast<int>(i) * rowHeight, 200, rowHeight), i);
        });
        dc.SelectObject(wxNullBitmap);
        std::printf("bound combo refill and repaint, %d items: %.2f ms (median of %d)\n", kItems, comboRefill, kRuns);
        std::printf("bound check list refill and repaint, %d items: %.2f ms\n", kItems, checkRefill);
        std::printf("check list full paint on screen, %d items shown: %.2f ms\n", kItems, checkPaint);
        std::printf("check list items drawn off screen, %d items: %.2f ms\n", kItems, offscreen);
        frame->Destroy();
        Pump();
    }
    std::printf("result: combo_refill=%.2f checklist_refill=%.2f checklist_paint=%.2f\n", comboRefill, checkRefill,
                checkPaint);
    wx_bench::End();
    return 0;
}
