#pragma once

#include "CellBase2.h"
#include "HeaderCellListBase.h"
#include "MatrixBase2.h"
#include "SerializeArchive.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CellClass2;
class MatrixTeacherHour2;
class MatrixWorkAreaList2;

// The document file's own forms of cells, matrices and cell maps. Unlike the header lists, a matrix
// stores a lesson by the one-byte positions of its teacher, class and subject, so these forms depend
// on the master lists they are written against.

// The lists a lesson's one-byte positions refer to.
struct DocFileLists {
    HeaderCellListPtr hours;
    HeaderCellListPtr teachers;
    HeaderCellListPtr rooms;
    HeaderCellListPtr subjects;
};

namespace DocFileLimits {
// A lesson's list positions are single bytes, and the byte equal to the list's size means "none".
constexpr unsigned kMaxLessonListCount = 255;
// Far beyond any school year (teachers x dated periods of a year are below a million places), yet
// low enough that a damaged size cannot make the reader allocate much, even for an empty side.
constexpr std::uint64_t kMaxMatrixSide = 1u << 16;
constexpr std::uint64_t kMaxMatrixCells = 1u << 24;
// Summary cells are heavier than places: a school has some ten thousand (classes or teachers by
// subjects).
constexpr std::uint64_t kMaxSummaryCells = 1u << 20;
// A period carries lessons, and nothing it carries carries periods again; a few levels are generous.
constexpr int kMaxCellNesting = 4;
} // namespace DocFileLimits

// The name a section stores for an item: empty for none.
inline std::string StoredNameOf(const CellBase2* cell)
{
    return cell ? cell->GetName() : std::string();
}
// The listed item of a stored name; none for an empty name or one the list does not hold.
inline CellPtr ListedByStoredName(const HeaderCellListPtr& list, const std::string& name)
{
    return list && !name.empty() ? list->GetCellByName(name) : CellPtr();
}

// The fields of a lesson record after its three items, by the archive's version: the free comment and
// both colours (from version 1), the emphasis flag (from version 23).
void StoreLessonDetails(SerializeArchive& ar, const CellClass2& lesson);
void LoadLessonDetails(SerializeArchive& ar, CellClass2& lesson);

// One cell record of a matrix block: the kind byte, then the fields of lessons and periods; any
// other kind is its byte alone and reads back as an empty place.
class SerializeCellBase : public SerializeBase {
public:
    // Storing: the cell (may be empty). Loading: the place the new cell goes to.
    SerializeCellBase(CellPtr& cell, const DocFileLists& lists, int depth = 0)
        : m_cell(cell), m_lists(lists), m_depth(depth)
    {
    }
    ~SerializeCellBase() override = default;

    // The whole record, kind byte included, by the archive's direction.
    void Serialize(SerializeArchive& ar) override;
    virtual void Store(SerializeArchive& ar);
    // After the kind byte was read: builds the cell of that kind (none for kinds without fields).
    virtual void Load(SerializeArchive& ar, int kind);

private:
    void StoreLesson(SerializeArchive& ar);
    void StoreHour(SerializeArchive& ar);
    void LoadLesson(SerializeArchive& ar);
    void LoadHour(SerializeArchive& ar);

    CellPtr& m_cell;
    const DocFileLists& m_lists;
    int m_depth;
};

// A matrix block: row count, column count, then the cell records row by row.
class SerializeMatrixClass : public SerializeBase {
public:
    SerializeMatrixClass(const MatrixPtr& matrix, const DocFileLists& lists) : m_matrix(matrix), m_lists(lists) {}

    void Store(SerializeArchive& ar);
    // Reads one block into grid, sized rows x columns; empty places stay empty.
    void Load(SerializeArchive& ar, CellGrid& grid);

protected:
    // Told of each place right after it is read, row by row.
    virtual void CellRead(CellBase2* /*cell*/, std::size_t /*col*/, std::size_t /*row*/) {}

    MatrixPtr m_matrix;
    const DocFileLists& m_lists;
};

// The actual or planned teacher-hour matrix. Loading checks every lesson against the teacher of its
// row (see RepairLessonTeacher) and binds the matrix to the hour and teacher lists.
class SerializeTeacherHour : public SerializeMatrixClass {
public:
    using SerializeMatrixClass::SerializeMatrixClass;
    ~SerializeTeacherHour() override = default;
    void Serialize(SerializeArchive& ar) override;

protected:
    void CellRead(CellBase2* cell, std::size_t col, std::size_t row) override;

private:
    const CellVector* m_rowTeachers = nullptr; // while reading: the teacher of each row
};

// A holding place: loading empties it and appends every read cell, row by row.
class SerializeWorkArea : public SerializeMatrixClass {
public:
    using SerializeMatrixClass::SerializeMatrixClass;
    ~SerializeWorkArea() override = default;
    void Serialize(SerializeArchive& ar) override;
};

// A map from cells to sets of cells of one header list, stored by list positions. The writer keeps
// the entries' order, so the caller hands them in list-position order to get the same bytes each time.
using MultiCellMap = std::vector<std::pair<CellPtr, CellVector>>;

class SerializeMultiCellMap : public SerializeBase {
public:
    SerializeMultiCellMap(MultiCellMap& map, HeaderCellListBase* list) : m_map(map), m_list(list) {}
    ~SerializeMultiCellMap() override = default;
    // Loading empties the map first; a position outside the list is error type 19.
    void Serialize(SerializeArchive& ar) override;

private:
    MultiCellMap& m_map;
    HeaderCellListBase* m_list;
};

// The lesson repair of loading: a lesson at a teacher's row that names another teacher, or none but
// a class, subject or comment, takes the row's teacher; each repair adds a line to the check log.
// Answers whether it changed the lesson.
bool RepairLessonTeacher(CellBase2* cell, const CellPtr& rowTeacher, int col, int row);
// The check log of the lesson repair; empty when the trace folder does not exist.
std::string LessonCheckLogPath();
