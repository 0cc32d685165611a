/*
 * Opens the property dialog that fits the selection of the active document, or a given day, and
 * reports whether an edit was made. Openers for master items, lessons and sums hand their dialog
 * the targets and a list or matrix, and the dialog applies the edit itself on OK. Those for hour
 * types, week numbers and year plan texts take the result from the closed dialog and write it
 * through DocOperations. Without an active document nothing is shown and the answer is false.
 */
#include "CellPropOpeners.h"

#include "CellFldWeekNoABDlg.h"
#include "CellLesson.h"
#include "CellPropFldCommentDlgs.h"
#include "CellPropClassDlg.h"
#include "CellPropSubjectDlg.h"
#include "CellPropSumCorrectionDlg.h"
#include "CellPropTextDlg.h"
#include "Date.h"
#include "DocOperations.h"
#include "FreeTextKeys.h"
#include "MasterItemDialogs.h"
#include "PopupHourType.h"
#include "TavorinDoc.h"
#include "YearSchedule.h"
#include "YearScheduleComment.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

// The optional prepare step runs after the targets are set and before the dialog is shown, so it
// can rely on them.
bool ShowMasterItemDlg(int kind, bool indexByColumn, const std::function<void(CCellPropDlgBase&)>& prepare = {})
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    std::unique_ptr<CCellPropDlgBase> dialog = CreateMasterItemDialog(*doc, kind);
    if (!dialog)
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    doc->GetSelectedCells(nullptr, positions, cells, false);
    std::vector<int> indexes;
    // Keeps indexes and cells in step, entry for entry. A cell at column 4, row 7 gives index 4
    // for subjects, which head the columns, and 7 for teachers and classes, which head the rows.
    for (const CPoint& pos : positions)
        indexes.push_back(indexByColumn ? pos.x : pos.y);
    dialog->SetTargetItems(indexes, cells);
    if (prepare)
        prepare(*dialog);
    return dialog->ShowModal() == wxID_OK;
}

// Swaps each pointer for a copy, so later changes to the cells do not reach the document. No entry
// may be null.
void CloneAll(CellVector& cells)
{
    for (CellPtr& cell : cells)
        cell = cell->Clone();
}

// The sum cells of the class-by-subject summary under the pairs' classes and subjects.
void SumCellsOfPairs(CTavorinDoc& doc, const CellVector& pairs, std::vector<CPoint>& positions, CellVector& cells)
{
    MatrixBase2& sums = *doc.GetSumRoomSubjectMatrix();
    for (const CellPtr& cell : pairs) {
        const auto& pair = static_cast<const CellSubjectRoom&>(*cell);
        // A pair lacking its class or its subject has no place in the summary.
        if (!pair.GetRoom() || !pair.GetSubject())
            continue;
        // Must come before the lookups: the header indexes and the matrix size are read from the
        // refreshed summary.
        sums.BringUpToDate();
        const int col = sums.GetColHeaderList()->IndexOf(pair.GetSubject());
        const int row = sums.GetRowHeaderList()->IndexOf(pair.GetRoom());
        // The bounds are checked against the matrix as well as the header lists, so an index the
        // matrix has no cell for is passed over.
        if (col < 0 || row < 0 || col >= static_cast<int>(sums.GetColCount()) ||
            row >= static_cast<int>(sums.GetRowCount()))
            continue;
        // Column first: subject 3 of class 5 is at (3, 5).
        const CPoint pos(col, row);
        if (const CellPtr& sum = sums.GetCellPtr(pos)) {
            positions.push_back(pos);
            cells.push_back(sum->Clone());
        }
    }
}

// The four texts as the dialog's edits show them: what tells whether the user changed one.
std::vector<std::string> WeekReportTexts(const CCellPropFldWeekReportCommentDlg& dialog)
{
    return {ToControlText(dialog.m_teacherHeader), ToControlText(dialog.m_classHeader),
            ToControlText(dialog.m_teacherRemarks), ToControlText(dialog.m_classRemarks)};
}

