/*
 * Turns one week of the document's lessons into plain data for a workbook per class. The week is
 * settled first, then the headings and texts the classes share. One pass over slots and teachers
 * files the lessons by class, and a second over the class list makes labels of them. The first
 * must finish before the second starts, because a class's lessons may stand in any teacher's row.
 */
#include "ClassTimetableInput.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CombinedSubjectLabel.h"
#include "DocUserSettings.h"
#include "ReportFiles.h"
#include "ReportWeek.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <chrono>

ClassTimetableInput GatherClassTimetables(const ReportSources& sources, const ReportRequest& request,
                                          const Date& date)
{
    CTavorinDoc& doc = sources.Doc();
    ClassTimetableInput in;
    const std::optional<ReportWeek> week = BeginWeekInput(doc, request, date, in);
    // Without a week the result goes back as BeginWeekInput left it, with no class added.
    if (!week)
        return in;
    in.templatePath = request.templatePath;
    Date day = week->monday;
    for (int d = 0; d < 7; ++d) {
        in.dayHeadings.push_back(DayHeading(day, "\r\n"));
        day.AddTimeSpan(std::chrono::hours(24));
    }
    for (int p = 1; p <= week->periods; ++p)
        in.periodHeadings.push_back("\r\n" + GetFullWidthDigit(p) + "\r\n");

    const WeekTexts texts = GatherWeekTexts(doc, *week);
    const std::string stem =
        "クラス時間割_" + texts.nendoFull + "_第" + texts.weekNo + "週_" + ReportDateStamp(week->monday);
    in.folder = JoinReportPath(request.folder, stem);
    const std::string schoolName = ReadSchoolName();

    HeaderCellListBase& subjects = *doc.GetHeaderCellList(CellKind::Subject);
    const CellVector& rooms = doc.GetRoomList()->GetCells();
    const int teachers = static_cast<int>(doc.GetTeacherList()->GetCount());
    const int slots = week->Slots();
    // Each lesson lands in its class and every member of a combined class.
    std::map<const CellRoom2*, std::vector<ClassCellLessons>> cells;
    for (int s = 0; s < slots; ++s) {
        for (int t = 0; t < teachers; ++t) {
            const CellClass2* lesson = WeekLesson(doc, *week, s, t);
            const CellRoom2* room = lesson != nullptr ? lesson->GetRoom() : nullptr;
            if (room == nullptr)
                continue;
            // A lesson of a class combined from A and B is added to both. A plain class finds its
            // lessons below only if its member list holds the class itself.
            for (const CellRoom2* member : room->GetMemberRooms()) {
                std::vector<ClassCellLessons>& slotsOfRoom = cells[member];
                // The first lesson of a class makes room for the whole week, so index s is valid;
                // later calls change nothing.
                slotsOfRoom.resize(static_cast<size_t>(slots));
                slotsOfRoom[static_cast<size_t>(s)].Add(*lesson, subjects);
            }
        }
    }

    for (const CellPtr& cell : rooms) {
        const auto* room = dynamic_cast<const CellRoom2*>(cell.get());
        // A combined class gets no workbook, as its lessons were already filed under its members.
        if (room == nullptr || room->GetMemberRooms().size() > 1)
            continue;
        room->UpdateName();
        const std::string name = room->GetName();
        ClassTimetableClass out;
        out.stepText = FormatStr("クラス時間割出力(%d月/%d日 %s)", date.GetMonth(), date.GetDay(), name.c_str());
        out.fileName = stem + "_" + SafeFileNamePart(name) + TemplateExtension(request.templatePath);
        out.replacements = WeekSpanReplacements(*week);
        const std::vector<std::pair<std::string, std::string>> rest = {
            // The block writes it as text, so a class "101" stays one.
            {"$ROOM", name},
            {"$YEAR_TYPE", GradeName(doc, room->GetYearTypeIndex())},
            {"$SCHOOL_NAME", schoolName}};
        out.replacements.insert(out.replacements.end(), rest.begin(), rest.end());
        const std::vector<std::pair<std::string, std::string>> weekTexts = WeekTextReplacements(texts);
        out.replacements.insert(out.replacements.end(), weekTexts.begin(), weekTexts.end());
        // Sized before the lookup, so a class without lessons still has one empty label per slot.
        out.labels.resize(static_cast<size_t>(slots));
        if (const auto found = cells.find(room); found != cells.end())
            for (int s = 0; s < slots; ++s)
                out.labels[static_cast<size_t>(s)] =
                    MakeCombinedSubjectLabel(found->second[static_cast<size_t>(s)], subjects);
        in.classes.push_back(std::move(out));
    }
    return in;
}
