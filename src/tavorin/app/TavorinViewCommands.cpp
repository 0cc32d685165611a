/*
 * Turns clicks and picks in the view's row of controls into changes of the document, after asking
 * or warning where past or edited schedules are at stake. BindControls ties the controls to their
 * handlers. A handler usually writes to the document first and then lets ShowPeriod,
 * UpdateControls or LayoutControls read the values back, so the row shows what the document
 * accepted. Term, period and lock belong together: unlocking or choosing a term that starts in the
 * past ends with the term list open again, and the lock hands the chosen period's text to the plan
 * update.
 */
#include "TavorinView.h"

#include "Clock.h"
#include "CommandIds.h"
#include "CopyTeacherScheduleDlg.h"
#include "DateTimeCtrlEx.h"
#include "DocOperations.h"
#include "DocShell.h"
#include "FallbackAccelerators.h"
#include "GridCtrlYearSchedule.h"
#include "IniFile.h"
#include "PlanOperations.h"
#include "TavorinDoc.h"
#include "WeekABIdxComboBox.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/xrc/xmlres.h>


const char* const CTavorinView::kPastPeriodMessage =
    "適用期間に過去の日付が含まれています。過去の先生日課表も書き換わります。未来の分のみ書き換えたい場合は、期間を再設定してください。";
const char* const CTavorinView::kPastPeriodCaption = "適用期間の確認";

namespace {

const char* const kLockQuestion = "時間割を確定してよろしいですか？";
const char* const kLockCaption = "時間割確定";
const char* const kUnlockQuestion =
    "時間割を再編集すると、先生日課表内で変更した部分も変更になります。よろしいですか？";
const char* const kUnlockCaption = "時間割再編集";
const char* const kUnlockNotice =
    "時間割の適用期間を未来に設定してから編集してください。\n"
    "適用期間が「全期間」や過去の期間が含まれていると過去の先生日課表にも反映されます。\n"
    "既に運用開始している場合は適用期間を設定後、時間割を編集してください。";
// The rebuild question, with the period between its two halves.
const char* const kRebuildQuestionHead = "年間計画と時間割から先生日課表を更新します。よろしいですか？\r\n(更新期間: ";
const char* const kRebuildQuestionTail =
    " )\r\nやり直し操作は効きません。\r\n\r\n"
    "※通常は自動的に更新しているのでこの操作は不要です。\r\n"
    "　週日課表に正常に反映出来ていないときに実行してください。\r\n"
    "※先生日課表を編集している箇所は　週日課表に正常に反映出来ていないときに実行してください。\r\n";
const char* const kRebuildCaption = "週日課表更新";

// The Monday a week button moves to: one week back or forward from the shown date, or this or next week
// from today.
Date WeekButtonDate(int id, const Date& shown)
{
    Date date = shown;
    // The control ids with a 5 or 6 at the end belong to the application period, the others to the
    // shown date; both sets share these rules. The two ids not named here, ending in WEEK2 and
    // WEEK6, reach the last line.
    if (id == XRCID("IDC_BUTTON_PREV_WEEK") || id == XRCID("IDC_BUTTON_PREV_WEEK5"))
        return date.PrevWeekMonday();
    if (id == XRCID("IDC_BUTTON_NEXT_WEEK") || id == XRCID("IDC_BUTTON_NEXT_WEEK5"))
        return date.NextWeek();
    Date today;
    if (id == XRCID("IDC_BUTTON_THIS_WEEK") || id == XRCID("IDC_BUTTON_THIS_WEEK5"))
        return today.ToMonday();
    return today.NextWeek();
}

} // namespace

