#pragma once

#include "CellMaster.h"
#include "CellPeriod.h"
#include "HeaderCellListT.h"

#include <string>
#include <vector>

// The three master lists whose records carry more than their cells.

// The dated periods. Their names repeat every week, so names are not unique. Loading renames every
// period from its date and number.
class HeaderHourCellList : public HeaderCellListT<CellHour2> {
public:
    HeaderHourCellList() : HeaderCellListT<CellHour2>(false) {}
    void SerializeExtra(SerializeArchive& ar) override;
};

// Subjects; the record also stores, by name, the subject each one counts as.
class HeaderSubjectCellList : public HeaderCellListT<CellSubject2> {
public:
    void SerializeExtra(SerializeArchive& ar) override;
};

// Teachers; each teacher's record is followed by the subjects in charge and the homeroom class as
// positions in the document's subject and class lists, which the document links right after it has
// made its lists.
class HeaderTeacherCellList : public HeaderCellListT<CellTeacher2> {
public:
    void SetSubjectList(HeaderSubjectCellList* subjects) { m_subjectList = subjects; }
    void SetRoomList(HeaderCellListBase* rooms) { m_roomList = rooms; }
    HeaderSubjectCellList* GetSubjectList() const { return m_subjectList; }
    HeaderCellListBase* GetRoomList() const { return m_roomList; }

    void SerializeCellExtra(SerializeArchive& ar, CellPtr& entry) override;

private:
    void WriteTeacherLinks(SerializeArchive& ar, const CellTeacher2& teacher);
    void ReadTeacherLinks(SerializeArchive& ar, CellTeacher2& teacher);

    HeaderSubjectCellList* m_subjectList = nullptr; // not owned
    HeaderCellListBase* m_roomList = nullptr;       // not owned
};

// The master-list editor's column titles for a list of that cell kind; a two-line title holds "\n".
// Empty for kinds the editor does not show.
std::vector<std::string> GetHeaderListColumnTitles(int kind);
// The editor's texts for one cell, one per column title of its kind.
std::vector<std::string> GetHeaderListRowTexts(const CellBase2* cell);