// The hour-type indexes of the selected hour-type cells.
std::set<int> SelectedHourTypes(CTavorinDoc& doc)
{
    std::vector<CPoint> positions;
    CellVector cells;
    doc.GetSelectedCells(nullptr, positions, cells, false);
    // A set, so ten cells with the same hour type give one entry; a size of 1 is how PickHourType
    // knows that they share it.
    std::set<int> indexes;
    for (const CellPtr& cell : cells)
        if (cell->GetCellType() == CellKind::HourTypeRef)
            indexes.insert(doc.GetHourTypeList()->IndexOf(cell->GetRefCell(0).get()));
    return indexes;
}

// The picker, preset when the cells share one hour type; false on Cancel, else the chosen type in
// chosen (none for "空白", Enter without a click, or an index outside the list).
bool PickHourType(CTavorinDoc& doc, const std::set<int>& current, CellPtr& chosen)
{
    HeaderCellListBase& types = *doc.GetHourTypeList();
    CPopupHourType picker(types, doc.GetPeriodsPerDay());
    if (current.size() == 1)
        picker.SetInitialIndex(*current.begin());
    // On Cancel chosen is left alone. After OK a null chosen is a valid answer, so callers must go
    // by the return value and not by the pointer.
    if (picker.ShowModal() != wxID_OK)
        return false;
    const int index = picker.GetChosenIndex();
    chosen = index >= 0 && index < static_cast<int>(types.GetCount()) ? types.GetCells()[static_cast<size_t>(index)]
                                                                        : CellPtr();
    return true;
}

// What the selected cells of the year plan hold, by the dialog that edits them.
struct FldSelection {
    // Used only for the title suffix; a day whose date cannot be formed is missing here though its
    // cells still count.
    std::set<Date> dates;
    std::set<int> hourTypes;
    // Filled together with letters, one entry in each per selected cell, so the two always have
    // the same length.
    std::vector<bool> weekNoZero;
    std::vector<int> letters;
    // Equal texts fall together in the set: more than one entry means that the selected texts
    // differ.
    std::map<int, std::set<std::string>> comments; // by comment field kind
    std::set<std::string> plainTexts;
    // Starting sizes, raised to the largest plain-text cell of the selection.
    int width = 10;
    int height = 10;

    // The texts of a comment field kind; null when none was selected.
    const std::set<std::string>* Comments(int kind) const
    {
        const auto found = comments.find(kind);
        return found == comments.end() || found->second.empty() ? nullptr : &found->second;
    }

    // Mixed kinds or nothing at all open no dialog.
    bool IsOneKind() const
    {
        // Each filled group counts as one and each comment field kind as one of its own: header
        // cells alone give 1, header cells with remark cells give 2 and open nothing. weekNoZero
        // needs no count of its own, as it is filled with letters.
        int kinds = (hourTypes.empty() ? 0 : 1) + (letters.empty() ? 0 : 1) + (plainTexts.empty() ? 0 : 1);
        for (const auto& entry : comments)
            kinds += entry.second.empty() ? 0 : 1;
        return kinds == 1;
    }
};

