/*
 * Declares the calendar cells that plug into CellBase2 through its virtual methods. A date hands
 * the cell list calls on to its CarriedCells member, while a week overrides none of them. The
 * setters for holiday text, week number and Monday just store the value, so keeping a week's
 * number and date in step is up to the caller.
 */
#pragma once

#include "CellBase2.h"
#include "CellCarried.h"
#include "Date.h"

#include <cstdint>
#include <string>

// A day of the year plan (kind 13), a row header named "%4d%02d%02d".
class CellDate : public CellBase2 {
public:
    CellDate() = default;
    CellDate(const Date& date, const std::string& holidayText);

    int GetCellType() const override { return CellKind::Date; }
    CellPtr CreateNew() const override;
    bool SetCellList(const CellVector& cells) override { return m_carried.Set(cells); }
    // Points at the live list, so changes made through it skip the comparison in Set, and the
    // pointer is good only while this cell exists.
    CellVector* GetCellList() override { return &m_carried.cells; }
    bool IsCellListEmpty() const override { return m_carried.IsEmpty(); }
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    bool IsSameName(const CellBase2& other) const override;
    void SerializeFields(SerializeArchive& ar) override;

    const Date& GetDate() const { return m_date; }
    const std::string& GetHolidayText() const { return m_holidayText; }
    // Changes the text alone; the cell's name, made from the date in the constructor, stays as it
    // is.
    void SetHolidayText(const std::string& text) { m_holidayText = text; }

private:
    std::string m_holidayText;
    Date m_date;
    CarriedCells m_carried;
};

// One week of the school year (kind 11): its number and its Monday.
class CellWeek : public CellBase2 {
public:
    CellWeek() = default;

    int GetCellType() const override { return CellKind::Week; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    bool IsSameName(const CellBase2& other) const override;

    int GetWeekNumber() const { return m_weekNumber; }
    void SetWeekNumber(int number) { m_weekNumber = number; }
    const Date& GetDate() const { return m_date; }
    // Stored as given: a date that is not a Monday is neither refused nor moved.
    void SetDate(const Date& monday) { m_date = monday; }

private:
    std::int32_t m_weekNumber = 0;
    Date m_date;
};
