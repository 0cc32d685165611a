#include "DocFileCells.h"

#include "Archive.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocFileVersions.h"
#include "Log.h"
#include "MatrixKinds.h"
#include "MatrixWorkAreaList2.h"
#include "ThrowException.h"

#include <filesystem>

namespace {

constexpr ColorRef kDefaultLessonBackground = 0xFFFFFF;

std::uint8_t LessonIndexByte(HeaderCellListBase* list, const CellBase2* cell)
{
    const unsigned count = list ? list->GetCount() : 0;
    const int index = list && cell ? list->IndexOf(cell) : -1;
    const unsigned stored = index >= 0 ? static_cast<unsigned>(index) : count;
    // The document refuses to save a list this long before anything is written.
    if (stored > DocFileLimits::kMaxLessonListCount)
        THROW_ERROR(ERRTYPE_INTERNAL, 0u);
    return static_cast<std::uint8_t>(stored);
}

const CellPtr& LessonListCell(HeaderCellListBase* list, std::uint8_t index)
{
    if (!list || index >= list->GetCount())
        return CellBase2::EmptyCell();
    return list->GetCells()[index];
}

// The model has no public setter for a background colour, so the colours go in through the cell's
// own record, which a lesson reads as name, both colours and short name.
void SetLessonColors(CellClass2& lesson, ColorRef text, ColorRef background)
{
    if (background == kDefaultLessonBackground) {
        lesson.SetTextColor(text);
        return;
    }
    CArchive bytes(CArchive::store);
    bytes << std::string_view() << text << background << std::string_view();
    CArchive load(CArchive::load, bytes.GetData());
    SerializeArchive record(load, DocFileVersion::kWritten);
    lesson.Serialize(record);
}

std::uint32_t ReadBoundedCount(SerializeArchive& ar, std::size_t minBytesEach)
{
    const std::uint32_t count = ar.ReadUInt32();
    ar.CheckCount(count, minBytesEach);
    return count;
}

// A date whose time value no day can have is damage, and reads as such.
Date ReadCheckedDate(SerializeArchive& ar)
{
    Date raw;
    raw.Serialize(*ar.archive);
    try {
        return Date(raw.GetTime());
    } catch (const DateException&) {
        throw CArchiveException(CArchiveException::badSchema, "date out of range");
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Cell records

void StoreLessonDetails(SerializeArchive& ar, const CellClass2& lesson)
{
    if (ar.version >= DocFileVersion::kComments) {
        ar.WriteString(lesson.GetFreeComment());
        ar.WriteUInt32(lesson.GetTextColor());
        ar.WriteUInt32(lesson.GetBkColor());
    }
    if (ar.version >= DocFileVersion::kEmphasis)
        ar.WriteByte(lesson.IsEmphasis() ? 1 : 0);
}

void LoadLessonDetails(SerializeArchive& ar, CellClass2& lesson)
{
    if (ar.version >= DocFileVersion::kComments) {
        const std::string comment = ar.ReadString();
        const ColorRef text = ar.ReadUInt32();
        const ColorRef background = ar.ReadUInt32();
        SetLessonColors(lesson, text, background);
        lesson.SetFreeComment(comment);
    }
    if (ar.version >= DocFileVersion::kEmphasis)
        lesson.SetEmphasis(ar.ReadByte() != 0);
}

void SerializeCellBase::Serialize(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    Load(ar, ar.ReadByte());
}

void SerializeCellBase::Store(SerializeArchive& ar)
{
    if (!m_cell) {
        ar.WriteByte(CellKind::None);
        return;
    }
    const int kind = m_cell->GetCellType();
    ar.WriteByte(static_cast<std::uint8_t>(kind));
    if (kind == CellKind::Lesson)
        StoreLesson(ar);
    else if (kind == CellKind::Hour)
        StoreHour(ar);
}

void SerializeCellBase::StoreLesson(SerializeArchive& ar)
{
    const auto& lesson = static_cast<const CellClass2&>(*m_cell);
    // Saving changes nothing, so the lists keep what the references name alive; a referenced cell
    // of another kind is in none of these lists and is written as none, as the typed getters give it.
    ar.WriteByte(LessonIndexByte(m_lists.teachers.get(), lesson.PeekRefCell(0)));
    ar.WriteByte(LessonIndexByte(m_lists.rooms.get(), lesson.PeekRefCell(1)));
    ar.WriteByte(LessonIndexByte(m_lists.subjects.get(), lesson.PeekRefCell(2)));
    StoreLessonDetails(ar, lesson);
}

void SerializeCellBase::StoreHour(SerializeArchive& ar)
{
    if (ar.version < DocFileVersion::kPeriodRecords)
        return;
    auto& hour = static_cast<CellHour2&>(*m_cell);
    ar.WriteString(hour.GetName());
    Date date = hour.GetDate();
    date.Serialize(*ar.archive);
    ar.WriteInt32(hour.GetPeriod());
    CellVector* carried = hour.GetCellList();
    const std::uint32_t count = carried ? static_cast<std::uint32_t>(carried->size()) : 0;
    ar.WriteUInt32(count);
    for (std::uint32_t i = 0; i < count; ++i)
        SerializeCellBase((*carried)[i], m_lists, m_depth + 1).Store(ar);
}

void SerializeCellBase::Load(SerializeArchive& ar, int kind)
{
    m_cell.reset();
    if (kind == CellKind::Lesson)
        LoadLesson(ar);
    else if (kind == CellKind::Hour)
        LoadHour(ar);
}

void SerializeCellBase::LoadLesson(SerializeArchive& ar)
{
    const std::uint8_t teacher = ar.ReadByte();
    const std::uint8_t room = ar.ReadByte();
    const std::uint8_t subject = ar.ReadByte();
    // Most places of a year are empty: such a lesson has nothing to bind or name.
    auto lesson = CellClass2::Make(LessonListCell(m_lists.teachers.get(), teacher),
                                   LessonListCell(m_lists.rooms.get(), room),
                                   LessonListCell(m_lists.subjects.get(), subject));
    LoadLessonDetails(ar, *lesson);
    m_cell = std::move(lesson);
}

void SerializeCellBase::LoadHour(SerializeArchive& ar)
{
    if (ar.version < DocFileVersion::kPeriodRecords) {
        m_cell = std::make_shared<CellHour2>();
        return;
    }
    if (m_depth >= DocFileLimits::kMaxCellNesting)
        throw CArchiveException(CArchiveException::badSchema, "periods nested too deeply");
    ar.ReadString(); // the name follows from date and period
    const Date date = ReadCheckedDate(ar);
    const std::int32_t period = ar.ReadInt32();
    const std::uint32_t count = ReadBoundedCount(ar, 1);
    CellVector carried;
    carried.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CellPtr cell;
        SerializeCellBase(cell, m_lists, m_depth + 1).Load(ar, ar.ReadByte());
        carried.push_back(std::move(cell));
    }
    auto hour = std::make_shared<CellHour2>(date, period);
    hour->SetCellList(carried);
    m_cell = std::move(hour);
}

// ---------------------------------------------------------------------------------------------------
// Matrix blocks

void SerializeMatrixClass::Store(SerializeArchive& ar)
{
    if (!ar.IsStoring())
        return;
    const std::uint32_t rows = m_matrix ? m_matrix->GetRowCount() : 0;
    const std::uint32_t cols = m_matrix ? m_matrix->GetColCount() : 0;
    ar.WriteUInt32(rows);
    ar.WriteUInt32(cols);
    static const CellGrid none;
    const CellGrid& grid = m_matrix ? m_matrix->GetCells() : none;
    CellPtr absent;
    for (std::uint32_t y = 0; y < rows; ++y)
        for (std::uint32_t x = 0; x < cols; ++x) {
            // Storing only reads the cell: no reference is taken for it.
            CellPtr& cell = y < grid.size() && x < grid[y].size() ? const_cast<CellPtr&>(grid[y][x]) : absent;
            SerializeCellBase(cell, m_lists).Store(ar);
        }
}

void SerializeMatrixClass::Load(SerializeArchive& ar, CellGrid& grid)
{
    grid.clear();
    const std::uint64_t rows = ar.ReadUInt32();
    const std::uint64_t cols = ar.ReadUInt32();
    if (rows > DocFileLimits::kMaxMatrixSide || cols > DocFileLimits::kMaxMatrixSide ||
        rows * cols > DocFileLimits::kMaxMatrixCells)
        throw CArchiveException(CArchiveException::badSchema, "matrix too large");
    ar.CheckCount(rows * cols, 1);
    grid.assign(rows, CellRow(cols));
    for (std::size_t y = 0; y < grid.size(); ++y)
        for (std::size_t x = 0; x < grid[y].size(); ++x) {
            SerializeCellBase(grid[y][x], m_lists).Load(ar, ar.ReadByte());
            CellRead(grid[y][x].get(), x, y);
        }
}

void SerializeTeacherHour::Serialize(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    const HeaderCellListPtr& teachers = m_lists.teachers;
    const CellVector none;
    const CellVector& rowTeachers = teachers ? teachers->GetCells() : none;
    CellGrid grid;
    {
        m_rowTeachers = &rowTeachers;
        struct Done {
            const CellVector*& rows;
            ~Done() { rows = nullptr; }
        } done{m_rowTeachers};
        Load(ar, grid);
    }
    // Places beyond the lists have no row or column to be shown or saved in.
    const size_t rowCount = rowTeachers.size();
    const size_t colCount = m_lists.hours ? m_lists.hours->GetCount() : 0;
    if (grid.size() > rowCount)
        grid.resize(rowCount);
    for (CellRow& row : grid)
        if (row.size() > colCount)
            row.resize(colCount);
    if (!m_matrix)
        return;
    // Repaired above, every lesson with content names its row's teacher.
    if (auto* timetable = dynamic_cast<MatrixTeacherHour2*>(m_matrix.get()); timetable && teachers)
        timetable->ExpectRowTeachersNamed();
    m_matrix->Init(m_lists.hours, teachers, std::move(grid), std::make_shared<CellClass2>());
}

// Each lesson is checked as soon as it is read, while it is still in the cache: a timetable's lessons
// are spread over far more memory than the caches hold.
void SerializeTeacherHour::CellRead(CellBase2* cell, std::size_t col, std::size_t row)
{
    if (m_rowTeachers && row < m_rowTeachers->size())
        RepairLessonTeacher(cell, (*m_rowTeachers)[row], static_cast<int>(col), static_cast<int>(row));
}

void SerializeWorkArea::Serialize(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    CellGrid grid;
    Load(ar, grid);
    auto* workArea = dynamic_cast<MatrixWorkAreaList2*>(m_matrix.get());
    if (!workArea)
        return;
    workArea->Reset();
    for (const CellRow& row : grid)
        for (const CellPtr& cell : row) {
            if (!cell || workArea->Insert(-1, cell))
                continue;
            // A held lesson whose class and subject were deleted has no name, and the holding place keeps
            // it so (its removal undoes): it keeps its row here too.
            if (cell->GetCellType() == CellKind::Lesson && cell->GetName().empty())
                workArea->DoInsertRow(static_cast<int>(workArea->GetRowCount()), cell, true);
        }
}

// ---------------------------------------------------------------------------------------------------
// Cell maps

void SerializeMultiCellMap::Serialize(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        auto position = [this](const CellPtr& cell) { return m_list && cell ? m_list->IndexOf(cell.get()) : -1; };
        ar.WriteUInt32(static_cast<std::uint32_t>(m_map.size()));
        for (const auto& [key, cells] : m_map) {
            ar.WriteInt32(position(key));
            ar.WriteUInt32(static_cast<std::uint32_t>(cells.size()));
            for (const CellPtr& cell : cells)
                ar.WriteInt32(position(cell));
        }
        return;
    }

    m_map.clear();
    const unsigned listCount = m_list ? m_list->GetCount() : 0;
    auto readCell = [&]() {
        const std::int32_t index = ar.ReadInt32();
        if (index < 0 || static_cast<unsigned>(index) >= listCount)
            THROW_ERROR(ERRTYPE_MESSAGE, " 該当するインデックスが見つかりません。");
        return m_list->GetCells()[static_cast<size_t>(index)];
    };
    // An entry is its key and its count; a member is its position.
    const std::uint32_t count = ReadBoundedCount(ar, 8);
    for (std::uint32_t i = 0; i < count; ++i) {
        CellPtr key = readCell();
        const std::uint32_t members = ReadBoundedCount(ar, 4);
        CellVector cells;
        cells.reserve(members);
        for (std::uint32_t m = 0; m < members; ++m)
            cells.push_back(readCell());
        m_map.emplace_back(std::move(key), std::move(cells));
    }
}

// ---------------------------------------------------------------------------------------------------
// Lesson repair

std::string LessonCheckLogPath()
{
    const std::string folder = Log::GetLogFolder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec))
        return {};
    return (std::filesystem::path(folder) / "ClassCellChk.log").string();
}

