#pragma once

#include "CellBase2.h"

#include <cstdint>
#include <string>
#include <vector>

// Plain values and column headers of the year plan.

// A text of a year-plan field (kind 14); the name is the text.
class CellText : public CellBase2 {
public:
    CellText() = default;
    CellText(const std::string& text, int fieldType);

    int GetCellType() const override { return CellKind::Text; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;

    int GetFldType() const { return m_fieldType; }

private:
    std::int32_t m_fieldType = 0;
};

// A number (kind 15).
class CellInt : public CellBase2 {
public:
    CellInt() = default;

    int GetCellType() const override { return CellKind::Int; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    bool IsSameName(const CellBase2& other) const override;
    void SerializeFields(SerializeArchive& ar) override;

    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    std::int32_t m_value = 0;
};

// A column header of the year plan (kind 16): one field of the day rows. Its whole text form travels
// in the plan's tagged sections.
class CellFldName : public CellBase2 {
public:
    CellFldName() = default;
    CellFldName(const std::string& title, int fieldType, std::uint32_t width14, std::uint32_t width16,
                std::uint32_t width18);

    int GetCellType() const override { return CellKind::FldName; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    // "$YEAR<slot>" replaced by the name of that grade of the active document.
    std::string GetExpandedName() const override;
    bool IsSameName(const CellBase2& other) const override;
    void SerializeFields(SerializeArchive& ar) override;
    void SerializeTextFields(SerializeArchive& ar) override;

    int GetFldType() const { return m_fieldType; }
    bool IsExtendedField() const { return m_extended; }
    bool IsShow() const { return m_shown; }
    bool IsWeekUnit() const { return m_perWeek; }

    std::int32_t m_fieldType = 0;
    bool m_extended = false;
    bool m_shown = true;
    bool m_perWeek = false;
    std::int32_t m_gradeSlot = -1;
    std::vector<std::uint32_t> m_widths; // grid font sizes 14, 16, 18
    std::string m_description;
    std::string m_secondText;

private:
    void CopyOwn(const CellFldName& from);
    bool SameOwn(const CellFldName& other) const;
};
