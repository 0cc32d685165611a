/*
 * Turns the class-by-subject grid into a plain RoomSubjectSumInput, so that the workbook can be
 * written without touching the document again. GatherRoomSubjectSum brings the document up to
 * date, prepares the template's replacement texts, then copies columns and after them rows; the
 * row loop relies on the column entries already made. The correction type comes from the document,
 * while the colour type, the display order and the switches come from the view. ValueOf combines
 * the two for one place of the matrix, and the period label serves both the default file name and
 * the term text in the sheet.
 */
#include "RoomSubjectSumInput.h"

#include "CellMaster.h"
#include "CellSum.h"
#include "DocDateRange.h"
#include "DocUserSettings.h"
#include "MatrixSumRoomSubject2.h"
#include "MonthSumInput.h"
#include "ReportFiles.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "YearSchedule.h"

#include <algorithm>

namespace {

std::string WeekLabel(CTavorinDoc& doc)
{
    YearSchedule& plan = *doc.GetYearSchedule();
    const YearSchedule::DayInfo* day = plan.GetDayInfo(doc.GetSumStartDate().GetMonday().GetTime());
    if (day == nullptr)
        return {};
    const std::string weekNo = day->GetWeekNoText("--");
    // With a week count of 1 there are no letters to tell weeks apart, so the label ends after the
    // week number.
    if (plan.GetWeekABNum() == 1)
        return FormatStr("週連携(第%s週)", weekNo.c_str());
    return FormatStr("週連携(第%s週 %s週)", weekNo.c_str(), day->GetFldText(YearSchedule::FLD_WEEK_AB).c_str());
}

// Compares with IsEqual and not by address, so an equal cell held elsewhere also matches. Null
// entries are skipped, and an empty choice matches nothing.
bool IsChosen(const CellBase2& subject, const CellVector& chosen)
{
    return std::any_of(chosen.begin(), chosen.end(),
                       [&subject](const CellPtr& cell) { return cell && subject.IsEqual(*cell); });
}

// The place as the correction type shows it, and its emphasis by the grid's colour type.
RoomSubjectSumValue ValueOf(MatrixSumRoomSubject2& sums, const CPoint& pos, const CellSumRoomSubject2& cell,
                            int offsetType, int colorType)
{
    RoomSubjectSumValue value;
    // Type 0 takes the stored counts, type 1 the corrected ones, and other types only the
    // difference. With a stored count of 10 and a corrected one of 12 the results are 10, 12 and
    // 2.
    if (offsetType == 0) {
        value.actual = cell.m_currNum;
        value.planned = cell.m_planNum;
    } else {
        const CorrectionValues corrected = sums.CorrectedCountsAt(pos);
        value.actual = corrected.curr;
        value.planned = corrected.plan;
        if (offsetType != 1) {
            value.actual -= cell.m_currNum;
            value.planned -= cell.m_planNum;
        }
    }
    // Only the rank's sign matters. Both types with corrections use m_offsetRank, even where the
    // value shown is just the difference.
    if (colorType == 1) {
        const int rank = offsetType == 0 ? cell.m_currRank : cell.m_offsetRank;
        value.emphasis = rank > 0 ? 1 : rank < 0 ? -1 : 0;
    } else if (colorType == 2) {
        // Compares the values as just computed, so with corrections only it weighs the corrections
        // and not the full counts. Actual 3 against planned 5 gives 1, equal values give 0.
        value.emphasis = value.actual < value.planned ? 1 : value.actual > value.planned ? -1 : 0;
    }
    return value;
}

const char* ColorTypeText(int colorType)
{
    return colorType == 0 ? "強調表示:無し" : colorType == 1 ? "強調表示:学年毎比較" : "強調表示:計画と比較";
}

const char* OffsetTypeText(int offsetType)
{
    return offsetType == 0 ? "補正値無し" : offsetType == 1 ? "補正値込み" : "補正値のみ";
}

} // namespace

std::string RoomSubjectSumPeriodLabel(CTavorinDoc& doc)
{
    using namespace DocDateRules;
    switch (doc.GetSumPeriodType()) {
    case SUM_STORED: return "任意期間";
    case SUM_TERM1: return "1学期";
    case SUM_TERM2: return "2学期";
    case SUM_TERM3: return "3学期";
    case SUM_TERM1_2: return "1-2学期";
    case SUM_TERM2_3: return "2-3学期";
    case SUM_YEAR: return "全期間";
    case SUM_WEEK: return WeekLabel(doc);
    // The month is read from the start date alone; the end date has no influence on the label.
    case SUM_MONTH: return FormatStr("月連携(%d月)", doc.GetSumStartDate().GetMonth());
    default: return {};
    }
}

