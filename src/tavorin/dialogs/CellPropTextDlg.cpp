#include "CellPropTextDlg.h"

#include "FreeTextKeys.h"
#include "HeaderListComboBox.h"
#include "InputDateDlg.h"
#include "PopupPlacement.h"
#include "TavorinDoc.h"
#include "UiFont.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {
const char* const kTips = "IDD_CELL_FLD_TEXT_PROP_DLG";
// What the dialog's area inside its frame adds around the edit's text area, and its smallest width. A
// window manager's frame comes on top: the layout's controls stand in that area.
constexpr int kDialogFrameWidth = 60;
constexpr int kDialogFrameHeight = 160;
constexpr int kSmallestDialogWidth = 280;
constexpr int kLargestDialogWidth = 800;
} // namespace

CCellPropTextDlg::CCellPropTextDlg() : CResizeDialog("IDD_CELL_FLD_TEXT_PROP_DLG", nullptr)
{
    m_allowEnter = true;
    m_allowEscape = true;
    m_edit = XRCCTRL(*this, "IDC_EDIT_TEXT", wxTextCtrl);
    m_teachers = XRCCTRL(*this, "IDC_COMBO_TEACHER", CHeaderListComboBox);
    Bind(wxEVT_CHAR_HOOK, &CCellPropTextDlg::OnCharHook, this);
    Bind(wxEVT_COMBOBOX, &CCellPropTextDlg::OnTeacher, this, m_teachers->GetId());
    Bind(wxEVT_BUTTON, &CCellPropTextDlg::OnOK, this, wxID_OK);
    // The layout keeps the date button hidden; its dialog only remembers its own choices.
    Bind(
        wxEVT_BUTTON,
        [](wxCommandEvent&) {
            CInputDateDlg dialog;
            dialog.ShowModal();
        },
        XRCID("IDC_BUTTON_INSERT_DATE"));
}

void CCellPropTextDlg::SetTextSize(int width, int height)
{
    m_textWidth = width;
    m_textHeight = height;
}

void CCellPropTextDlg::FitTextSize()
{
    // A cell's text area can be far narrower than its text in the edit's face (the holiday column is one
    // grid character wide): the edit takes at least what the text needs and the width the dialog's own
    // smallest size leaves it, but no more than the screen holds.
    wxClientDC dc(m_edit);
    dc.SetFont(m_edit->GetFont());
    const wxString text = wxString::FromUTF8(ToControlText(m_text));
    int widest = 0;
    int lines = 0;
    for (const wxString& line : wxSplit(text, '\n', '\0')) {
        widest = std::max(widest, dc.GetTextExtent(line).x);
        ++lines;
    }
    const int lineHeight = dc.GetCharHeight();
    // Room for the caret after the last character and for a line typed next.
    const int neededWidth = widest + dc.GetCharWidth() * 2;
    const int neededHeight = std::max(lines, 1) * lineHeight + lineHeight;
    const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(this), 0))).GetClientArea();
    const wxSize frame = GetSize() - GetClientSize();
    m_textWidth = std::min(std::max({m_textWidth, neededWidth, kSmallestDialogWidth - kDialogFrameWidth}),
                           std::min(kLargestDialogWidth, screen.width - frame.x) - kDialogFrameWidth);
    m_textHeight = std::min(std::max(m_textHeight, neededHeight),
                            std::min(kMaxTextHeight, screen.height - frame.y - kDialogFrameHeight));
}

void CCellPropTextDlg::GetLayout(std::vector<CtrlLayout>& layouts)
{
    for (const int id : {XRCID("IDC_STATIC_ENTER_OK"), XRCID("IDC_STATIC_NEWLINE"), m_teachers->GetId(),
                         XRCID("IDC_STATIC_TEACHER"), static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL)}) {
        CtrlLayout layout;
        layout.id = id;
        layout.followTop = layout.followBottom = layout.followLeft = layout.followRight = true;
        layouts.push_back(layout);
    }
}

