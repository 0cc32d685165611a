/*
 * Implements the text, number and field title cells: how each is created, copied, compared and
 * stored. Copying and comparing cast the other cell unchecked, so it must be of the same class. A
 * field title keeps its settings in step through CopyOwn and SameOwn, which the virtual methods
 * call. It has two stored forms, a short one with just the field type and a text one with names,
 * colors and all settings, and each must be read in the order it was written.
 */
#include "CellField.h"

#include "CellMaster.h"
#include "DocumentServices.h"

#include <cstdio>

// ---------------------------------------------------------------------------------------------------
// CellText and CellInt

CellText::CellText(const std::string& text, int fieldType) : CellBase2(text, 0), m_fieldType(fieldType) {}

CellPtr CellText::CreateNew() const { return std::make_shared<CellText>(); }

void CellText::CopyFields(const CellBase2& other) { m_fieldType = static_cast<const CellText&>(other).m_fieldType; }

void CellText::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellText&>(newCell).m_fieldType = m_fieldType; }

bool CellText::IsEqualFields(const CellBase2& other) const
{
    return m_fieldType == static_cast<const CellText&>(other).m_fieldType;
}

CellPtr CellInt::CreateNew() const { return std::make_shared<CellInt>(); }

void CellInt::CopyFields(const CellBase2& other) { m_value = static_cast<const CellInt&>(other).m_value; }

void CellInt::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellInt&>(newCell).m_value = m_value; }

bool CellInt::IsEqualFields(const CellBase2& other) const { return m_value == static_cast<const CellInt&>(other).m_value; }

// Here the value stands in for the name, so two numbers match when their values do, whatever their
// names.
bool CellInt::IsSameName(const CellBase2& other) const { return IsEqualFields(other); }

void CellInt::SerializeFields(SerializeArchive& ar)
{
    if (ar.IsStoring())
        ar.WriteInt32(m_value);
    else
        m_value = ar.ReadInt32();
}

// ---------------------------------------------------------------------------------------------------
// CellFldName

CellFldName::CellFldName(const std::string& title, int fieldType, std::uint32_t width14, std::uint32_t width16,
                         std::uint32_t width18)
    : CellBase2(title, 0), m_fieldType(fieldType), m_widths{width14, width16, width18}
{
}

CellPtr CellFldName::CreateNew() const { return std::make_shared<CellFldName>(); }

// Serves both copy directions. A new setting must be added here, in SameOwn and in both halves of
// SerializeTextFields, or it is lost in copies, ignored in comparisons or not stored.
void CellFldName::CopyOwn(const CellFldName& from)
{
    m_fieldType = from.m_fieldType;
    m_extended = from.m_extended;
    m_shown = from.m_shown;
    m_perWeek = from.m_perWeek;
    m_gradeSlot = from.m_gradeSlot;
    m_widths = from.m_widths;
    m_description = from.m_description;
    m_secondText = from.m_secondText;
}

bool CellFldName::SameOwn(const CellFldName& o) const
{
    return m_fieldType == o.m_fieldType && m_extended == o.m_extended && m_shown == o.m_shown &&
           m_perWeek == o.m_perWeek && m_gradeSlot == o.m_gradeSlot && m_widths == o.m_widths &&
           m_description == o.m_description && m_secondText == o.m_secondText;
}

void CellFldName::CopyFields(const CellBase2& other) { CopyOwn(static_cast<const CellFldName&>(other)); }

void CellFldName::CopyFieldsTo(CellBase2& newCell) const { static_cast<CellFldName&>(newCell).CopyOwn(*this); }

bool CellFldName::IsEqualFields(const CellBase2& other) const { return SameOwn(static_cast<const CellFldName&>(other)); }

// Two fields are the same by their settings; the title does not count.
bool CellFldName::IsSameName(const CellBase2& other) const { return SameOwn(static_cast<const CellFldName&>(other)); }

std::string CellFldName::GetExpandedName() const
{
    std::string name = GetName();
    DocumentServices* doc = GetActiveDocServices();
    // Without an active document, or with a slot outside the year types, the title is returned
    // with its tag unexpanded. With three year types, slots 0 to 2 are valid.
    if (!doc || m_gradeSlot < 0 || m_gradeSlot >= doc->GetMasterCount(CellKind::YearType))
        return name;
    // 24 characters are enough: "$YEAR", at most ten digits for a slot that is not negative here,
    // and the closing zero make 16.
    char tag[24];
    std::snprintf(tag, sizeof tag, "$YEAR%d", static_cast<int>(m_gradeSlot));
    const std::string grade = GetYearTypeName(m_gradeSlot);
    const std::string key(tag);
    // Replaces each occurrence of the tag; with slot 2, "$YEAR2" becomes the name of year type 2.
    // The search goes on behind the inserted name, so a name that itself contains the tag cannot
    // loop forever.
    for (size_t at = name.find(key); at != std::string::npos; at = name.find(key, at + grade.size()))
        name.replace(at, key.size(), grade);
    return name;
}

void CellFldName::SerializeFields(SerializeArchive& ar)
{
    if (ar.IsStoring())
        ar.WriteInt32(m_fieldType);
    else
        m_fieldType = ar.ReadInt32();
}

void CellFldName::SerializeTextFields(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(GetName());
        ar.WriteUIntText(GetTextColor());
        ar.WriteUIntText(GetBkColor());
        ar.WriteString(GetRawShortName());
        ar.WriteIntText(m_fieldType);
        ar.WriteByteText(m_extended ? 1 : 0);
        ar.WriteByteText(m_shown ? 1 : 0);
        ar.WriteByteText(m_perWeek ? 1 : 0);
        ar.WriteIntText(m_gradeSlot);
        // The count goes before the widths so that the reader knows how many follow.
        ar.WriteUIntText(static_cast<std::uint32_t>(m_widths.size()));
        for (std::uint32_t width : m_widths)
            ar.WriteUIntText(width);
        ar.WriteString(m_description);
        ar.WriteString(m_secondText);
        return;
    }
    const std::string name = ar.ReadString();
    std::uint32_t textColor = 0;
    std::uint32_t bkColor = 0;
    ar.ReadUIntText(textColor);
    ar.ReadUIntText(bkColor);
    const std::string shortName = ar.ReadString();
    // The short name is stored behind the colors, so both names are set together once all four
    // values have been read.
    SetNamesRaw(name, shortName);
    SetColorsRaw(textColor, bkColor);
    ar.ReadUIntText(m_fieldType);
    ar.ReadBoolText(m_extended);
    ar.ReadBoolText(m_shown);
    ar.ReadBoolText(m_perWeek);
    m_gradeSlot = ar.ReadIndexText();
    std::uint32_t count = 0;
    ar.ReadUIntText(count);
    // Checked before the vector is sized, so that a damaged count is not used as an allocation
    // size.
    ar.CheckCount(count, 1); // every width is at least its one-byte length prefix
    // The list takes the stored length, so after reading it need not hold the three widths that
    // the constructor sets.
    m_widths.assign(count, 0);
    for (std::uint32_t& width : m_widths)
        ar.ReadUIntText(width);
    m_description = ar.ReadString();
    m_secondText = ar.ReadString();
}