// The handlers are bound on the view by control id, not on the controls, because command events
// travel up to the parent: controls that MakeModeControls makes later are heard without a further
// call. The font-size button is the exception and must exist before this runs.
void CTavorinView::BindControls()
{
    for (const char* mode : {"IDC_CHECK_YEAR_SCHEDULE_MAT", "IDC_CHECK_TEACHER_SCHEDULE_MAT", "IDC_CHECK_TEACHER_HOUR_MAT"})
        Bind(wxEVT_TOGGLEBUTTON, &CTavorinView::OnModeButton, this, XRCID(mode));
    Bind(wxEVT_CHECKBOX, &CTavorinView::OnPlanDisplay, this, XRCID("IDC_CHECK_PLAN_DISP"));
    for (const char* week : {"IDC_BUTTON_PREV_WEEK", "IDC_BUTTON_NEXT_WEEK", "IDC_BUTTON_THIS_WEEK", "IDC_BUTTON_NEXT_WEEK2"})
        Bind(wxEVT_BUTTON, &CTavorinView::OnDisplayDateButton, this, XRCID(week));
    Bind(EVT_DATETIMECHANGE, &CTavorinView::OnDisplayDatePicked, this, XRCID("IDC_DATETIMEPICKER1"));
    for (const char* week :
         {"IDC_BUTTON_PREV_WEEK5", "IDC_BUTTON_NEXT_WEEK5", "IDC_BUTTON_THIS_WEEK5", "IDC_BUTTON_NEXT_WEEK6"})
        Bind(wxEVT_BUTTON, &CTavorinView::OnPeriodButton, this, XRCID(week));
    Bind(EVT_DATETIMECHANGE, &CTavorinView::OnPeriodPicked, this, XRCID("IDC_DATETIMEPICKER_START"));
    Bind(EVT_DATETIMECHANGE, &CTavorinView::OnPeriodPicked, this, XRCID("IDC_DATETIMEPICKER_END"));
    Bind(wxEVT_COMBOBOX, &CTavorinView::OnTermChosen, this, XRCID("IDC_COMBO_TERM"));
    Bind(wxEVT_CHOICE, &CTavorinView::OnWeekPatternChosen, this, XRCID("IDC_COMBO_WEEK_AB"));
    Bind(wxEVT_BUTTON, &CTavorinView::OnLock, this, XRCID("IDC_BUTTON_CREATE_TEACHER_HOUR"));
    Bind(wxEVT_BUTTON, &CTavorinView::OnUnlock, this, XRCID("IDC_BUTTON_BACK_TEACHER_SCHEDULE"));
    Bind(wxEVT_BUTTON, &CTavorinView::OnCopy, this, XRCID("IDC_BUTTON_COPY"));
    Bind(wxEVT_BUTTON, &CTavorinView::OnRebuild, this, XRCID("IDC_BUTTON_UPDATE_PLAN"));
    Bind(wxEVT_BUTTON, &CTavorinView::OnDetailColumns, this, XRCID("IDC_BUTTON_YEAR_SCHEDULE_FLD_SIZE"));
    Bind(wxEVT_BUTTON, &CTavorinView::OnCustomFields, this, XRCID("IDC_BUTTON_EDIT_CUSTOM_FLD"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowWorkArea(false); }, XRCID("IDC_BUTTON_HIDE__WORK_AREA"));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnShowWorkArea(true); }, XRCID("IDC_BUTTON_SHOW_WORK_AREA"));
    // The font-size button lives in a grid, whose own handlers do not pass its click on.
    m_fontButton->Bind(wxEVT_BUTTON, &CTavorinView::OnFontSizeButton, this);
}

// ---------------------------------------------------------------------------------------------------
// Modes

void CTavorinView::OnModeButton(wxCommandEvent& event)
{
    // The third button stands for two view types, and the document's plan display picks between
    // them. The closing call passes the type the document then reports, so the buttons show the
    // type in force even when it is not the one asked for.
    const int id = event.GetId();
    if (id == XRCID("IDC_CHECK_YEAR_SCHEDULE_MAT"))
        SetViewMode(MainView::YearPlan);
    else if (id == XRCID("IDC_CHECK_TEACHER_SCHEDULE_MAT"))
        SetViewMode(MainView::Timetable);
    else
        SetViewMode(m_doc.IsPlanDisplay() ? MainView::TeacherDaysWithPlan : MainView::TeacherDays);
    // A press on the button already down leaves it down.
    SetViewMode(m_doc.GetViewMatrixType());
}

// The new type comes from the document's present state, not from the check box: with the plan
// shown it asks for the plain days, otherwise for the days with the plan.
void CTavorinView::OnPlanDisplay(wxCommandEvent&)
{
    SetViewMode(m_doc.IsPlanDisplay() ? MainView::TeacherDays : MainView::TeacherDaysWithPlan);
}

// ---------------------------------------------------------------------------------------------------
// The shown date

