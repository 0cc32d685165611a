/*
 * Works out which lesson each teacher has in a given day and period of the year, from the year
 * plan and the timetable of that day's week pattern, and writes it into a grid with one row per
 * teacher. SetImportedHours fills one slot in three passes over the same cells, a later pass being
 * able to replace what an earlier one wrote. The passes share a record of the subjects already
 * placed per class, which is how double bookings are noticed. Answers the user wants remembered
 * live outside the call, so they carry over from slot to slot. The menu commands at the end only
 * gather a choice and hand the workbook work to the shell's dialogs.
 */
#include "DocImportExport.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocShell.h"
#include "TavorinDoc.h"
#include "TextCodec.h"
#include "TextUtils.h"
#include "YearSchedule.h"

#include <algorithm>
#include <filesystem>
#include <array>
#include <map>
#include <set>

namespace {

using PlacedSubjects = std::map<std::string, std::set<std::string>>;

// Subjects that count as the same are compared through one representative, so two of them in one
// class are no clash. Null when the lesson has no subject.
const CellSubject2* SameSubjectOf(const CellClass2& lesson)
{
    const CellSubject2* subject = lesson.GetSubject();
    return subject ? subject->GetSameSubjectOrSelf() : nullptr;
}

// A lesson for a joint class is entered under each member room, so that a later lesson for just
// one of the members still meets it. Lessons without a class or subject leave no entry.
void RecordPlacedSubjects(const CellClass2& lesson, PlacedSubjects& placed)
{
    const CellSubject2* subject = SameSubjectOf(lesson);
    if (!lesson.GetRoom() || !subject)
        return;
    for (const CellRoom2* room : lesson.GetRoom()->GetMemberRooms())
        placed[room->GetName()].insert(subject->GetName());
}

// Returns the clashing lessons as "[X],[Y]", or an empty text when there is nothing to ask about.
// A clash needs a member room that already has subjects recorded, none of them this lesson's.
std::string MakeDoubleRegistrationText(const CellClass2& lesson, const PlacedSubjects& placed, const CellGrid& grid,
                                       int slot)
{
    if (!lesson.GetRoom())
        return std::string();
    const CellSubject2* subject = SameSubjectOf(lesson);
    const std::string subjectName = subject ? subject->GetName() : std::string();
    for (const CellRoom2* room : lesson.GetRoom()->GetMemberRooms()) {
        const auto found = placed.find(room->GetName());
        // A subject already recorded for the room is let through, so two teachers taking the same
        // class for the same subject raise no question.
        if (found == placed.end() || found->second.empty() || found->second.count(subjectName))
            continue;
        std::string text;
        // The record holds only subject names, so the lessons to show are looked up in the grid:
        // those in this slot whose class overlaps the lesson's whole class, not just the member
        // that clashed.
        for (const CellRow& row : grid) {
            if (static_cast<size_t>(slot) >= row.size())
                continue;
            const auto* other = dynamic_cast<const CellClass2*>(row[static_cast<size_t>(slot)].get());
            if (!other || !other->GetRoom() || !IsRoomOverlap(other->GetRoom(), lesson.GetRoom()))
                continue;
            if (!text.empty())
                text += ",";
            text += "[" + other->GetName() + "]";
        }
        return text;
    }
    return std::string();
}

// Empty for a null cell, for one that is not a lesson and for a lesson without a subject; callers
// measure the result, so all of these count as length 0.
std::string SubjectName(const CellBase2* cell)
{
    const auto* lesson = dynamic_cast<const CellClass2*>(cell);
    return lesson && lesson->GetSubject() ? lesson->GetSubject()->GetName() : std::string();
}

// `remembered` is -1 while the user is still to be asked; 1 then means yes and any other value no,
// without a dialog. It changes only when the user asks for the answer to be kept.
bool Decide(int& remembered, const std::string& title, const std::string& message)
{
    if (remembered != -1)
        return remembered == 1;
    const ImportConfirmAnswer answer = DocDialog(&DocDialogs::confirmImport, title, message);
    if (answer.remember)
        remembered = answer.yes ? 1 : 0;
    return answer.yes;
}

CellBase2* HourTypeOfGrade(const YearSchedule::DayInfo& day, int grade, int period)
{
    // Must come before the cast, which would turn -1 into a huge unsigned index.
    if (grade < 0)
        return nullptr;
    return day.GetHourType(static_cast<unsigned>(grade), static_cast<unsigned>(period), true);
}

} // namespace

