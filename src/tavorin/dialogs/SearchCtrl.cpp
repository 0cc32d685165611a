#include "SearchCtrl.h"

#include "MessageBox.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "WordHistory.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/toplevel.h>

namespace {

constexpr const char* kSection = "Setting";
const CPoint kNone(-1, -1);

} // namespace

CSearchCtrl::CSearchCtrl(wxWindow* parent, CTavorinDoc& doc, Finder finder)
    : CPaneDialogBase("IDD_SEARCH_CTRL", parent), m_doc(doc), m_finder(std::move(finder))
{
    // Enter in the keyword presses "検索"; Escape stays swallowed.
    m_allowEnter = true;
    m_keyword = XRCCTRL(*this, "IDC_COMBO_KEYWORD", wxComboBox);
    m_backwards = XRCCTRL(*this, "IDC_CHECK_SEARCH_PREV", wxCheckBox);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); }, wxID_OK);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnSearch(); }, XRCID("IDC_COMBO_KEYWORD"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_onClose)
            m_onClose();
    }, wxID_CANCEL);
}

CSearchCtrl::~CSearchCtrl()
{
    m_doc.RemoveReceiver(this);
}

bool CSearchCtrl::OnInitDialog()
{
    CPaneDialogBase::OnInitDialog();
    m_doc.AddReceiver(this);
    for (const char* name : {"IDC_COMBO_KEYWORD", "IDC_CHECK_SEARCH_PREV", "wxID_OK", "wxID_CANCEL"})
        AddToolTip("IDD_SEARCH_CTRL", XRCID(name), name);
    return true;
}

void CSearchCtrl::LoadSetting(IniFile& file)
{
    LoadWordHistory(file, kSection, *m_keyword);
}

void CSearchCtrl::SaveSetting(IniFile& file)
{
    SaveWordHistory(file, kSection, *m_keyword, kMaxWords);
}

void CSearchCtrl::OnSearch()
{
    const wxString keyword = m_keyword->GetValue();
    const bool yearPlan = m_doc.GetViewMatrixType() == 0;
    const int sign = m_backwards->GetValue() ? -1 : 1;
    const CPoint step = yearPlan ? CPoint(sign, 0) : CPoint(0, sign);

    if (!keyword.empty())
        MoveWordToTop(*m_keyword, keyword);
    const std::string key = FoldForSearch(keyword.utf8_string());

    // The hit's selection and scrolling send events that must not start a new pass.
    m_searching = true;
    // The grid steps once before it looks at a cell, so the next press starts at the hit itself and the
    // cell right after it is searched too.
    m_position = m_finder ? m_finder(key, step, m_position == kNone ? nullptr : &m_position) : kNone;
    m_searching = false;

    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
    if (m_position == kNone) {
        if (!m_hasFirstHit)
            Say(wxString::FromUTF8("該当する文字列は見つかりませんでした。"), caption);
    } else if (m_hasFirstHit && m_position == m_firstHit) {
        Say(wxString::FromUTF8("検索が終わりました。"), caption);
        m_hasFirstHit = false;
    } else if (!m_hasFirstHit) {
        m_firstHit = m_position;
        m_hasFirstHit = true;
    }
    UpdateControls();
}

void CSearchCtrl::Say(const wxString& message, const wxString& caption)
{
    ShowMessageBox(message, caption, wxOK, this);
    // A window manager hands the keys to the main window as the box goes: they come back to the keyword,
    // for the next word.
    if (auto* window = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this)); window && IsShownOnScreen())
        window->Raise();
    m_keyword->SetFocus();
}

void CSearchCtrl::StartNewPass()
{
    if (m_searching)
        return;
    m_position = kNone;
    m_hasFirstHit = false;
}

void CSearchCtrl::OnCurDateChanged(CTavorinDoc*, const Date&)
{
    StartNewPass();
}

void CSearchCtrl::OnSelectionChanged(CTavorinDoc*)
{
    StartNewPass();
}

void CSearchCtrl::OnDocumentRebuilt(CTavorinDoc*)
{
    StartNewPass();
}

void CSearchCtrl::OnEditLockChanged(CTavorinDoc*)
{
    StartNewPass();
}

void CSearchCtrl::OnViewMatrixTypeChanged(CTavorinDoc*, int, int)
{
    StartNewPass();
}