void CTavorinView::ShowDisplayDate(const Date& date)
{
    // The picker is set first and read back, so the document gets the date the picker really
    // holds.
    DisplayPicker()->SetDate(date);
    m_doc.SetCurrentDate(DisplayPicker()->GetDate());
}

void CTavorinView::OnDisplayDateButton(wxCommandEvent& event)
{
    ShowDisplayDate(WeekButtonDate(event.GetId(), DisplayPicker()->GetDate()));
}

void CTavorinView::OnDisplayDatePicked(wxCommandEvent&)
{
    m_doc.SetCurrentDate(DisplayPicker()->GetDate());
}

// ---------------------------------------------------------------------------------------------------
// The application period

void CTavorinView::OnPeriodButton(wxCommandEvent& event)
{
    // Only the start is moved here. CheckPastApplyStart reads the start from the document, so it
    // has to come after the document has taken the new date.
    StartPicker()->SetDate(WeekButtonDate(event.GetId(), StartPicker()->GetDate()));
    m_doc.SetTeacherScheduleDateStart(StartPicker()->GetDate());
    ShowPeriod();
    CheckPastApplyStart();
}

void CTavorinView::OnPeriodPicked(wxCommandEvent& event)
{
    if (event.GetId() == XRCID("IDC_DATETIMEPICKER_START"))
        m_doc.SetTeacherScheduleDateStart(StartPicker()->GetDate());
    else
        m_doc.SetTeacherScheduleDateEnd(EndPicker()->GetDate());
    // Both pickers are filled again from the document, which has the last word on the period.
    ShowPeriod();
}

void CTavorinView::OnTermChosen(wxCommandEvent&)
{
    // No selection gives -1; the upper bound keeps the index inside m_termItems, which runs
    // parallel to the combo's entries.
    const int index = TermCombo()->GetSelection();
    if (index < 0 || index >= static_cast<int>(m_termItems.size()))
        return;
    // The terms go in first because the range asked for next depends on them. The range is held as
    // a copy, so setting the start cannot disturb the end that is set after it.
    m_doc.SetTeacherScheduleRangeType(m_termItems[static_cast<size_t>(index)].terms);
    const DateRange range = m_doc.GetTeacherScheduleDateRange();
    m_doc.SetTeacherScheduleDateStart(range.start);
    m_doc.SetTeacherScheduleDateEnd(range.end);
    ShowPeriod();
    UpdateControls();
    // After the warning the list opens again, so that another term can be chosen at once.
    if (CheckPastApplyStart())
        ReopenTermList();
}

bool CTavorinView::CheckPastApplyStart()
{
    if (m_doc.GetViewMatrixType() != MainView::Timetable)
        return false;
    // A start equal to the present second already counts as past: with both at 1000, 1000 > 1000
    // is false and the message appears. A start at today's midnight is caught in the same way.
    if (m_doc.GetTeacherScheduleDateStart().GetTime() > Clock::WallSeconds())
        return false;
    DocMessageBox(kPastPeriodMessage, kPastPeriodCaption);
    return true;
}

void CTavorinView::ReopenTermList()
{
    // After the message box and the choice that led to it have finished with the list.
    CallAfter([this] {
        // These conditions are tested when the queued call runs, not when it is queued: by then
        // the view may be detached, or the combo disabled or hidden.
        if (m_attached && TermCombo()->IsEnabled() && TermCombo()->IsShownOnScreen())
            TermCombo()->Popup();
    });
}

// Without a selected term the text begins with the separator: a blank separator gives "
// 2024/04/08～2024/07/19". Month and day are padded to two digits.
std::string CTavorinView::PeriodText(const char* separator) const
{
    const int index = TermCombo()->GetSelection();
    std::string text;
    if (index >= 0 && index < static_cast<int>(m_termItems.size()))
        text = m_termItems[static_cast<size_t>(index)].text;
    return text + separator + m_doc.GetTeacherScheduleDateStart().Format("%d/%02d/%02d") + "～" +
           m_doc.GetTeacherScheduleDateEnd().Format("%d/%02d/%02d");
}

void CTavorinView::OnWeekPatternChosen(wxCommandEvent&)
{
    const int index = WeekPatternCombo()->GetSelection();
    if (index < 0)
        return;
    // The pattern's index has to be in the document before the forced switch, which then takes up
    // that pattern's matrix.
    m_doc.SetTeacherScheduleIndex(index);
    // The current matrix follows the pattern only with the forced switch: edits then go to the shown
    // pattern's timetable, whose dated schedules are the ones recalculated.
    m_doc.SetViewMatrixType(MainView::Timetable, true);
    UpdateControls();
}