size_t Cp932Length(const std::string& utf8)
{
    return TextCodec::Utf8ToCp932(utf8).text.size();
}

// Writes only into column `slot` of the grid and returns without a word if the day, the slot or
// the week pattern is out of range. A cell no pass has a lesson for keeps what it held.
void DocImportExport::SetImportedHours(int dayIndex, int period, CellGrid& grid, int slot, int& doubleAnswer,
                                       int& overwriteAnswer)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan || dayIndex < 0 || static_cast<unsigned>(dayIndex) >= plan->GetDayCount() || slot < 0)
        return;
    const YearSchedule::DayInfo& day = plan->GetDayList()[static_cast<size_t>(dayIndex)];
    // With a single week pattern the day's own index is ignored and timetable 0 is used. With two,
    // index 1 takes the second timetable, and an index of -1 or 2 leaves the day unfilled.
    const int weekKinds = plan->GetWeekABNum();
    const int pattern = weekKinds == 1 ? 0 : day.GetWeekABIdx();
    if (pattern < 0 || pattern >= weekKinds)
        return;
    const TeacherSchedule* timetable = m_doc.GetTeacherSchedule(pattern).get();
    if (!timetable)
        return;
    const CellVector& teachers = m_doc.GetTeacherList()->GetCells();
    const int gradeCount = static_cast<int>(m_doc.GetYearTypeListPtr()->GetCount());
    // Null when the grid has no such row or the row is too short. The pointer goes straight into
    // the grid, so the grid must not be resized while one is in use.
    auto slotOf = [&](size_t row) -> CellPtr* {
        if (row >= grid.size() || static_cast<size_t>(slot) >= grid[row].size())
            return nullptr;
        return &grid[row][static_cast<size_t>(slot)];
    };

    // The date serves only the dialog titles, so a day whose date cannot be had is still filled.
    Date date;
    try {
        date = day.GetDate();
    } catch (...) {
    }
    // Periods count from 0 in the code and from 1 for the user: period 0 reads "1時間目".
    const std::string when = date.Format("%d/%02d/%02d") + WeekdayKanji(date.GetTime(), "(", ")") + " 第" +
                             day.GetWeekNoText("--") + "週 の" + IntToStr(period + 1) + "時間目";
    auto doubleTitle = [&](const std::string& room, bool bracket) {
        return when + (bracket ? "の[" + room + "]のコマ" : "の" + room + "のコマ");
    };
    auto doubleMessage = [](const std::string& room, const std::string& existing, const std::string& name) {
        return "この時間の[" + room + "]の授業は[" + existing + "]として既に登録されています。\r\n[" + name +
               "]を重複登録を許可しますか？\r\n(許可した場合取り込み後、どちらを削除してください)\r\n";
    };
    auto overwriteTitle = [&](const std::string& teacher) { return when + " [" + teacher + "先生]"; };
    auto overwriteMessage = [](const std::string& existing, const std::string& name) {
        return "すでに[" + existing + "]が書き込まれているところに\r\n[" + name + "]を書き込もうとしていますが、よいですか？";
    };

    // Starts empty on each call, so clashes are looked for within one day and period only.
    PlacedSubjects placed;
    std::set<std::string> accepted;

    // Pass 1: lessons of subjects that are not standard subjects, by teacher; never asked.
    for (size_t t = 0; t < teachers.size(); ++t) {
        const auto* teacher = dynamic_cast<const CellTeacher2*>(teachers[t].get());
        CellPtr* place = slotOf(t);
        if (!teacher || !place)
            continue;
        // The grade of the teacher's home room comes first, and the teacher's own only when there
        // is no home room or its grade is outside the list. With three grades, a home room index
        // of 2 is used, while 3 falls back to the teacher's own.
        int grade = -1;
        const CellPtr home = teacher->GetHomeRoom();
        if (const auto* room = dynamic_cast<const CellRoom2*>(home.get()); room && room->GetYearTypeIndex() >= 0 &&
                                                                           room->GetYearTypeIndex() < gradeCount)
            grade = room->GetYearTypeIndex();
        else
            grade = teacher->GetYearTypeIndex();
        CellBase2* hourType = HourTypeOfGrade(day, grade, period);
        if (!hourType || !m_doc.GetHourTypeList()->GetSharedCell(hourType))
            continue;
        const CellPtr lessonCell = timetable->GetCell(teacher, hourType->GetName());
        const auto* lesson = dynamic_cast<const CellClass2*>(lessonCell.get());
        // Standard subjects are left to the later passes.
        if (!lesson || !lesson->GetSubject() || lesson->GetSubject()->IsStdSubject())
            continue;
        // Recorded although this pass asks nothing, so that the later passes can see the clash.
        RecordPlacedSubjects(*lesson, placed);
        accepted.insert(teacher->GetName());
        *place = lessonCell;
    }

    // Pass 2: class by class, each class (or each member with an hour type of its own) as a unit.
    for (const CellPtr& roomCell : m_doc.GetRoomList()->GetCells()) {
        const auto* room = dynamic_cast<const CellRoom2*>(roomCell.get());
        if (!room)
            continue;
        std::vector<std::pair<const CellRoom2*, CellBase2*>> units;
        std::vector<const CellRoom2*> members;
        for (const CellPtr& m : room->GetMemberCells())
            if (const auto* member = dynamic_cast<const CellRoom2*>(m.get()))
                members.push_back(member);
        // A class without members is its own unit. For a joint class the hour types of the members
        // decide: types A and A make one unit of the whole class, A and B make a unit of each
        // member with its own type.
        if (members.empty()) {
            units.emplace_back(room, HourTypeOfGrade(day, room->GetYearTypeIndex(), period));
        } else {
            std::vector<CellBase2*> types;
            for (const CellRoom2* member : members)
                types.push_back(HourTypeOfGrade(day, member->GetYearTypeIndex(), period));
            bool allSame = true;
            for (CellBase2* type : types)
                allSame = allSame && type == types.front();
            if (allSame)
                units.emplace_back(room, types.front());
            else
                for (size_t i = 0; i < members.size(); ++i)
                    units.emplace_back(members[i], types[i]);
        }
        for (const auto& [unit, hourType] : units) {
            if (!hourType)
                continue;
            // Several teachers may have the same class at this hour, so the search resumes after
            // each hit until no row is found.
            for (int row = 0;;) {
                const auto [r, lessonCell] = timetable->FindTeacherCell(unit, hourType->GetName(), row);
                // The row found in the timetable is also used as the index into the grid and the
                // teacher list, so all three have to keep the teachers in the same order.
                if (r < 0 || static_cast<size_t>(r) >= grid.size() || static_cast<size_t>(r) >= teachers.size())
                    break;
                // Moved on before any `continue` below; otherwise a skipped lesson would be found
                // again without end.
                row = r + 1;
                const auto* lesson = dynamic_cast<const CellClass2*>(lessonCell.get());
                CellPtr* place = slotOf(static_cast<size_t>(r));
                if (!lesson || !place)
                    continue;
                // Has to run before the lesson is written, because the text is read from what the
                // grid holds now.
                const std::string existingText = MakeDoubleRegistrationText(*lesson, placed, grid, slot);
                // The dialog comes up only when there is a clash. A no skips this teacher's
                // lesson, and the search goes on with the next row.
                if (!existingText.empty() &&
                    !Decide(doubleAnswer, doubleTitle(unit->GetName(), false),
                            doubleMessage(unit->GetName(), existingText, lesson->GetName())))
                    continue;
                // A reference to the grid cell itself, not a copy: after the write below it would
                // name the new lesson.
                const CellPtr& existing = *place;
                if (existing && existing->GetName() != lesson->GetName() && !accepted.count(lesson->GetName())) {
                    // Here a subject of at most two bytes gives way to a different lesson already
                    // there: "数" is 2 bytes and is dropped, "数学" is 4 and goes on.
                    if (Cp932Length(SubjectName(lesson)) <= 2)
                        continue;
                    // The other way round, an existing lesson with such a short subject, or with
                    // none, is replaced without asking.
                    if (Cp932Length(SubjectName(existing.get())) > 2) {
                        if (!Decide(overwriteAnswer, overwriteTitle(teachers[static_cast<size_t>(r)]->GetName()),
                                    overwriteMessage(existing->GetName(), lesson->GetName())))
                            continue;
                        accepted.insert(existing->GetName());
                    }
                }
                // Recorded only after every question has been passed, so a refused lesson leaves
                // no trace that later ones could clash with.
                RecordPlacedSubjects(*lesson, placed);
                *place = lessonCell;
                if (Cp932Length(SubjectName(lesson)) > 2)
                    accepted.insert(teachers[static_cast<size_t>(r)]->GetName());
            }
        }
    }

    // Pass 3: by each teacher's own grade.
    for (size_t t = 0; t < teachers.size(); ++t) {
        const auto* teacher = dynamic_cast<const CellTeacher2*>(teachers[t].get());
        CellPtr* place = slotOf(t);
        if (!teacher || !place)
            continue;
        // Unlike the first pass, this one goes by the teacher's own grade and pays no heed to the
        // home room.
        CellBase2* hourType = HourTypeOfGrade(day, teacher->GetYearTypeIndex(), period);
        if (!hourType)
            continue;
        const CellPtr lessonCell = timetable->GetCell(teacher, hourType->GetName());
        const auto* lesson = dynamic_cast<const CellClass2*>(lessonCell.get());
        if (!lesson)
            continue;
        const std::string existingText = MakeDoubleRegistrationText(*lesson, placed, grid, slot);
        // The class is tested first because the title and the message below read its name.
        if (lesson->GetRoom() && !existingText.empty() &&
            !Decide(doubleAnswer, doubleTitle(lesson->GetRoom()->GetName(), true),
                    doubleMessage(lesson->GetRoom()->GetName(), existingText, lesson->GetName())))
            continue;
        const CellPtr& existing = *place;
        // A lesson of the same name, typically the one an earlier pass put here, is written again
        // without a question.
        if (existing && existing->GetName() != lesson->GetName()) {
            if (Cp932Length(SubjectName(lesson)) <= 2)
                continue;
            // Same measure as in the second pass: only a subject longer than two bytes is worth
            // asking about before it is replaced.
            if (Cp932Length(SubjectName(existing.get())) > 2 &&
                !Decide(overwriteAnswer, overwriteTitle(teacher->GetName()),
                        overwriteMessage(existing->GetName(), lesson->GetName())))
                continue;
        }
        RecordPlacedSubjects(*lesson, placed);
        *place = lessonCell;
    }
}