bool RepairLessonTeacher(CellBase2* cell, const CellPtr& rowTeacher, int col, int row)
{
    if (!cell || cell->GetCellType() != CellKind::Lesson || !rowTeacher)
        return false;
    // Nearly every lesson of a file names its row's teacher: that is settled without taking a reference.
    if (cell->PeekRefCell(0) == rowTeacher.get())
        return false;
    auto& lesson = static_cast<CellClass2&>(*cell);
    // Most places of a year are empty lessons, which have nothing to repair.
    if (!cell->PeekRefCell(0) && !cell->PeekRefCell(1) && !cell->PeekRefCell(2) && lesson.GetFreeComment().empty())
        return false;
    const CellTeacher2* teacher = lesson.GetTeacher();
    if (teacher == rowTeacher.get())
        return false;
    if (!teacher && !lesson.GetRoom() && !lesson.GetSubject() && lesson.GetFreeComment().empty())
        return false;
    const std::string oldName = teacher ? teacher->GetName() : std::string("NULL");
    const std::string text = lesson.GetName();
    lesson.SetRefCell(0, rowTeacher, CellKind::Teacher);
    const std::string path = LessonCheckLogPath();
    if (!path.empty())
        TraceToFile(path, " SerializeLoad( %d %d ) Teacher %s -> %s : [ %s] \n", col, row, oldName.c_str(),
                    rowTeacher->GetName().c_str(), text.c_str());
    return true;
}