FldSelection ReadFldSelection(CTavorinDoc& doc, const std::vector<int>& widths, const std::vector<int>& heights)
{
    FldSelection found;
    YearSchedule* plan = doc.GetYearSchedule().get();
    if (!plan)
        return found;
    std::vector<YearSchedule::DayInfo>& days = plan->GetDayList();
    std::vector<CPoint> positions;
    CellVector cells;
    doc.GetSelectedCells(nullptr, positions, cells, false);
    for (size_t i = 0; i < cells.size(); ++i) {
        const CPoint& pos = positions[i];
        // The row is the index of the day, so rows outside the day list have neither a date nor
        // week data.
        const bool onDay = pos.y >= 0 && pos.y < static_cast<int>(days.size());
        if (onDay) {
            try {
                // GetDate may throw; only the date is then left out, and the cell is still sorted
                // by kind below.
                found.dates.insert(days[static_cast<size_t>(pos.y)].GetDate());
            } catch (const DateException&) {
            }
        }
        const int kind = cells[i]->GetCellType();
        if (kind == CellKind::HourTypeRef) {
            // Hour types are told by the cell itself, before the column's field type is asked for.
            found.hourTypes.insert(doc.GetHourTypeList()->IndexOf(cells[i]->GetRefCell(0).get()));
            continue;
        }
        if (kind != CellKind::Text)
            continue;
        const int type = plan->GetColFldType(pos.x);
        const bool inWidths = pos.x >= 0 && pos.x < static_cast<int>(widths.size());
        // The values come from the day and not from the cell text, so either column gives both the
        // number and the letter. A day selected in both columns is entered twice.
        if (type == YearScheduleFiledType::FLD_WEEK_NO || type == YearScheduleFiledType::FLD_WEEK_AB) {
            if (onDay) {
                const YearSchedule::DayInfo& day = days[static_cast<size_t>(pos.y)];
                found.weekNoZero.push_back(day.GetWeekNo() == 0);
                found.letters.push_back(day.GetWeekABIdx());
            }
        } else if (type >= 0 && YearScheduleComment::IsCommentFld(static_cast<unsigned>(type))) {
            // A comment cell counts only when its column has an entry in widths, so the caller has
            // to pass the widths of all columns.
            if (inWidths) {
                cells[i]->UpdateName();
                found.comments[type].insert(cells[i]->GetName());
            }
        } else {
            found.plainTexts.insert(cells[i]->GetName());
            // Plain texts of columns 80 and 120 wide give a width of 120. Width and height are
            // checked apart, so a missing row height does not lose the width.
            if (inWidths)
                found.width = std::max(found.width, widths[static_cast<size_t>(pos.x)]);
            if (pos.y >= 0 && pos.y < static_cast<int>(heights.size()))
                found.height = std::max(found.height, heights[static_cast<size_t>(pos.y)]);
        }
    }
    return found;
}

} // namespace

bool ShowCellPropTeacherDlg() { return ShowMasterItemDlg(CellKind::Teacher, false); }

bool ShowCellPropRoomDlg() { return ShowMasterItemDlg(CellKind::Room, false); }

bool ShowCellPropSubjectDlg() { return ShowMasterItemDlg(CellKind::Subject, true); }

bool ShowSubjectCorrectionDlg()
{
    return ShowMasterItemDlg(CellKind::Subject, true, [](CCellPropDlgBase& dialog) {
        // The cast relies on CreateMasterItemDialog giving the subject dialog for this kind.
        static_cast<CCellPropSubjectDlg&>(dialog).OpenOnCorrection();
    });
}

bool ShowCellPropClassDlg(const CPoint& clicked)
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    const MatrixPtr& main = doc->GetCurrentMatrix();
    if (!main || main->IsSharedCells())
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    doc->GetSelectedCells(main.get(), positions, cells, true);
    // With no lesson selected the click opens the comments of its day instead: with 7 periods a
    // day, column 15 is day 15 / 7 = 2. The sign is tested first because -1 / 7 is 0 in C++, which
    // would open the first day.
    if (positions.empty())
        return clicked.x >= 0 && ShowWeekReportCommentDlg(clicked.x / doc->GetPeriodsPerDay());
    // Cloned before the loop below sets teachers, as that must not alter the document's own
    // lessons.
    CloneAll(cells);
    const CellVector& teachers = doc->GetTeacherList()->GetCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        CellPtr& cell = cells[i];
        // The kind is tested before the cast. Lessons that have a teacher keep theirs, whatever
        // row they stand in.
        if (cell->GetCellType() != CellKind::Lesson || static_cast<CellClass2&>(*cell).GetTeacher())
            continue;
        // The blank lesson keeps the teacher it stands under; both copies have it, so it is no change.
        const int row = positions[i].y;
        cell->SetRefCell(0, row >= 0 && row < static_cast<int>(teachers.size()) ? teachers[row] : CellPtr(),
                         CellKind::Teacher);
    }
    CCellPropClassDlg dialog(main);
    dialog.SetTargetCells(positions, cells);
    dialog.SetClassChoice(true);
    dialog.SetSubjectChoice(true);
    dialog.SetTeacherChoice(false);
    return dialog.ShowModal() == wxID_OK;
}

bool ShowCellPropSumRoomSubjectDlg()
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    doc->GetSelectedCells(nullptr, positions, cells, false);
    CloneAll(cells);
    CCellPropSumRoomSubjectDlg dialog(doc->GetSumRoomSubjectMatrix());
    dialog.SetTargetCells(positions, cells);
    return dialog.ShowModal() == wxID_OK;
}