// Without a year plan the grid is left untouched. Otherwise it is cleared as a whole, so days
// outside the range end up empty rather than keeping earlier lessons.
void DocImportExport::SetImportedHoursForDays(CellGrid& grid, int firstDay, int endDay)
{
    YearSchedule* plan = m_doc.GetYearSchedule().get();
    if (!plan)
        return;
    const int periods = static_cast<int>(plan->GetHourNum());
    const int days = static_cast<int>(plan->GetDayCount());
    const size_t teachers = m_doc.GetTeacherList()->GetCount();
    grid.assign(teachers, CellRow(static_cast<size_t>(days * periods)));
    // Held by reference in the document: an answer to be remembered in one slot settles the slots
    // after it, and later calls too while the document keeps it.
    std::array<int, 3>& answers = m_doc.GetRememberedAnswers();
    // Slots run day by day: with 6 periods, day 2 and period 3 give slot 2 * 6 + 3 = 15. A
    // negative first day starts at 0, and an end past the year stops at its last day.
    for (int d = std::max(0, firstDay); d < std::min(endDay, days); ++d)
        for (int p = 0; p < periods; ++p)
            SetImportedHours(d, p, grid, d * periods + p, answers[0], answers[1]);
}

// Each step can end the command quietly: no choice made, a path that is no regular file, or no
// import function set in the shell's dialogs.
void CTavorinDoc::OnImportXls()
{
    for (const char* notice : kImportNotices)
        DocMessageBox(notice);
    const std::optional<WorkbookImportChoice> choice = DocDialog(&DocDialogs::chooseImport, *this);
    if (!choice)
        return;
    // Passing an error code makes a path that cannot be examined count as no file instead of
    // throwing, which matters because this check stands outside the try block.
    std::error_code error;
    if (choice->path.empty() || !std::filesystem::is_regular_file(std::filesystem::u8path(choice->path), error))
        return;
    const auto run = GetDocShell().Dialogs().runImport;
    if (!run)
        return;
    // A failed import is reported with the exception's own text, so whatever the import throws
    // should carry a message fit for the user.
    try {
        run(*this, *choice);
    } catch (const std::exception& e) {
        DocMessageBox(e.what());
    }
}

void CTavorinDoc::OnExportXls()
{
    DocDialog(&DocDialogs::exportWorkbooks, *this);
}