// ---------------------------------------------------------------------------------------------------
// Lock, copy, rebuild

void CTavorinView::OnLock(wxCommandEvent&)
{
    if (m_doc.IsEditLocked())
        return;
    if (!DocAskYesNo(kLockQuestion, kLockCaption))
        return;
    // Without plugged operations the update counts as done. If UpdatePlan answers false, the
    // document stays unlocked, but the row is laid out again either way.
    const bool updated = !m_planOperations || m_planOperations->UpdatePlan(PeriodText(" "));
    if (updated)
        m_doc.SetEditLock(CTavorinDoc::kEditLocked);
    LayoutControls();
}

void CTavorinView::OnUnlock(wxCommandEvent&)
{
    if (!m_doc.IsEditLocked())
        return;
    if (!DocAskYesNo(kUnlockQuestion, kUnlockCaption))
        return;
    // The notice offers no choice; only the question before it can stop the unlocking.
    DocMessageBox(kUnlockNotice, kUnlockCaption);
    // Unlocked first: the list opens on a combo that takes a choice.
    m_doc.SetEditLock(CTavorinDoc::kEditUnlocked);
    LayoutControls();
    ReopenTermList();
}

void CTavorinView::OnCopy(wxCommandEvent&)
{
    const int patterns = m_doc.GetWeekPatternCount();
    // With a single pattern there is nothing to copy onto, and the target computed below would
    // equal the source.
    if (patterns <= 1)
        return;
    CCoptTeacherScheduleDlg dialog(this, m_doc);
    // No selection (-1) becomes pattern 0. The target proposed is the next pattern, wrapping at
    // the end: with 2 patterns, source 1 gives (1 + 1) % 2 = 0.
    dialog.m_sourceIndex = std::max(0, WeekPatternCombo()->GetSelection());
    dialog.m_targetIndex = (dialog.m_sourceIndex + 1) % patterns;
    dialog.m_emptySlotsOnly = true;
    // The indices are read back from the dialog, since the user may have changed them there.
    if (dialog.ShowModal() == wxID_OK)
        DocOperations(m_doc).CopyTeacherSchedule(dialog.m_sourceIndex, dialog.m_targetIndex, dialog.m_emptySlotsOnly);
    UpdateControls();
}

void CTavorinView::OnRebuild(wxCommandEvent&)
{
    // A locked document is left alone, before any question is asked.
    if (m_doc.IsEditLocked())
        return;
    const std::string question = kRebuildQuestionHead + PeriodText("") + kRebuildQuestionTail;
    if (!DocAskYesNo(question, kRebuildCaption))
        return;
    if (m_planOperations)
        m_planOperations->RebuildTeacherSchedules();
    LayoutControls();
}

// ---------------------------------------------------------------------------------------------------
// Display

void CTavorinView::OnFontSizeButton(wxCommandEvent&)
{
    // Only the document's size changes here; the view follows through OnFontSizeChanged.
    m_doc.SetFontSize(MainView::NextFontSize(m_doc.GetFontSize()));
}

void CTavorinView::OnDetailColumns(wxCommandEvent&)
{
    m_showDetailYearSchedule = !m_showDetailYearSchedule;
    // The choice is stored as the text "True" or "False". Without user settings it still takes
    // effect but is not remembered.
    if (IniFile* settings = DocUserSettings())
        settings->SetString("Setting", kDetailKey, m_showDetailYearSchedule ? "True" : "False");
    m_yearPlan->SetShowDetail(m_showDetailYearSchedule);
    UpdateControls();
}

void CTavorinView::OnCustomFields(wxCommandEvent&)
{
    // The command runs through the frame, as the year plan's custom column headings do in
    // OnEditRequest. If the top window is not of this type, nothing happens.
    if (auto* frame = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this)))
        FallbackAccelerators::RunCommand(frame, Cmd::YearScheduleFields);
}

void CTavorinView::OnShowWorkArea(bool shown)
{
    // The flag has to be set before the layout, which places the grids by it.
    m_showWorkArea = shown;
    LayoutControls();
}