// Sorts the selected pairs by whether they name a teacher, as the two groups are edited in
// different matrices. One pair with a teacher is enough to open the teacher dialog, and the pairs
// without one are then left out.
bool ShowCellPropSubjectRoomWeekDlg()
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || !doc->ShowsTeacherSchedule())
        return false;
    std::vector<CPoint> positions;
    CellVector cells;
    doc->GetSelectedCells(nullptr, positions, cells, false);
    std::vector<CPoint> teacherPositions;
    CellVector teacherGroup;
    CellVector classGroup;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]->GetCellType() != CellKind::SubjectRoom)
            continue;
        CellPtr clone = cells[i]->Clone();
        const auto& pair = static_cast<const CellSubjectRoom&>(*clone);
        // A pair without a class belongs to neither group.
        if (!pair.GetRoom())
            continue;
        if (pair.GetTeacher()) {
            teacherPositions.push_back(positions[i]);
            teacherGroup.push_back(std::move(clone));
        } else {
            // No position is kept, since it would be one of the week matrix; SumCellsOfPairs finds
            // the place in the summary instead.
            classGroup.push_back(std::move(clone));
        }
    }
    if (!teacherGroup.empty()) {
        CCellPropSubjectRoomTeacherDlg dialog(doc->GetSumSubjectRoomWeekMatrix());
        dialog.SetTargetCells(teacherPositions, teacherGroup);
        return dialog.ShowModal() == wxID_OK;
    }
    if (classGroup.empty())
        return false;
    std::vector<CPoint> sumPositions;
    CellVector sumCells;
    SumCellsOfPairs(*doc, classGroup, sumPositions, sumCells);
    CCellPropSumRoomSubjectDlg dialog(doc->GetSumRoomSubjectMatrix());
    dialog.SetTargetCells(sumPositions, sumCells);
    return dialog.ShowModal() == wxID_OK;
}

bool ShowPopupHourType()
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    const std::set<int> current = SelectedHourTypes(*doc);
    CellPtr chosen;
    // Without a selected hour-type cell the picker is not shown at all.
    if (current.empty() || !PickHourType(*doc, current, chosen))
        return false;
    // The default goes in by name, while ShowCellPropFldDlg passes the chosen cell itself.
    return DocOperations(*doc).SetSelectedDefaultHourType(chosen ? chosen->GetName() : std::string());
}

namespace {

// The week dialog over the selected days' states, applied to the selection.
bool RunWeekNoABDlg(CTavorinDoc& doc, std::vector<bool> weekNoZero, std::vector<int> letters)
{
    // Needs a year plan, which is not tested here. ShowDayWeekNoABDlg tests it, and
    // ShowCellPropFldDlg gets here only with letters, which are read from a plan.
    CCellFldWeekNoABDlg dialog(doc.GetYearSchedule()->GetWeekABNum());
    dialog.SetDays(std::move(weekNoZero), std::move(letters));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Number and letter each come with their own changed flag, so the document can tell the one
    // the user left alone.
    return DocOperations(doc).SetSelectedWeekNoAB(dialog.IsWeekNoChanged(), dialog.IsLetterChanged(),
                                                 dialog.IsDeleteWeekNo(), static_cast<unsigned>(dialog.GetLetter()),
                                                 dialog.IsUpdateFollowing());
}

} // namespace

