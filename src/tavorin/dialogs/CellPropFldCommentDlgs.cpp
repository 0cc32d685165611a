/*
 * Runs two resizable dialogs that edit comment texts of the year plan, over a shared base for the
 * caption suffix, the key handling and the check of what can be stored. A text comes in stored
 * form, is turned into control form for its edit when the dialog starts, and is turned back when
 * OK is pressed. OK reads and checks every text before it writes a member, so a refused text
 * leaves the dialog open with no result half written. The opener fills in the texts, suffix and
 * typed text before ShowModal and reads the results after it.
 */
#include "CellPropFldCommentDlgs.h"

#include "FreeTextKeys.h"
#include "MessageBox.h"
#include "YearScheduleComment.h"

#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

const char* const kWeekTips = "IDD_CELL_FLD_WEEK_REPORT_COMMENT_DLG";
const char* const kMonthTips = "IDD_CELL_FLD_MONTH_WEEK_SCHEDULE_COMMENT_DLG";

// Searches the UTF-8 bytes; a match cannot start inside another character. The search goes on
// behind the inserted word, so "月報・月報" becomes "週報・週報" in two rounds and text without the word
// comes back as it was.
std::string WeeklyInPlaceOfMonthly(std::string text)
{
    const std::string monthly = "月報";
    const std::string weekly = "週報";
    for (size_t at = text.find(monthly); at != std::string::npos; at = text.find(monthly, at + weekly.size()))
        text.replace(at, monthly.size(), weekly);
    return text;
}

// Stacked edits would overlap if each followed the bottom edge: only the lowest one grows in height,
// and what lies below it moves down with the edge.
CtrlLayout Follow(const char* name, bool right, bool growDown, bool moveDown)
{
    CtrlLayout layout;
    layout.id = XRCID(name);
    layout.followRight = right;
    // The bottom edge follows in both cases. What tells them apart is the top: left in place, the
    // control gets taller; following too, the control keeps its height and moves.
    layout.followBottom = growDown || moveDown;
    layout.followTop = moveDown;
    return layout;
}

// All four edges follow, so OK and Cancel keep their size and stay at the lower right corner.
CtrlLayout FollowCorner(int id)
{
    CtrlLayout layout;
    layout.id = id;
    layout.followTop = layout.followBottom = layout.followLeft = layout.followRight = true;
    return layout;
}

} // namespace

CFldCommentDlgBase::CFldCommentDlgBase(const char* templateName) : CResizeDialog(templateName, nullptr)
{
    m_allowEnter = true;
    m_allowEscape = true;
    // The char hook reaches the dialog before the focused edit sees the key, so HandleFreeTextKey
    // decides first. Nothing here skips the event: whether the edit still gets the key is settled
    // there.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { HandleFreeTextKey(*this, event); });
}

void CFldCommentDlgBase::GetMinMaxSize(wxSize& minSize, wxSize& maxSize)
{
    minSize = wxSize(400, 300);
    maxSize = wxSize(800, 600);
}

// Adds to the title as it is at the call, so it runs once per dialog, after the opener has set the
// suffix; a second call would add a second pair of brackets.
void CFldCommentDlgBase::AppendTitleSuffix()
{
    SetTitle(GetTitle() + wxString::FromUTF8(" [" + m_titleSuffix + "]"));
}

// ChangeValue sends no text event, unlike SetValue, so filling an edit does not look like typing.
void CFldCommentDlgBase::ShowText(wxTextCtrl* edit, const std::string& stored)
{
    edit->ChangeValue(wxString::FromUTF8(ToControlText(stored)));
}

std::string CFldCommentDlgBase::ReadText(const wxTextCtrl* edit)
{
    return ToStoredText(edit->GetValue().utf8_string());
}


