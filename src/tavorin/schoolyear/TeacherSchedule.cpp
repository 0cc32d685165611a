/*
 * Turns a text table, two rows per teacher, into a grid of lessons, binds that grid to a timetable
 * matrix and answers queries from it. InitEmpty and LoadTextGrid share one path: BuildGrid maps
 * the columns, lets a TeacherRow parse each pair and make its lessons, and only then does Bind
 * replace what the pattern was showing. Queries read the matrix through LessonAt, where the column
 * is a position in the hour-type list and the row a position in the teacher list. Once bound, the
 * pattern also listens to those two lists and writes the lessons of named hours when a home class,
 * a teacher or an hour type changes.
 */
#include "TeacherSchedule.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "TextUtils.h"

#include <algorithm>

namespace {

std::string NameOf(const CellPtr& cell)
{
    return cell ? cell->GetName() : std::string();
}

// The fallback is a static string because callers keep the returned reference; a temporary would
// be gone by then.
const std::string& TextAt(const std::vector<std::string>& texts, size_t index)
{
    static const std::string empty;
    return index < texts.size() ? texts[index] : empty;
}

// Hour types without a weekday are the named hours (events, homeroom time), as opposed to the
// weekday-and-period slots.
bool IsNamedHourType(const CellBase2* cell)
{
    // The cast yields null both for a null cell and for a cell of another kind, so callers may
    // pass either and get false.
    const auto* hourType = dynamic_cast<const CellHourType*>(cell);
    return hourType && hourType->GetWeekday() == 0;
}

// Callers cast to CellClass2 with static_cast on the strength of this test, so it must come before
// each such cast.
bool IsLesson(const CellPtr& cell)
{
    return cell && cell->GetCellType() == CellKind::Lesson;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// TeacherRow

bool TeacherSchedule::TeacherRow::Parse(const CellPtr& teacher, const TextRow& classRow, const TextRow& subjectRow,
                                        const std::vector<int>& columnMap)
{
    if (!teacher || teacher->GetCellType() != CellKind::Teacher)
        return false;
    m_teacher = CellWeakRef(teacher);
    // All three must have the same width, and at least one entry, because entry 0 is read below
    // without a further check and the loop indexes both rows by the map's size.
    if (classRow.empty() || subjectRow.size() != columnMap.size() || classRow.size() != columnMap.size())
        return false;
    const size_t hourTypes = m_owner ? m_owner->GetHourTypeCount() : 0;
    m_classNames.assign(hourTypes + 1, std::string());
    m_subjectNames.assign(hourTypes + 1, std::string());
    m_classNames[0] = classRow[0];
    m_subjectNames[0] = subjectRow[0];
    // Column c goes to entry h + 1, since entry 0 is taken by the names of the teacher and the
    // home class. With three hour types and a map of {-1, 2, 0}, column 1 lands in entry 3, column
    // 2 in entry 1, and entry 2 stays empty. If two columns map to the same hour type, the later
    // one wins.
    for (size_t c = 1; c < columnMap.size(); ++c) {
        const int h = columnMap[c];
        // A column whose heading matched no hour type is dropped here without failing the row.
        if (h < 0 || static_cast<size_t>(h) >= hourTypes)
            continue;
        m_classNames[static_cast<size_t>(h) + 1] = classRow[c];
        m_subjectNames[static_cast<size_t>(h) + 1] = subjectRow[c];
    }
    // MakeClassCells does nothing while lessons exist, so a row that is parsed again must drop the
    // old ones first.
    m_lessons.clear();
    MakeClassCells();
    return true;
}

// Makes one lesson per hour type, even where both texts are empty, so that position k in the
// lessons is always hour type k. Names are resolved through the owner's lists; without an owner no
// lessons are made.
void TeacherSchedule::TeacherRow::MakeClassCells()
{
    if (!m_lessons.empty() || !m_owner)
        return;
    const CellPtr teacher = m_teacher.Lock();
    const unsigned hourTypes = m_owner->GetHourTypeCount();
    const HeaderCellListPtr& rooms = m_owner->GetRoomList();
    const HeaderCellListPtr& subjects = m_owner->GetSubjectList();
    for (unsigned k = 0; k < hourTypes; ++k) {
        // Only the subject text is trimmed, so a subject of blanks counts as none, while the class
        // text is looked up exactly as it stands.
        const std::string subjectText = TrimBlanks(TextAt(m_subjectNames, k + 1));
        const std::string& classText = TextAt(m_classNames, k + 1);
        CellPtr room = rooms && !classText.empty() ? rooms->GetCellByName(classText) : CellPtr();
        CellPtr subject = subjects && !subjectText.empty() ? subjects->GetCellByName(subjectText) : CellPtr();
        // A named hour's subject stands for the teacher's own class.
        const auto* subjectCell = dynamic_cast<const CellSubject2*>(subject.get());
        // This applies both when the class text is empty and when it names no known class. A class
        // that was found is kept.
        if (!room && subjectCell && subjectCell->m_sharedWithHourTypes && teacher)
            room = teacher->GetRefCell(0);
        auto lesson = CellClass2::Make(teacher, room, subject);
        // A subject text that matches no subject is kept as the lesson's free comment instead of
        // being lost.
        if (!subject && !subjectText.empty())
            lesson->SetFreeComment(subjectText);
        m_lessons.push_back(std::move(lesson));
    }
}

// The reverse of Parse: reads the names back from a matrix row. Cells that are not lessons, and
// lessons without a class or subject, leave their entry empty, so the positions still match the
// hour types.
bool TeacherSchedule::TeacherRow::FromMatrixRow(const CellPtr& teacher, const CellRow& cells)
{
    if (!teacher)
        return false;
    m_teacher = CellWeakRef(teacher);
    m_classNames.assign(cells.size() + 1, std::string());
    m_subjectNames.assign(cells.size() + 1, std::string());
    m_classNames[0] = teacher->GetName();
    m_subjectNames[0] = NameOf(teacher->GetRefCell(0));
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!IsLesson(cells[i]))
            continue;
        const auto& lesson = static_cast<const CellClass2&>(*cells[i]);
        if (const CellRoom2* room = lesson.GetRoom())
            m_classNames[i + 1] = room->GetName();
        if (const CellSubject2* subject = lesson.GetSubject())
            m_subjectNames[i + 1] = subject->GetName();
    }
    // Only the texts are filled here; GetLessons stays empty until MakeClassCells is called.
    m_lessons.clear();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Building and binding

TeacherSchedule::TeacherSchedule(TeacherScheduleDocument* doc, HeaderCellListPtr teachers, HeaderCellListPtr rooms,
                                 HeaderCellListPtr subjects, HeaderCellListPtr hours, HeaderCellListPtr hourTypes,
                                 HeaderCellListPtr grades)
    : m_doc(doc), m_teachers(std::move(teachers)), m_rooms(std::move(rooms)), m_subjects(std::move(subjects)),
      m_hours(std::move(hours)), m_hourTypes(std::move(hourTypes)), m_grades(std::move(grades))
{
}

// Gives the hour-type position for each column, or -1 for a blank or unknown heading. Entry 0 is
// always -1 because that column holds names, not lessons.
std::vector<int> TeacherSchedule::ColumnMap(const TextRow& header) const
{
    std::vector<int> map(header.size(), -1);
    for (size_t c = 1; c < header.size(); ++c)
        map[c] = m_hourTypes && !header[c].empty() ? m_hourTypes->IndexOfName(header[c]) : -1;
    return map;
}

bool TeacherSchedule::BuildGrid(const TextTable& table, CellGrid& grid) const
{
    if (table.size() < 2 || !m_teachers)
        return false;
    const std::vector<int> columnMap = ColumnMap(table[1]);
    // Every teacher starts with an empty row, and those the table does not mention keep it.
    grid.assign(m_teachers->GetCount(), CellRow());
    std::vector<bool> placed(grid.size(), false);
    // A last row without its partner is ignored.
    for (size_t k = 0; 2 * k + 1 < table.size(); ++k) {
        const TextRow& classRow = table[2 * k];
        const TextRow& subjectRow = table[2 * k + 1];
        // The loop starts at the header pair itself; the blank first entry that InitEmpty puts
        // there makes it drop out at this point.
        if (classRow.empty() || classRow[0].empty())
            continue;
        // Pairs headed by a grade's name carry no teacher. The test comes before the teacher
        // lookup, so the grade list decides when a name is in both.
        if (m_grades && m_grades->IndexOfName(classRow[0]) >= 0)
            continue;
        const CellPtr teacher = m_teachers->GetCellByName(classRow[0]);
        if (!teacher)
            continue;
        TeacherRow row(this);
        // One pair of the wrong width rejects the whole table, so callers must bring all rows to
        // the header's width beforehand.
        if (!row.Parse(teacher, classRow, subjectRow, columnMap))
            return false;
        const int index = m_teachers->IndexOf(teacher.get());
        // When a teacher's name appears in several pairs, the first one counts and later ones are
        // ignored.
        if (index < 0 || placed[static_cast<size_t>(index)])
            continue;
        grid[static_cast<size_t>(index)] = row.GetLessons();
        placed[static_cast<size_t>(index)] = true;
    }
    return true;
}

void TeacherSchedule::Bind(std::shared_ptr<MatrixTeacherSchedule>& matrix, const CellGrid& grid)
{
    auto cellTemplate = std::make_shared<CellClass2>();
    // On a move to another matrix the pattern stops listening to the old one; rebinding to the
    // same matrix skips this.
    if (m_matrix && m_matrix != matrix)
        m_matrix->RemoveReceiver(this);
    // The parameter is a reference to the caller's own pointer, so a matrix created here also
    // becomes the caller's.
    if (!matrix)
        matrix = std::make_shared<MatrixTeacherSchedule>();
    m_matrix = matrix;
    // Both lists are left before Init and joined again at the end, so that on a rebind the pattern
    // does not keep an earlier place ahead of the matrix.
    if (m_teachers)
        m_teachers->RemoveReceiver(this);
    if (m_hourTypes)
        m_hourTypes->RemoveReceiver(this);
    m_matrix->Init(m_hourTypes, m_teachers, grid, cellTemplate);
    // After the matrix: it follows a list change before the pattern adds lessons to it.
    m_matrix->AddReceiver(this);
    if (m_teachers)
        m_teachers->AddReceiver(this);
    if (m_hourTypes)
        m_hourTypes->AddReceiver(this);
}

bool TeacherSchedule::InitEmpty(int pattern)
{
    if (!m_doc || !m_teachers)
        return false;
    const unsigned hourTypes = GetHourTypeCount();
    // A header pair naming the columns, then every teacher in list order: the rows are placed by name,
    // so teachers without a grade get their row as well.
    TextTable table;
    TextRow header(hourTypes + 1);
    for (unsigned k = 0; k < hourTypes; ++k)
        header[k + 1] = NameOf(m_hourTypes->GetCells()[k]);
    // The first row of the header pair stays blank; BuildGrid takes the column names from the
    // second.
    table.emplace_back(hourTypes + 1);
    table.push_back(header);
    for (const CellPtr& teacher : m_teachers->GetCells()) {
        if (!teacher)
            continue;
        // Each row is as wide as the header, as Parse demands. Apart from entry 0 the texts are
        // empty, so the lessons get a teacher but neither class nor subject.
        TextRow classRow(hourTypes + 1);
        TextRow subjectRow(hourTypes + 1);
        classRow[0] = teacher->GetName();
        subjectRow[0] = NameOf(teacher->GetRefCell(0));
        table.push_back(std::move(classRow));
        table.push_back(std::move(subjectRow));
    }
    CellGrid grid;
    if (!BuildGrid(table, grid))
        return false;
    Bind(m_doc->GetTeacherScheduleMatrix(pattern), grid);
    return true;
}

bool TeacherSchedule::LoadTextGrid(std::shared_ptr<MatrixTeacherSchedule>& matrix, const TextTable& table,
                                   int /*pattern*/)
{
    // Two rows, the header pair alone, are accepted and give a timetable without any teacher's
    // texts. Three rows are refused, since the only teacher pair would be half missing.
    if (table.size() < 2 || table.size() == 3)
        return false;
    CellGrid grid;
    if (!BuildGrid(table, grid))
        return false;
    Bind(matrix, grid);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Queries

CellPtr TeacherSchedule::LessonAt(int col, int row) const
{
    // Negative positions are what a failed name lookup returns, so they are stopped here. Callers
    // that alter a lesson clone it first.
    if (!m_matrix || col < 0 || row < 0)
        return {};
    return m_matrix->GetCellPtr(CPoint(col, row));
}

std::vector<TeacherSchedule::TeacherRow> TeacherSchedule::GetTeacherRows() const
{
    std::vector<TeacherRow> rows;
    if (!m_matrix || !m_teachers)
        return rows;
    const CellGrid& grid = m_matrix->GetCells();
    // The smaller count bounds the loop, so neither the grid nor the teacher list is read past its
    // end if their sizes differ.
    const size_t count = std::min<size_t>(grid.size(), m_teachers->GetCount());
    for (size_t i = 0; i < count; ++i) {
        TeacherRow row(this);
        // An empty place in the teacher list yields no row, so a position in the result need not
        // equal the teacher's position in the list.
        if (row.FromMatrixRow(m_teachers->GetCells()[i], grid[i]))
            rows.push_back(std::move(row));
    }
    return rows;
}

CellPtr TeacherSchedule::GetCell(const CellBase2* teacher, const std::string& hourTypeName) const
{
    if (!teacher || !m_teachers || !m_hourTypes)
        return {};
    // The teacher is matched by name rather than by pointer, so a copy of the teacher's cell works
    // as well.
    const int row = m_teachers->IndexOfName(teacher->GetName());
    const int col = m_hourTypes->IndexOfName(hourTypeName);
    if (row < 0 || col < 0)
        return {};
    return LessonAt(col, row);
}

std::pair<int, CellPtr> TeacherSchedule::FindTeacherCell(const CellBase2* room, const std::string& hourTypeName,
                                                         int firstRow) const
{
    const int col = room && m_hourTypes ? m_hourTypes->IndexOfName(hourTypeName) : -1;
    if (col < 0)
        return {-1, CellPtr()};
    const int rows = m_matrix ? static_cast<int>(m_matrix->GetRowCount()) : 0;
    // A negative firstRow starts at the top. To find the next match, a caller passes the returned
    // row plus one; a start at or past the end returns the row count and no lesson.
    for (int r = std::max(firstRow, 0); r < rows; ++r) {
        const CellPtr cell = LessonAt(col, r);
        if (!IsLesson(cell))
            continue;
        const CellRoom2* lessonRoom = static_cast<const CellClass2&>(*cell).GetRoom();
        if (lessonRoom && lessonRoom->GetName() == room->GetName())
            return {r, cell->Clone()};
    }
    return {rows, CellPtr()};
}

CellVector TeacherSchedule::GetHourTypeCells(int grade, const CellBase2* hourType) const
{
    const unsigned teacherCount = m_teachers ? m_teachers->GetCount() : 0;
    CellVector out(teacherCount);
    const int gradeCount = m_grades ? static_cast<int>(m_grades->GetCount()) : 0;
    const int col = hourType && m_hourTypes ? m_hourTypes->IndexOfName(hourType->GetName()) : -1;
    auto isGrade = [gradeCount](int index) { return index >= 0 && index < gradeCount; };
    // The grade of a group of classes for the query: g itself when some class of the group is in g;
    // otherwise a grade the group does have, or -1 when it has none, so that only lessons of no grade
    // answer the query for "no grade".
    auto groupGrade = [&](const CellRoom2& room) {
        // For a group with classes in grades 1 and 2, a query for 2 gives 2 and matches. A query
        // for 0 gives the lowest grade, 1, and does not match.
        if (room.HasYearType(grade))
            return grade;
        const int lowest = room.GetMinYearTypeIndex();
        return isGrade(lowest) ? lowest : -1;
    };
    for (unsigned i = 0; i < teacherCount; ++i) {
        const CellPtr& teacher = m_teachers->GetCells()[i];
        if (!teacher)
            continue;
        const CellPtr cell = col >= 0 ? LessonAt(col, static_cast<int>(i)) : CellPtr();
        const CellPtr lesson = IsLesson(cell) ? cell : CellPtr();
        int lessonGrade = -1;
        if (lesson) {
            // The grade comes from the class being taught, then from the teacher's home class, and
            // last from the teacher's own grade. Without a lesson none of these is asked and the
            // grade stays -1.
            const auto* room = static_cast<const CellClass2&>(*lesson).GetRoom();
            const auto* home = dynamic_cast<const CellRoom2*>(teacher->GetRefCell(0).get());
            if (room)
                lessonGrade = groupGrade(*room);
            else if (home)
                lessonGrade = groupGrade(*home);
            else if (const auto* t = dynamic_cast<const CellTeacher2*>(teacher.get()))
                lessonGrade = t->GetYearTypeIndex();
        }
        // With three grades, a query for 1 takes lessons of grade 1 only, while a query for 3
        // takes those whose grade is outside 0 to 2, including teachers with no lesson at that
        // hour.
        const bool selected = grade < gradeCount ? lessonGrade == grade : !isGrade(lessonGrade);
        if (!selected)
            continue;
        // A selected teacher never has a null entry: where there is no lesson, a blank one
        // carrying the teacher stands in. Null therefore means not selected.
        out[i] = lesson ? lesson->Clone() : CellClass2::Make(teacher, CellPtr(), CellPtr());
    }
    return out;
}

CellVector TeacherSchedule::GetTeacherCells(int teacherIndex) const
{
    const unsigned hourTypes = GetHourTypeCount();
    CellVector out(hourTypes);
    // For an unknown teacher the result still has one entry per hour type, all of them null.
    if (!m_teachers || teacherIndex < 0 || static_cast<unsigned>(teacherIndex) >= m_teachers->GetCount())
        return out;
    const CellPtr& teacher = m_teachers->GetCells()[static_cast<size_t>(teacherIndex)];
    if (!teacher)
        return out;
    for (unsigned k = 0; k < hourTypes; ++k) {
        const CellPtr cell = LessonAt(static_cast<int>(k), teacherIndex);
        out[k] = cell ? cell->Clone() : CellClass2::Make(teacher, CellPtr(), CellPtr());
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Following the lists. The matrix has already followed the change; the lessons set here are not
// recorded as commands of the list's change.

void TeacherSchedule::OnSet(HeaderCellListBase* list, int index, CellBase2* oldCopy, CellBase2* newCell,
                            CommandList* /*followers*/)
{
    if (!m_matrix || !list || list != m_teachers.get() || !newCell || index < 0 ||
        static_cast<unsigned>(index) >= m_teachers->GetCount())
        return;
    const CellPtr home = newCell->GetRefCell(0);
    // Home classes are compared by name, so edits that leave the home class alone do not touch the
    // timetable. A missing old copy counts as having had no home class.
    if (NameOf(home) == (oldCopy ? NameOf(oldCopy->GetRefCell(0)) : std::string()))
        return;
    const unsigned hourTypes = GetHourTypeCount();
    for (unsigned k = 0; k < hourTypes; ++k) {
        const CellPtr& hourType = m_hourTypes->GetCells()[k];
        // Weekday slots keep their lessons; only named hours follow the teacher's home class.
        if (!IsNamedHourType(hourType.get()))
            continue;
        const CellPtr cell = LessonAt(static_cast<int>(k), index);
        if (!IsLesson(cell))
            continue;
        // The change is made on a clone and handed over through SetCell, so the matrix is given a
        // new lesson instead of having its current one altered underneath it.
        CellPtr lesson = cell->Clone();
        lesson->SetRefCell(1, home, CellKind::Room);
        // When the home class is removed, the lesson loses its class but keeps its subject;
        // otherwise the subject becomes the one named like the hour type.
        if (home)
            lesson->SetRefCell(2, m_subjects ? m_subjects->GetCellByName(hourType->GetName()) : CellPtr(),
                               CellKind::Subject);
        m_matrix->SetCell(CPoint(static_cast<int>(k), index), lesson);
    }
}

void TeacherSchedule::OnAfterInsert(HeaderCellListBase* list, int index, CellBase2* cell, CommandList* /*followers*/)
{
    if (!m_matrix || !list || index < 0)
        return;
    const unsigned hourTypes = GetHourTypeCount();
    if (list == m_teachers.get()) {
        if (static_cast<unsigned>(index) >= m_teachers->GetCount())
            return;
        const CellPtr teacher = m_teachers->GetCells()[static_cast<size_t>(index)];
        if (!teacher)
            return;
        const std::string homeName = NameOf(teacher->GetRefCell(0));
        TextRow classRow(hourTypes + 1);
        TextRow subjectRow(hourTypes + 1);
        // The texts are already in hour-type order, so the map only shifts by one: three hour
        // types give {-1, 0, 1, 2}.
        std::vector<int> identity(hourTypes + 1, -1);
        classRow[0] = teacher->GetName();
        subjectRow[0] = homeName;
        for (unsigned k = 0; k < hourTypes; ++k) {
            identity[k + 1] = static_cast<int>(k);
            const CellPtr& hourType = m_hourTypes->GetCells()[k];
            if (!IsNamedHourType(hourType.get()))
                continue;
            // A new teacher starts with the home class in every named hour and nothing in the
            // weekday slots. If no subject has the hour type's name, MakeClassCells keeps that
            // name as a free comment.
            classRow[k + 1] = homeName;
            subjectRow[k + 1] = hourType->GetName();
        }
        TeacherRow row(this);
        if (!row.Parse(teacher, classRow, subjectRow, identity))
            return;
        const CellVector& lessons = row.GetLessons();
        // The matrix received the list change first, so the new teacher's row is already there to
        // be filled.
        for (size_t k = 0; k < lessons.size(); ++k)
            m_matrix->SetCell(CPoint(static_cast<int>(k), index), lessons[k]);
        return;
    }
    // A new weekday slot needs nothing from the pattern. For a named hour, the new column gets one
    // lesson per teacher with that teacher's home class, or no class if there is none.
    if (list == m_hourTypes.get() && IsNamedHourType(cell)) {
        const CellPtr subject = m_subjects ? m_subjects->GetCellByName(cell->GetName()) : CellPtr();
        const unsigned teachers = m_teachers ? m_teachers->GetCount() : 0;
        for (unsigned e = 0; e < teachers; ++e) {
            const CellPtr& teacher = m_teachers->GetCells()[e];
            if (!teacher)
                continue;
            auto lesson = CellClass2::Make(teacher, teacher->GetRefCell(0), subject);
            m_matrix->SetCell(CPoint(index, static_cast<int>(e)), lesson);
        }
    }
}
