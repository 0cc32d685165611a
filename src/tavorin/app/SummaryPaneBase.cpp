/*
 * Runs the part of a summary pane's life that does not depend on which summary it shows.
 * Initialisation creates the grid window, moves the font button into it, applies the stored font
 * size, registers the pane with the document and the grid, and only then hands over to the derived
 * pane. Sizing and refreshing both go through one layout routine, which places the grid, then the
 * button, then calls the derived hook. A separate function builds the term combo's choices.
 */
#include "SummaryPaneBase.h"

#include "DocUserSettings.h"
#include "TavorinDoc.h"
#include "TightButton.h"

#include <wx/button.h>

CSummaryPaneBase::CSummaryPaneBase(const char* templateName, wxWindow* parent, CTavorinDoc& doc, CGridCtrlBase2* grid,
                                   const char* fontSizeKey)
    : CPaneDialogBase(templateName, parent), m_doc(doc), m_gridBase(grid), m_fontSizeKey(fontSizeKey)
{
    // Size events may come before the grid window is created; LayoutGrid then returns at once.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayoutGrid();
    });
}

CSummaryPaneBase::~CSummaryPaneBase()
{
    // Registration happens in OnInitDialog, so a pane destroyed before that has nothing to remove.
    if (m_registered) {
        m_doc.RemoveReceiver(this);
        m_gridBase->RemoveReceiver(this);
    }
}

// The check runs directly on idle events and may be queued several times by paints, so it must be
// cheap and harmless to repeat.
void CSummaryPaneBase::WatchShowing(std::function<void()> check)
{
    // Later, never inside the event: a paint must not bind and lay out the grid it paints over.
    const auto later = [this, check](wxEvent& event) {
        event.Skip();
        CallAfter(check);
    };
    Bind(wxEVT_PAINT, later);
    Bind(wxEVT_SHOW, later);
    Bind(wxEVT_IDLE, [check](wxIdleEvent& event) {
        event.Skip();
        check();
    });
    if (GetParent())
        GetParent()->Bind(wxEVT_SHOW, later);
}

wxWindow* CSummaryPaneBase::Ctrl(const char* name) const
{
    return FindWindow(XRCID(name));
}

bool CSummaryPaneBase::OnInitDialog()
{
    CPaneDialogBase::OnInitDialog();
    m_gridBase->Create(this, wxID_ANY);
    m_fontButton = dynamic_cast<wxButton*>(Ctrl(kFontButton));
    // Layouts name the button in one of two ways; with neither, the pane works without it.
    if (!m_fontButton)
        m_fontButton = dynamic_cast<wxButton*>(Ctrl("IDC_BUTTON_FONT_SIZE2"));
    // A sibling overlapping the grid is painted under it: the button lives in the grid's corner.
    if (m_fontButton) {
        m_fontButton->Reparent(m_gridBase);
        MakeButtonTight(m_fontButton);
        m_fontButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { StepFontSize(); });
    }
    m_gridBase->SetGridFontSize(ReadUserSettingInt(m_fontSizeKey, 14));
    for (CGridMatrixBase2* pane : {m_gridBase->GetColHeader(), m_gridBase->GetRowHeader(), m_gridBase->GetBody()}) {
        pane->SetSelectEnabled(true);
        pane->SetDragEnabled(false);
    }
    // Registered before OnInitPane, so the derived start must cope with notifications it sets off
    // itself.
    m_doc.AddReceiver(this);
    m_gridBase->AddReceiver(this);
    m_registered = true;
    OnInitPane();
    LayoutGrid();
    return true;
}

wxRect CSummaryPaneBase::GridRect()
{
    const wxSize client = GetClientSize();
    int top = 0;
    // A combo at y 5, 21 high, has its bottom at 25, so the grid starts at 30; without a combo it
    // starts at 0.
    if (wxWindow* combo = Ctrl("IDC_COMBO_COLOR_TYPE"))
        top = combo->GetRect().GetBottom() + 1 + 4;
    return wxRect(8, top, std::max(0, client.x - 16), std::max(0, client.y - top));
}

void CSummaryPaneBase::LayoutGrid()
{
    if (!m_gridBase->GetHandle())
        return;
    m_gridBase->SetSize(GridRect());
    // Must precede PlaceFontButton, which sizes the button from the header cells.
    m_gridBase->RecalcLayout();
    PlaceFontButton();
    AfterLayout();
}

void CSummaryPaneBase::PlaceFontButton()
{
    if (!m_fontButton)
        return;
    const int size = m_gridBase->GetGridFontSize();
    m_fontButton->SetLabel(wxString::FromUTF8(size == 16 ? "中" : size == 18 ? "大" : "小"));
    PlaceTightButton(m_fontButton,
                     wxRect(0, 0, m_gridBase->GetRowHeaderCellSize().cx, m_gridBase->GetColHeaderCellSize().cy));
    m_fontButton->Raise();
}

void CSummaryPaneBase::StepFontSize()
{
    const int size = m_gridBase->GetGridFontSize();
    // A size outside the cycle, such as a stored 20, goes back to 14.
    const int next = size == 14 ? 16 : size == 16 ? 18 : 14;
    m_gridBase->SetGridFontSize(next);
    WriteUserSettingInt(m_fontSizeKey, next);
    PlaceFontButton();
}

void CSummaryPaneBase::FollowFontSize(int size)
{
    // The size is not written to the settings, so the pane's own choice survives there.
    if (m_gridBase->SetGridFontSize(size))
        PlaceFontButton();
}

void CSummaryPaneBase::ResetGridLayout()
{
    for (CGridMatrixBase2* pane : {m_gridBase->GetColHeader(), m_gridBase->GetRowHeader(), m_gridBase->GetBody()})
        pane->InvalidateLayout();
    m_gridBase->RecalcLayout();
}

void CSummaryPaneBase::RefreshGrid()
{
    if (!m_gridBase->GetHandle())
        return;
    for (CGridMatrixBase2* pane : {m_gridBase->GetColHeader(), m_gridBase->GetRowHeader(), m_gridBase->GetBody()})
        pane->InvalidateLayout();
    // Laid out in full: a header that changed its width moves the corner button as well.
    LayoutGrid();
    UpdateControls();
    Refresh();
    RepaintGrid();
}

void CSummaryPaneBase::RepaintGrid()
{
    m_gridBase->Refresh();
    for (CGridMatrixBase2* pane : {m_gridBase->GetColHeader(), m_gridBase->GetRowHeader(), m_gridBase->GetBody()})
        pane->Refresh();
}

void CSummaryPaneBase::OnRedraw(CTavorinDoc* /*doc*/)
{
    m_gridBase->RecalcLayout();
}

// An item's position is not its period type: with two terms, index 3 is type 6. Callers must map
// through periodType.
std::vector<TermComboItem> TermComboItems(int termCount)
{
    std::vector<TermComboItem> items;
    if (termCount <= 1)
        items = {{"任意期間", 0}, {"全期間", 6}};
    else if (termCount == 2)
        items = {{"任意期間", 0}, {"1学期", 1}, {"2学期", 2}, {"全期間", 6}};
    else if (termCount == 3)
        items = {{"任意期間", 0}, {"1学期", 1}, {"2学期", 2}, {"3学期", 3}, {"1-2学期", 4}, {"2-3学期", 5}, {"全期間", 6}};
    items.push_back({"週連携", 7});
    items.push_back({"月連携", 8});
    return items;
}
