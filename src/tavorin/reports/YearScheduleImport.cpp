/*
 * Reads a workbook's yearly plan into a detached YearSchedule and passes a range of its days to
 * the document's plan. The requested dates become day indexes of the document's plan, the
 * workbook's texts are read and folded, and RebuildMatrix turns them into days. Only when one of
 * those days lies in the range does the edit get called, so each refusal before that leaves the
 * document as it was.
 */
#include "YearScheduleImport.h"

#include "DocEdit.h"
#include "DocShell.h"
#include "ExcelAccess.h"
#include "ImportedTextFolding.h"
#include "IniFile.h"
#include "TavorinDoc.h"
#include "ThrowException.h"
#include "YearSchedule.h"

#include <utility>

namespace {

const char* const kNoDays = "指定した日付範囲にデータがありませんでした。";

// Picks the title range and the day range as a pair. The sheet "マスタ" decides first; otherwise the
// installation settings are asked, and without settings the defaults apply.
std::pair<std::string, std::string> RangesOf(ExcelAccess& excel)
{
    if (excel.SelectSheet("マスタ"))
        return {YearScheduleImportRanges::kOwnTitles, YearScheduleImportRanges::kOwnDays};
    const IniFile* settings = DocInstallSettings();
    if (!settings)
        return {YearScheduleImportRanges::kDefaultTitles, YearScheduleImportRanges::kDefaultDays};
    return {settings->GetString("ExcelSetting", YearScheduleImportRanges::kTitlesKey,
                                YearScheduleImportRanges::kDefaultTitles),
            settings->GetString("ExcelSetting", YearScheduleImportRanges::kDaysKey,
                                YearScheduleImportRanges::kDefaultDays)};
}

bool HoldsDayBetween(const YearSchedule& plan, Date::TimeValue first, Date::TimeValue last)
{
    // Both ends count: a day equal to first or last is a hit.
    for (const YearSchedule::DayInfo& day : plan.GetDayList()) {
        const Date::TimeValue time = day.GetDate().GetTime();
        if (time >= first && time <= last)
            return true;
    }
    return false;
}

} // namespace

bool ImportXlsYearSchedule(DocEdit& edit, const std::string& path, Date start, Date end, int periodType,
                           ImportedTextFolding& folding)
{
    CTavorinDoc& doc = edit.GetDoc();
    // Put in order first, because the clamping below moves start only forward and end only back.
    if (end.GetTime() < start.GetTime())
        std::swap(start, end);
    const std::shared_ptr<YearSchedule>& plan = doc.GetYearSchedule();
    if (!plan || plan->GetDayCount() == 0)
        THROW_ERROR(ERRTYPE_MESSAGE, "年間スケジュールがありません");
    if (start.GetTime() < plan->GetStartDate().GetTime())
        start = plan->GetStartDate();
    if (end.GetTime() > plan->GetEndDate().GetTime())
        end = plan->GetEndDate();
    // Replaces both dates, so the swap and the clamping above matter only for period type 0.
    if (periodType != 0) {
        const DateRange range = doc.GetTeacherScheduleDateRange();
        start = range.start;
        end = range.end;
    }

    ExcelAccess excel;
    if (!excel.Open(path))
        THROW_ERROR(ERRTYPE_FILE_NOT_OPEN, path.c_str());
    // A negative index means the plan has no such day; the check must precede the use of both as
    // list positions below.
    const int firstDay = plan->GetDayIdx(start.GetTime());
    const int lastDay = plan->GetDayIdx(end.GetTime());
    if (firstDay < 0 || lastDay < 0)
        THROW_ERROR(ERRTYPE_MESSAGE, kNoDays);

    // Its own date list and no calls on the document: building it leaves the year's dates, the
    // date pickers' range and the teacher-schedule range as they are.
    auto dates = std::make_shared<YearSchedule::DateList>();
    YearSchedule imported(doc.GetHourTypeList(), doc.GetYearTypeListPtr(), dates);
    imported.SetDetached(true);
    // The table is read under the same year, period count and number of week kinds as the plan
    // that receives it.
    imported.SetYearNum(plan->GetYearNum());
    imported.SetHourNum(plan->GetHourNum());
    imported.SetWeekABNum(plan->GetWeekABNum());

    const auto [titleRange, dayRange] = RangesOf(excel);
    TextGrid titles = excel.ReadValues(titleRange);
    if (titles.empty())
        THROW_ERROR(ERRTYPE_MESSAGE, "列名の定義が取得出来ませんでした");
    TextGrid days = excel.ReadValues(dayRange);
    // Both grids are in memory by now, so the workbook is not needed for the rest.
    excel.Close();
    folding.Fold(titles, titleRange);
    folding.Fold(days, dayRange);

    YearSchedule::MatrixHolder holder = std::make_shared<MatrixYearSchedule>();
    imported.RebuildMatrix(holder, days, titles.front(), plan->GetFldNameListPtr()->GetCells());
    // Without a day read, the range's lessons would only be derived again from the timetables.
    if (!HoldsDayBetween(imported, plan->GetDayList()[static_cast<size_t>(firstDay)].GetDate().GetTime(),
                         plan->GetDayList()[static_cast<size_t>(lastDay)].GetDate().GetTime()))
        THROW_ERROR(ERRTYPE_MESSAGE, kNoDays);

    // The end index is one past the last day: days 10 to 12 are passed as 10 and 13.
    const bool changed = edit.ImportYearScheduleDays(imported, firstDay, lastDay + 1);
    if (changed) {
        doc.SetModifiedFlag();
        doc.NotifyDocumentReset();
    }
    return changed;
}