bool ShowCellPropFldDlg(const std::vector<int>& colWidths, const std::vector<int>& rowHeights,
                        const std::string& typed)
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc)
        return false;
    const FldSelection found = ReadFldSelection(*doc, colWidths, rowHeights);
    // From here on exactly one group is filled, so the order of the branches below does not
    // matter.
    if (!found.IsOneKind())
        return false;
    DocOperations ops(*doc);
    if (!found.hourTypes.empty()) {
        CellPtr chosen;
        // A typed key cannot name an hour type, so typing on such a cell does nothing.
        if (!typed.empty() || !PickHourType(*doc, found.hourTypes, chosen))
            return false;
        return ops.SetSelectedHourTypes(chosen);
    }
    using Fld = YearScheduleFiledType;
    for (const int kind : {Fld::FLD_MONTH_REPORT_COMMENT, Fld::FLD_WEEK_REPORT_COMMENT}) {
        const std::set<std::string>* texts = found.Comments(kind);
        if (!texts)
            continue;
        CCellPropFldMonthWeekScheduleCommentDlg dialog(kind);
        dialog.SetTypedText(typed);
        // Differing texts are shown as an empty one. With "A" and "B" selected, OK without typing
        // reports no change and both stay; a typed text replaces both.
        const std::string shown = texts->size() == 1 ? *texts->begin() : std::string();
        dialog.SetCommentText(shown);
        // The monthly report is titled by the months of the selected days, the weekly one by the
        // days.
        dialog.SetTitleSuffix(kind == Fld::FLD_MONTH_REPORT_COMMENT ? MonthSetToText(found.dates)
                                                                    : DateSetToText(found.dates));
        if (dialog.ShowModal() != wxID_OK || !dialog.IsTextChanged())
            return false;
        return ops.SetSelectedFldText(dialog.GetCommentText());
    }
    for (const int kind : {Fld::FLD_WEEK_SCHEDULE_HEADER, Fld::FLD_WEEK_SCHEDULE_COMMENT}) {
        const std::set<std::string>* texts = found.Comments(kind);
        if (!texts)
            continue;
        const bool headers = kind == Fld::FLD_WEEK_SCHEDULE_HEADER;
        // As above, texts that differ start empty, and the comparison with given keeps an
        // untouched OK from writing that over them.
        const std::string stored = texts->size() == 1 ? *texts->begin() : std::string();
        CCellPropFldWeekReportCommentDlg dialog;
        dialog.SetTypedText(typed);
        dialog.SetTitleSuffix(DateSetToText(found.dates));
        dialog.m_headersEditable = headers;
        dialog.m_remarksEditable = !headers;
        // Each field holds only its own two parts; the other pair of boxes stays empty and disabled.
        if (headers) {
            // Sub key 256 is the teachers' header and 257 the classes'; 4096 and 4097 are their
            // remarks. The text is put together again below under the same keys.
            dialog.m_teacherHeader = YearScheduleComment::FindCommentText(stored, kind, 256);
            dialog.m_classHeader = YearScheduleComment::FindCommentText(stored, kind, 257);
        } else {
            dialog.m_teacherRemarks = YearScheduleComment::FindCommentText(stored, kind, 4096);
            dialog.m_classRemarks = YearScheduleComment::FindCommentText(stored, kind, 4097);
        }
        // Taken before ShowModal, and the typed text enters the members only while the dialog
        // starts, so typing a text and pressing OK counts as a change.
        const std::vector<std::string> given = WeekReportTexts(dialog);
        if (dialog.ShowModal() != wxID_OK || WeekReportTexts(dialog) == given)
            return false;
        return ops.SetSelectedFldText(
            headers ? YearScheduleComment::MakeCommentText(kind, {{256, dialog.m_teacherHeader}, {257, dialog.m_classHeader}})
                    : YearScheduleComment::MakeCommentText(kind, {{4096, dialog.m_teacherRemarks}, {4097, dialog.m_classRemarks}}));
    }
    if (!found.plainTexts.empty()) {
        const std::string shown = found.plainTexts.size() == 1 ? *found.plainTexts.begin() : std::string();
        CCellPropTextDlg dialog;
        dialog.SetTypedText(typed);
        dialog.SetTextSize(found.width, found.height);
        dialog.SetFontHeight(doc->GetFontSize());
        dialog.SetText(shown);
        if (dialog.ShowModal() != wxID_OK || !dialog.IsTextChanged())
            return false;
        return ops.SetSelectedFldText(dialog.GetText());
    }
    if (!found.letters.empty()) {
        // Week number and letter are chosen in a dialog that takes no text, so a typed key opens
        // nothing.
        if (!typed.empty())
            return false;
        return RunWeekNoABDlg(*doc, found.weekNoZero, found.letters);
    }
    return false;
}