// Stops at the first text that cannot be stored, so the user sees one message at a time. The
// message goes in as an argument of "%s", so a percent sign in it is not read as a format.
bool CFldCommentDlgBase::CheckStorable(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        const std::string message = UnstorableTextMessage(text);
        if (!message.empty()) {
            MessageBoxF("%s", message.c_str());
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------

CCellPropFldWeekReportCommentDlg::CCellPropFldWeekReportCommentDlg()
    : CFldCommentDlgBase("IDD_CELL_FLD_WEEK_REPORT_COMMENT_DLG")
{
    // The order fixes the indexes used in the whole class: 0 teacher header, 1 class header, 2
    // teacher remarks, 3 class remarks. The resource names say month and week, but the edits hold
    // teacher and class texts.
    const char* const names[] = {"IDC_EDIT_MONTH_HEADER", "IDC_EDIT_WEEK_HEADER", "IDC_EDIT_MONTH_COMMENT",
                                 "IDC_EDIT_WEEK_COMMENT"};
    for (int i = 0; i < 4; ++i)
        m_edits[i] = XRCCTRL(*this, names[i], wxTextCtrl);
    Bind(wxEVT_BUTTON, &CCellPropFldWeekReportCommentDlg::OnOK, this, wxID_OK);
}

// Of the stacked edits only the class remarks grow in height, together with the group around them.
// The hints below move down, and everything above keeps its height.
void CCellPropFldWeekReportCommentDlg::GetLayout(std::vector<CtrlLayout>& layouts)
{
    layouts.push_back(Follow("IDC_STATIC_TEACHER_GROUP", true, false, false));
    layouts.push_back(Follow("IDC_EDIT_MONTH_HEADER", true, false, false));
    layouts.push_back(Follow("IDC_EDIT_MONTH_COMMENT", true, false, false));
    layouts.push_back(Follow("IDC_STATIC_CLASS_GROUP", true, true, false));
    layouts.push_back(Follow("IDC_EDIT_WEEK_HEADER", true, false, false));
    layouts.push_back(Follow("IDC_EDIT_WEEK_COMMENT", true, true, false));
    layouts.push_back(Follow("IDC_STATIC_NEWLINE", false, false, true));
    layouts.push_back(Follow("IDC_STATIC_ENTER_OK", false, false, true));
    layouts.push_back(FollowCorner(wxID_OK));
    layouts.push_back(FollowCorner(wxID_CANCEL));
}

bool CCellPropFldWeekReportCommentDlg::OnInitDialog()
{
    // Written into the member before the edits are filled, so the typed text appears in the edit
    // that gets the focus at the end. With both pairs editable the teacher header takes it.
    if (!m_typed.empty())
        (m_headersEditable ? m_teacherHeader : m_teacherRemarks) = m_typed;
    CFldCommentDlgBase::OnInitDialog();
    ShowText(m_edits[0], m_teacherHeader);
    ShowText(m_edits[1], m_classHeader);
    ShowText(m_edits[2], m_teacherRemarks);
    ShowText(m_edits[3], m_classRemarks);
    AppendTitleSuffix();
    AddToolTip(kWeekTips, m_edits[0]->GetId(), "IDC_EDIT_MONTH_HEADER");
    AddToolTip(kWeekTips, m_edits[1]->GetId(), "IDC_EDIT_WEEK_HEADER");
    AddToolTip(kWeekTips, m_edits[2]->GetId(), "IDC_EDIT_MONTH_COMMENT");
    AddToolTip(kWeekTips, m_edits[3]->GetId(), "IDC_EDIT_WEEK_COMMENT");
    // A disabled edit still shows its text, and OnOK reads it like the others.
    m_edits[0]->Enable(m_headersEditable);
    m_edits[1]->Enable(m_headersEditable);
    m_edits[2]->Enable(m_remarksEditable);
    m_edits[3]->Enable(m_remarksEditable);
    SelectForEditing(*(m_headersEditable ? m_edits[0] : m_edits[2]), !m_typed.empty());
    return true;
}

void CCellPropFldWeekReportCommentDlg::OnOK(wxCommandEvent&)
{
    std::vector<std::string> texts;
    for (const wxTextCtrl* edit : m_edits)
        texts.push_back(ReadText(edit));
    if (!CheckStorable(texts))
        return;
    // Set before EndModal, because the opener reads them as soon as ShowModal returns.
    m_teacherHeader = texts[0];
    m_classHeader = texts[1];
    m_teacherRemarks = texts[2];
    m_classRemarks = texts[3];
    EndModal(wxID_OK);
}

// ---------------------------------------------------------------------------------------------------

CCellPropFldMonthWeekScheduleCommentDlg::CCellPropFldMonthWeekScheduleCommentDlg(int fieldKind)
    : CFldCommentDlgBase("IDD_CELL_FLD_MONTH_WEEK_SCHEDULE_COMMENT_DLG"), m_fieldKind(fieldKind)
{
    m_header = XRCCTRL(*this, "IDC_EDIT_MONTH_HEADER", wxTextCtrl);
    m_remarks = XRCCTRL(*this, "IDC_EDIT_MONTH_COMMENT", wxTextCtrl);
    Bind(wxEVT_BUTTON, &CCellPropFldMonthWeekScheduleCommentDlg::OnOK, this, wxID_OK);
}

void CCellPropFldMonthWeekScheduleCommentDlg::GetLayout(std::vector<CtrlLayout>& layouts)
{
    layouts.push_back(Follow("IDC_STATIC_REPORT_GROUP", true, true, false));
    layouts.push_back(Follow("IDC_EDIT_MONTH_HEADER", true, false, false));
    layouts.push_back(Follow("IDC_EDIT_MONTH_COMMENT", true, true, false));
    layouts.push_back(Follow("IDC_STATIC_NEWLINE", false, false, true));
    layouts.push_back(Follow("IDC_STATIC_ENTER_OK", false, false, true));
    layouts.push_back(FollowCorner(wxID_OK));
    layouts.push_back(FollowCorner(wxID_CANCEL));
}

bool CCellPropFldMonthWeekScheduleCommentDlg::OnInitDialog()
{
    const std::vector<int> keys = YearScheduleComment::GetCommentSubKeys(static_cast<unsigned>(m_fieldKind));
    // Parses m_commentText anew on each call, so the result depends on when it is called: the
    // stored parts before the typed text is put in, the new ones after. Part 0 is the header, part
    // 1 the remarks; a part without a key or an entry is empty.
    auto parts = [&](size_t i) {
        const YearScheduleComment::CommentMap map =
            YearScheduleComment::ParseCommentText(m_commentText, static_cast<unsigned>(m_fieldKind));
        const auto found = i < keys.size() ? map.find(keys[i]) : map.end();
        return found == map.end() ? std::string() : found->second;
    };
    // Taken before the typed text replaces the comment. With "A" stored and "B" typed, this keeps
    // "A" while the edit shows "B", so OK at once reports a change.
    m_shownHeader = ToControlText(parts(0));
    m_shownRemarks = ToControlText(parts(1));
    // Typed text is the whole new comment: the header, the remarks emptied.
    if (!m_typed.empty() && !keys.empty())
        m_commentText = YearScheduleComment::MakeCommentText(static_cast<unsigned>(m_fieldKind), {{keys[0], m_typed}});
    CFldCommentDlgBase::OnInitDialog();
    AppendTitleSuffix();
    ShowText(m_header, parts(0));
    ShowText(m_remarks, parts(1));
    // The template is worded for the monthly report; the weekly one swaps the word in the caption,
    // group label and tips.
    const bool weekly = m_fieldKind == YearScheduleFiledType::FLD_WEEK_REPORT_COMMENT;
    if (weekly) {
        XRCCTRL(*this, "IDC_STATIC_REPORT_GROUP", wxStaticBox)->SetLabel(wxString::FromUTF8("週報"));
        SetTitle(wxString::FromUTF8(WeeklyInPlaceOfMonthly(GetTitle().utf8_string())));
    }
    for (const auto& [edit, key] : {std::pair{m_header, "IDC_EDIT_MONTH_HEADER"},
                                    std::pair{m_remarks, "IDC_EDIT_MONTH_COMMENT"}}) {
        AddToolTip(kMonthTips, edit->GetId(), key);
        if (weekly)
            SetToolTip(edit->GetId(), WeeklyInPlaceOfMonthly(ToolTipsBase::GetToolTipText(kMonthTips, edit->GetId(), key)));
    }
    SelectForEditing(*m_header, !m_typed.empty());
    return true;
}

void CCellPropFldMonthWeekScheduleCommentDlg::OnOK(wxCommandEvent&)
{
    const std::string header = ReadText(m_header);
    const std::string remarks = ReadText(m_remarks);
    if (!CheckStorable({header, remarks}))
        return;
    // Both sides are in control form, so the conversion of line breaks cannot count as a change,
    // and an edit the user took back counts as none.
    m_changed = m_header->GetValue().utf8_string() != m_shownHeader ||
                m_remarks->GetValue().utf8_string() != m_shownRemarks;
    const std::vector<int> keys = YearScheduleComment::GetCommentSubKeys(static_cast<unsigned>(m_fieldKind));
    // With any other number of sub keys the two parts have no place, and the comment text stays as
    // it was.
    if (keys.size() == 2)
        m_commentText = YearScheduleComment::MakeCommentText(static_cast<unsigned>(m_fieldKind),
                                                             {{keys[0], header}, {keys[1], remarks}});
    EndModal(wxID_OK);
}
