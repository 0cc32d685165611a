#pragma once

#include "CellBase2.h"
#include "CellCarried.h"
#include "Date.h"

#include <cstdint>
#include <string>

// The time slots of the school week: dated periods, hour types, references to hour types and the two
// simple headers of the standard weekly grid. Weekdays are 1 = 月 .. 7 = 日.

// "１".."９" for 1..9, empty otherwise.
std::string GetFullWidthDigit(int n);
// Weekday kanji + full-width digit of period + 1 for weekday 1..7 and period 0..8 ("月１"); else empty.
std::string DayHourText(int weekday, int period);

// Shared by periods and hour types: carried cells, lists A and B, the list flag.
class CellColumnHeader : public CellBase2 {
public:
    using CellBase2::CellBase2;

    bool SetCellList(const CellVector& cells) override { return m_carried.Set(cells); }
    CellVector* GetCellList() override { return &m_carried.cells; }
    bool IsCellListEmpty() const override { return m_carried.IsEmpty(); }
    bool SetRefListA(const CellVector& cells) override { return ColumnClassLists::SetList(m_lists.listA, cells); }
    CellWeakRefList* GetRefListA() override { return &m_lists.listA; }
    CellVector GetRefCellsA() const override { return LockCellWeakRefsOnce(m_lists.listA); }
    bool SetRefListB(const CellVector& cells) override { return ColumnClassLists::SetList(m_lists.listB, cells); }
    CellWeakRefList* GetRefListB() override { return &m_lists.listB; }
    CellVector GetRefCellsB() const override { return LockCellWeakRefsOnce(m_lists.listB); }
    bool SetListFlag(bool flag) override { return m_lists.SetFlag(flag); }
    bool GetListFlag() const override { return m_lists.listFlag; }

protected:
    // Assignment shares the carried cells; a clone gets clones of them.
    void CopyColumn(const CellColumnHeader& from);
    void CloneColumnInto(CellColumnHeader& to) const;

    ColumnClassLists m_lists;
    CarriedCells m_carried;
};

// A period of one date (kind 4), heading a column of the dated timetables.
class CellHour2 : public CellColumnHeader {
public:
    CellHour2() = default;
    // Named by NameOf; without a short name of its own, as a period read from a file has none.
    CellHour2(const Date& date, int period);

    // The name of a period of the date: the weekday kanji and the full-width period ("月１"; 9 and more
    // "月＊"; a period below 1 leaves the weekday alone). A period's name follows from these two alone,
    // so that a period made anew and one read from a file are named and written alike.
    static std::string NameOf(const Date& date, int period);

    int GetCellType() const override { return CellKind::Hour; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    bool IsSameName(const CellBase2& other) const override;
    void SerializeFields(SerializeArchive& ar) override;

    const Date& GetDate() const { return m_date; }
    int GetPeriod() const { return m_period; }

private:
    std::int32_t m_period = 0;
    Date m_date;
};

// A kind of period (kind 5): a weekly slot such as 月１, or a named hour such as an event.
// Weekday and period are derived from the name.
class CellHourType : public CellColumnHeader {
public:
    CellHourType() = default;
    CellHourType(const std::string& name, const std::string& shortName, const std::string& twinSubjectName,
                 ColorRef textColor, bool alwaysInSums, bool alwaysInTeacherSums, bool teacherSumsNoCount,
                 bool teacherSumsFreeHours);
    explicit CellHourType(const std::string& name);

    int GetCellType() const override { return CellKind::HourType; }
    CellPtr CreateNew() const override;
    int GetSortKey() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void UpdateByName() override;
    void SerializeFields(SerializeArchive& ar) override;

    int GetWeekday() const { return m_weekday; }
    int GetPeriod() const { return m_period; }

    std::string m_twinSubjectName; // memory only
    bool m_alwaysInSums = false;
    bool m_alwaysInTeacherSums = true;
    bool m_teacherSumsNoCount = false;
    bool m_teacherSumsFreeHours = false;

private:
    void CopyOwn(const CellHourType& from);

    std::int32_t m_weekday = 0;
    std::int32_t m_period = -1;
};

// A reference to an hour type (kind 17); its name follows the hour type's name.
class CellHourTypeRef : public CellBase2 {
public:
    CellHourTypeRef();
    explicit CellHourTypeRef(const CellPtr& hourType);

    int GetCellType() const override { return CellKind::HourTypeRef; }
    CellPtr CreateNew() const override;
    void UpdateName() const override;
    void PropagateSelect() override;

    CellPtr GetHourType() const { return GetRefCell(0); }
};

// A period number header (kind 19, memory only): the name's single digit 1..9 gives period 0..8.
class CellSimpleHour : public CellBase2 {
public:
    CellSimpleHour() = default;

    int GetCellType() const override { return CellKind::SimpleHour; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void UpdateByName() override;

    int GetPeriod() const { return m_period; }

private:
    std::int32_t m_period = -1;
};

// A weekday header (kind 20, memory only): a name of one weekday kanji gives 1..7.
class CellSimpleDayOfWeek : public CellBase2 {
public:
    CellSimpleDayOfWeek() = default;

    int GetCellType() const override { return CellKind::SimpleDayOfWeek; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void UpdateByName() override;

    int GetWeekday() const { return m_weekday; }

private:
    std::int32_t m_weekday = 0;
};

// The twin hour type of a subject shared with hour types; empty for a cell that is not a subject.
CellPtr CreateHourTypeFromSubject(const CellPtr& subject);
// The twin subject of an hour type; the subject it counts as is found by name in the active document.
CellPtr CreateSubjectFromHourType(const CellPtr& hourType);