// Works on the day given by index and not on the selection, both for the text shown and for the
// edit.
bool ShowDayFldTextDlg(int day, int field, int width, int height)
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || !doc->GetYearSchedule())
        return false;
    const YearSchedule& plan = *doc->GetYearSchedule();
    // The field is made unsigned further down, where a negative one would turn into a huge number.
    if (day < 0 || day >= static_cast<int>(plan.GetDayCount()) || field < 0)
        return false;
    CCellPropTextDlg dialog;
    dialog.SetTextSize(width, height);
    dialog.SetFontHeight(doc->GetFontSize());
    dialog.SetText(plan.GetDayList()[static_cast<size_t>(day)].GetFldText(static_cast<unsigned>(field)));
    if (dialog.ShowModal() != wxID_OK || !dialog.IsTextChanged())
        return false;
    return DocOperations(*doc).SetDayFldText(day, field, dialog.GetText());
}

// The arguments only tell the dialog the day's state, as lists of one entry; the edit itself goes
// to the selected days. The plan is tested here because RunWeekNoABDlg uses it at once.
bool ShowDayWeekNoABDlg(bool weekNoCleared, int letter)
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || !doc->GetYearSchedule())
        return false;
    return RunWeekNoABDlg(*doc, {weekNoCleared}, {letter});
}

bool ShowWeekReportCommentDlg(int day)
{
    CTavorinDoc* doc = GetActiveDoc();
    if (!doc || doc->GetViewMatrixType() != 2 || !doc->GetYearSchedule())
        return false;
    YearSchedule& plan = *doc->GetYearSchedule();
    if (day < 0 || day >= static_cast<int>(plan.GetDayCount()))
        return false;
    const YearSchedule::DayInfo& info = plan.GetDayList()[static_cast<size_t>(day)];
    std::set<Date> dates;
    // A date that cannot be formed leaves the set empty; the day's comments can still be edited.
    try {
        dates.insert(info.GetDate());
    } catch (const DateException&) {
    }
    using Fld = YearScheduleFiledType;
    // The editable flags keep their defaults, so all four texts of the day are open at once.
    CCellPropFldWeekReportCommentDlg dialog;
    dialog.m_teacherHeader = info.GetCommentText(Fld::FLD_WEEK_SCHEDULE_HEADER, 256);
    dialog.m_classHeader = info.GetCommentText(Fld::FLD_WEEK_SCHEDULE_HEADER, 257);
    dialog.m_teacherRemarks = info.GetCommentText(Fld::FLD_WEEK_SCHEDULE_COMMENT, 4096);
    dialog.m_classRemarks = info.GetCommentText(Fld::FLD_WEEK_SCHEDULE_COMMENT, 4097);
    // Built as the result is built after OK, with the same keys and order, so that unchanged parts
    // give equal strings.
    const std::string headersBefore = YearScheduleComment::MakeCommentText(
        Fld::FLD_WEEK_SCHEDULE_HEADER, {{256, dialog.m_teacherHeader}, {257, dialog.m_classHeader}});
    const std::string remarksBefore = YearScheduleComment::MakeCommentText(
        Fld::FLD_WEEK_SCHEDULE_COMMENT, {{4096, dialog.m_teacherRemarks}, {4097, dialog.m_classRemarks}});
    dialog.SetTitleSuffix(DateSetToText(dates));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const std::string headers = YearScheduleComment::MakeCommentText(
        Fld::FLD_WEEK_SCHEDULE_HEADER, {{256, dialog.m_teacherHeader}, {257, dialog.m_classHeader}});
    const std::string remarks = YearScheduleComment::MakeCommentText(
        Fld::FLD_WEEK_SCHEDULE_COMMENT, {{4096, dialog.m_teacherRemarks}, {4097, dialog.m_classRemarks}});
    // Two edits, as the two fields are stored apart; an unchanged one is not rewritten.
    DocOperations ops(*doc);
    // The results are held in two variables on purpose: with the calls joined by ||, a successful
    // header edit would skip the remarks. Within each line the comparison comes first, so an
    // unchanged field makes no edit.
    const bool headerChanged = headers != headersBefore && ops.SetDayReportText(day, Fld::FLD_WEEK_SCHEDULE_HEADER, headers);
    const bool remarkChanged = remarks != remarksBefore && ops.SetDayReportText(day, Fld::FLD_WEEK_SCHEDULE_COMMENT, remarks);
    // True when at least one of the two edits was carried out.
    return headerChanged || remarkChanged;
}
