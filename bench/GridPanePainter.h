#pragma once

// The three panes of a grid, each painted into a bitmap of its own size, as the benches of grids time
// a full repaint.

#include "GridCtrlBase2.h"
#include "GridMatrixBase2.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wx_bench {

class PanePainter {
public:
    explicit PanePainter(CGridCtrlBase2& grid) : m_panes{grid.GetColHeader(), grid.GetRowHeader(), grid.GetBody()}
    {
        for (CGridMatrixBase2* pane : m_panes)
            m_bitmaps.emplace_back(std::max(1, pane->GetClientSize().x), std::max(1, pane->GetClientSize().y), 24);
    }
    static constexpr size_t kColHeader = 0, kRowHeader = 1, kBody = 2;

    void Paint(size_t pane)
    {
        wxMemoryDC dc(m_bitmaps[pane]);
        m_panes[pane]->PaintTo(dc);
    }
    void PaintAll()
    {
        for (size_t i = 0; i < m_panes.size(); ++i)
            Paint(i);
    }
    // The panes as last painted, as PNG files named by the prefix and the pane.
    void SavePng(const std::string& prefix) const
    {
        const char* names[] = {"colheader", "rowheader", "body"};
        for (size_t i = 0; i < m_bitmaps.size(); ++i)
            m_bitmaps[i].SaveFile(wxString::FromUTF8(prefix + "_" + names[i] + ".png"), wxBITMAP_TYPE_PNG);
    }

private:
    std::vector<CGridMatrixBase2*> m_panes;
    std::vector<wxBitmap> m_bitmaps;
};

} // namespace wx_bench