// Period, dates, colour type, correction type and both switches go into the name, so that exports
// with different settings can lie side by side. The chosen subjects do not show in it.
std::string RoomSubjectSumFileName(CTavorinDoc& doc, const RoomSubjectSumView& view)
{
    const int offsetType = doc.GetDrawSumOffsetType();
    return "クラス教科集計表_" + RoomSubjectSumPeriodLabel(doc) + "_" + ReportDateStamp(doc.GetSumStartDate()) + "～" +
           ReportDateStamp(doc.GetSumEndDate()) + "_" +
           (view.colorType == 0   ? "_強調表示無"
            : view.colorType == 1 ? "_学年毎比較"
                                  : "_計画と比較") +
           (offsetType == 0 ? "_補正値無" : offsetType == 1 ? "_補正値込" : "_補正値のみ") +
           (view.sumWithTT ? "_TT合算ON" : "_TT合算OFF") + (view.showAll ? "_全クラス表示ON" : "_全クラス表示OFF") +
           ".xlsx";
}

RoomSubjectSumInput GatherRoomSubjectSum(CTavorinDoc& doc, const RoomSubjectSumView& view, const std::string& path,
                                         const std::string& templatePath)
{
    MatrixSumRoomSubject2& sums = *doc.GetSummary<MatrixSumRoomSubject2>();
    // Must come before the cells are read, or the copy could hold counts older than the timetable.
    doc.BringUpToDate();
    YearSchedule& plan = *doc.GetYearSchedule();
    const int offsetType = doc.GetDrawSumOffsetType();

    RoomSubjectSumInput in;
    in.path = path;
    in.templatePath = templatePath;
    const std::string nendo = plan.GetWarekiNendoText();
    const std::string gengo = plan.GetGengoText();
    const std::string term = RoomSubjectSumPeriodLabel(doc) + " " + doc.GetSumStartDate().Format("%d/%02d/%02d") +
                             "～" + doc.GetSumEndDate().Format("%d/%02d/%02d");
    // The era name 平成 is itself a key, so a template that spells it out receives the plan's era as
    // well.
    in.replacements = {{"$SCHOOL_NAME", ReadSchoolName()},
                       {"$NENDO", nendo},
                       {"$WAREKI_NENDO", nendo},
                       {"平成", gengo},
                       {"$GENGO", gengo},
                       {"$OFFSET_TYPE", OffsetTypeText(offsetType)},
                       {"$TT_MODE", view.sumWithTT ? "TT合算：ON" : "TT合算：OFF"},
                       {"$ALL_ROOM_MODE", view.showAll ? "全クラス表示：ON" : "全クラス表示：OFF"},
                       {"$EMPHASIS_TYPE", ColorTypeText(view.colorType)},
                       {"$TERM", term}};
    const SumEmphasisFlags flags = ReadSumEmphasisFlags();
    in.emphasisHigh = flags.high;
    in.emphasisLow = flags.low;

    for (const int c : view.columns) {
        RoomSubjectSumColumn column;
        const CellPtr header = sums.GetColHeaderCell(CPoint(c, 0));
        if (const auto* subject = dynamic_cast<const CellSubject2*>(header.get())) {
            column.isSubject = true;
            column.name = subject->GetName();
            column.standard = subject->IsStdSubject();
            column.chosen = IsChosen(*subject, view.chosenSubjects);
        }
        // Also done for a header that is no subject: in.columns[j] has to stay the partner of
        // view.columns[j], which the row loop indexes in parallel.
        in.columns.push_back(std::move(column));
    }
    for (const int r : view.rows) {
        RoomSubjectSumRow row;
        const CellPtr header = sums.GetRowHeaderCell(CPoint(0, r));
        if (const auto* room = dynamic_cast<const CellRoom2*>(header.get())) {
            row.isRoom = true;
            row.name = room->GetName();
            row.grade = room->GetYearTypeIndex();
            // Runs for class rows only. They get one entry per displayed column, while other rows
            // keep an empty list.
            for (size_t j = 0; j < view.columns.size(); ++j) {
                const int c = view.columns[j];
                const auto* cell = in.columns[j].isSubject
                                       ? dynamic_cast<const CellSumRoomSubject2*>(sums.GetCell(CPoint(c, r)))
                                       : nullptr;
                // A missing sum cell becomes none and not a pair of zeros, so the two remain
                // distinguishable.
                row.values.push_back(cell ? std::optional(ValueOf(sums, CPoint(c, r), *cell, offsetType, view.colorType))
                                          : std::nullopt);
            }
        }
        in.rows.push_back(std::move(row));
    }
    return in;
}