void CCellPropTextDlg::GetMinMaxSize(wxSize& minSize, wxSize& maxSize)
{
    minSize = wxSize(std::max(m_textWidth + kDialogFrameWidth, kSmallestDialogWidth),
                     std::max(m_textHeight + kDialogFrameHeight, 180));
    maxSize = wxSize(kLargestDialogWidth, 600);
}

bool CCellPropTextDlg::Show(bool show)
{
    if (show && !IsShown())
        SizeToText();
    return CResizeDialog::Show(show);
}

void CCellPropTextDlg::SizeToText()
{
    m_givenText = ToControlText(m_text);
    if (!m_typed.empty())
        m_text = m_typed;
    m_textHeight = std::min(m_textHeight, kMaxTextHeight);
    MeasureBeforeShowing();
    const wxFont font = MakeUiFontPx(m_fontHeight);
    SetFont(font);
    m_edit->SetFont(font);
    FitTextSize();
    // The window manager is told the smallest size along with the size itself.
    ApplyMinMaxSize();
    // The edit's frame is the toolkit's to measure: it answers no fixed frame metrics.
    m_editSize = m_edit->GetSizeFromTextSize(m_textWidth, m_textHeight);
    m_edit->SetSize(m_editSize);
    m_clientSize = wxSize(m_textWidth + kDialogFrameWidth, m_textHeight + kDialogFrameHeight);
    SetClientSize(m_clientSize);
    MovePopupToCursor(*this);
}

bool CCellPropTextDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    m_edit->ChangeValue(wxString::FromUTF8(ToControlText(m_text)));
    if (CTavorinDoc* doc = GetActiveDoc())
        m_teachers->SetHeaderCellList(doc->GetTeacherList(), true);
    AddToolTip(kTips, m_teachers->GetId(), "IDC_COMBO_TEACHER");
    SelectForEditing(*m_edit, !m_typed.empty());
    return true;
}

void CCellPropTextDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    // Typed in the edit, as the key tells (not the display's focus, which may have moved on meanwhile).
    const bool lineBreak = enter && (event.AltDown() || event.ShiftDown()) && event.GetEventObject() == m_edit;
    HandleFreeTextKey(*this, event);
    if (lineBreak) {
        // One more line shows without scrolling. The growth starts from the sizes last asked for:
        // until the display server has answered a resize, the window reports the size before it,
        // and a quick second line break would ask for the same size again. A size the user gave
        // the window by its frame counts when it is larger.
        m_editSize.y += m_fontHeight;
        m_edit->SetSize(m_editSize);
        const wxSize client = GetClientSize();
        m_clientSize = wxSize(std::max(m_clientSize.x, client.x), std::max(m_clientSize.y, client.y) + m_fontHeight);
        SetClientSize(m_clientSize);
    }
}

void CCellPropTextDlg::OnTeacher(wxCommandEvent&)
{
    if (m_inserting)
        return;
    m_inserting = true;
    const CellPtr teacher = m_teachers->GetSelectedCell();
    if (teacher) {
        long from = 0;
        long to = 0;
        m_edit->GetSelection(&from, &to);
        const wxString name = wxString::FromUTF8(teacher->GetName());
        // A selection is not replaced: it follows the name and stays selected with it.
        m_edit->SetInsertionPoint(from);
        m_edit->WriteText(name);
        m_edit->SetFocus();
        m_edit->SetSelection(from, to + static_cast<long>(name.length()));
        m_edit->ShowPosition(m_edit->GetInsertionPoint());
    }
    m_inserting = false;
}

void CCellPropTextDlg::OnOK(wxCommandEvent&)
{
    const std::string text = ToStoredText(m_edit->GetValue().utf8_string());
    const std::string refused = UnstorableTextMessage(text);
    if (!refused.empty()) {
        MessageBoxF("%s", refused.c_str());
        return;
    }
    m_changed = m_edit->GetValue().utf8_string() != m_givenText;
    m_text = text;
    EndModal(wxID_OK);
}
