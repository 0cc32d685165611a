// The record of a timetable pattern in the document file: two byte-counted text rows per teacher, then
// (from format 8 on) the names of the hour types the columns stand for.

#include "TeacherSchedule.h"

#include "Archive.h"

#include <algorithm>

namespace {

// Records before format 8 carry no hour-type names.
constexpr std::uint32_t kFormatWithHourTypeNames = 8;
constexpr int kSchoolDaysWithoutNames = 5;

const std::string& TextAt(const TeacherSchedule::TextRow& row, size_t index)
{
    static const std::string empty;
    return index < row.size() ? row[index] : empty;
}

void WriteTextRow(SerializeArchive& ar, const TeacherSchedule::TextRow& row)
{
    // The count is one byte; the document keeps far fewer hour types than that.
    const size_t count = std::min<size_t>(row.size(), 255);
    ar.WriteByte(static_cast<std::uint8_t>(count));
    for (size_t i = 0; i < count; ++i)
        ar.WriteString(row[i]);
}

TeacherSchedule::TextRow ReadTextRow(SerializeArchive& ar)
{
    const std::uint8_t count = ar.ReadByte();
    ar.CheckCount(count, 1);
    TeacherSchedule::TextRow row;
    for (std::uint8_t i = 0; i < count; ++i)
        row.push_back(ar.ReadString());
    return row;
}

std::uint64_t CountOf(std::int32_t stored)
{
    // A negative count reads as a huge one, which the archive refuses as it refuses any count too large.
    return static_cast<std::uint32_t>(stored);
}

// An old record's column j (beyond the school week) belongs to the next unused hour type when some
// teacher's pair names that hour type in it; how the old writer laid out the named hours.
bool ColumnNamesHourType(const TeacherSchedule::TextTable& table, size_t j, const std::string& name)
{
    for (size_t p = 0; 2 * p + 1 < table.size(); ++p) {
        const TeacherSchedule::TextRow& classRow = table[2 * p];
        const TeacherSchedule::TextRow& subjectRow = table[2 * p + 1];
        if (TextAt(subjectRow, j).empty() && !TextAt(classRow, j).empty())
            continue;
        if (TextAt(classRow, j + 1) == name || TextAt(subjectRow, j + 1) == name)
            return true;
    }
    return false;
}

TeacherSchedule::TextRow GuessHeaderNames(const TeacherSchedule::TextTable& table, const HeaderCellListPtr& hourTypes,
                                          int periodsPerDay)
{
    TeacherSchedule::TextRow names(1);
    if (table.size() < 2)
        return names;
    const CellVector empty;
    const CellVector& cells = hourTypes ? hourTypes->GetCells() : empty;
    const size_t week = static_cast<size_t>(std::max(periodsPerDay, 0)) * kSchoolDaysWithoutNames;
    // Monday to Friday in list order; a shorter list leaves its columns unnamed so later ones stay in place.
    for (size_t k = 0; k < week; ++k)
        names.push_back(k < cells.size() && cells[k] ? cells[k]->GetName() : std::string());
    const size_t width = table[0].size() > 1 ? table[0].size() - 1 : 1;
    size_t candidate = week;
    for (size_t j = week; j < width; ++j) {
        const std::string name = candidate < cells.size() && cells[candidate] ? cells[candidate]->GetName() : std::string();
        if (!name.empty() && ColumnNamesHourType(table, j, name)) {
            names.push_back(name);
            ++candidate;
        } else {
            names.push_back(std::string());
        }
    }
    return names;
}

bool HasLessonTexts(const TeacherSchedule::TextTable& table)
{
    for (const TeacherSchedule::TextRow& row : table)
        for (size_t i = 1; i < row.size(); ++i)
            if (!row[i].empty())
                return true;
    return false;
}

std::string PatternLostWarning(int pattern)
{
    const char* const letters[] = {"A", "B", "C"};
    const std::string letter = pattern >= 0 && pattern < 3 ? letters[pattern] : "?";
    return letter + "週の時間割を読み込めなかったため、空の時間割にしました。";
}

} // namespace

void TeacherSchedule::Serialize(SerializeArchive& ar)
{
    const std::uint32_t version = ar.version;
    if (ar.IsStoring()) {
        ar.WriteInt32(m_grades ? static_cast<std::int32_t>(m_grades->GetCount()) : 0);
        ar.WriteInt32(5);
        ar.WriteInt32(20);
        const std::vector<TeacherRow> rows = GetTeacherRows();
        ar.WriteInt32(static_cast<std::int32_t>(rows.size()));
        for (const TeacherRow& row : rows) {
            WriteTextRow(ar, row.GetClassNames());
            WriteTextRow(ar, row.GetSubjectNames());
        }
        if (version >= kFormatWithHourTypeNames) {
            const unsigned count = GetHourTypeCount();
            ar.WriteInt32(static_cast<std::int32_t>(count));
            for (unsigned k = 0; k < count; ++k) {
                const CellPtr& hourType = m_hourTypes->GetCells()[k];
                ar.WriteString(hourType ? hourType->GetName() : std::string());
            }
        }
        return;
    }

    ar.ReadInt32();
    ar.ReadInt32();
    ar.ReadInt32();
    const std::uint64_t pairs = CountOf(ar.ReadInt32());
    ar.CheckCount(pairs, 2);
    TextTable table;
    for (std::uint64_t i = 0; i < pairs; ++i) {
        table.push_back(ReadTextRow(ar));
        table.push_back(ReadTextRow(ar));
    }
    TextRow header(1);
    if (version >= kFormatWithHourTypeNames) {
        const std::uint64_t count = CountOf(ar.ReadInt32());
        ar.CheckCount(count, 1);
        for (std::uint64_t k = 0; k < count; ++k)
            header.push_back(ar.ReadString());
    } else {
        header = GuessHeaderNames(table, m_hourTypes, m_doc ? m_doc->GetPeriodsPerDay() : 0);
    }

    // Every row is widened to the header, so their product is what reading costs; both are counts of
    // the file, and no school comes near this many places (teachers x hour types).
    constexpr std::uint64_t kMaxTexts = std::uint64_t{1} << 22;
    if (table.size() * header.size() > kMaxTexts)
        throw CArchiveException(CArchiveException::badSchema, "timetable pattern too large");
    const bool hadLessons = HasLessonTexts(table);
    // Every row takes the header's width, so a row of another length costs its extra texts, not the pattern.
    for (TextRow& row : table)
        row.resize(header.size());
    table.insert(table.begin(), {TextRow(header.size()), header});

    bool built = false;
    if (m_doc && table[0].size() > 1)
        built = LoadTextGrid(m_doc->GetTeacherScheduleMatrix(-1), table, m_doc->GetTeacherScheduleIndex());
    if (built)
        return;
    // Never left unbound: an unbound pattern would write nothing at the next save.
    InitEmpty(-1);
    if (hadLessons)
        ar.AddWarning(PatternLostWarning(m_doc ? m_doc->GetTeacherScheduleIndex() : -1));
}
