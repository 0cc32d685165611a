// The stored form of the warning conditions: every field is a text, numbers as decimal texts.

#include "WarningConditionBase.h"

#include <string>

namespace {

// The text told to the user when the reading of the conditions had to stop.
const char* const kRestLostText =
    "ファイルのこれより後の内容は読み込んでいないため、このまま保存すると失われます。";

// Names the record by its position, because its name has not been read when the kind turns out to
// be unknown.
std::string UnknownKindWarning(unsigned position, std::int32_t kind)
{
    return "警告条件の" + std::to_string(position) + "件目は、このバージョンでは読み込めない種類(" +
           std::to_string(kind) + ")です。" + kRestLostText;
}

std::string UnknownSelectorWarning(const std::string& name)
{
    return "警告条件「" + name + "」は、このバージョンでは読み込めない設定を含んでいます。" + kRestLostText;
}

// Keeps the low 8 bits of each value, to fit the std::uint8_t that ReadValueList reads into: 0 to
// 255 come back unchanged, while -1 is written as 255 and stays 255.
void WriteValueList(SerializeArchive& ar, const std::vector<std::int32_t>& values)
{
    ar.WriteUIntText(static_cast<std::uint32_t>(values.size()));
    for (std::int32_t v : values)
        ar.WriteIntText(v & 0xFF);
}

std::vector<std::int32_t> ReadValueList(SerializeArchive& ar)
{
    std::uint32_t count = 0;
    ar.ReadUIntText(count);
    ar.CheckCount(count, 1);
    std::vector<std::int32_t> values;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t v = 0;
        ar.ReadNumberText(v);
        values.push_back(v);
    }
    return values;
}

} // namespace

// The order is the format: ReadCommon takes the same fields one by one, and the part from
// WriteParam comes last because the reader fetches it with a separate ReadParam call.
void WarningConditionBase::Write(SerializeArchive& ar) const
{
    ar.WriteUIntText(0);
    ar.WriteString(m_name);
    ar.WriteUIntText(m_mask);
    WriteValueList(ar, m_days);
    WriteValueList(ar, m_periods);
    ar.WriteIntText(m_show ? 1 : 0);
    ar.WriteUIntText(static_cast<std::uint32_t>(m_drawType) & 0xFFFF);
    ar.WriteUIntText(m_color);
    WriteParam(ar);
}

void WarningConditionBase::ReadCommon(SerializeArchive& ar)
{
    std::uint32_t leading = 0;
    // Read to move past the number that Write puts first; its value is not used.
    ar.ReadUIntText(leading);
    m_name = ar.ReadString();
    ar.ReadUIntText(m_mask);
    m_days = ReadValueList(ar);
    m_periods = ReadValueList(ar);
    ar.ReadBoolText(m_show);
    std::uint16_t drawType = 0;
    ar.ReadShortText(drawType);
    m_drawType = drawType;
    ar.ReadUIntText(m_color);
}

// Stores names without their cell kind, so whoever calls ReadCellList has to supply it. Empty
// entries are written too, which keeps the count in step with the strings that follow.
void WriteCellList(SerializeArchive& ar, const WarningCellList& list)
{
    ar.WriteUIntText(static_cast<std::uint32_t>(list.size()));
    for (const WarningCellRef& ref : list)
        ar.WriteString(ref.IsEmpty() ? std::string() : ref.GetName());
}

// Replaces the list. It can end up shorter than the stored count, as empty names take part in the
// count but are dropped.
void ReadCellList(SerializeArchive& ar, WarningCellList& list, int kind)
{
    list.clear();
    std::uint32_t count = 0;
    ar.ReadUIntText(count);
    ar.CheckCount(count, 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name = ar.ReadString();
        // An empty name is an empty entry, which names nothing and is not kept.
        if (!name.empty())
            list.emplace_back(kind, std::move(name));
    }
}

void WriteWarningConditionList(SerializeArchive& ar, const std::vector<WarningConditionPtr>& conditions)
{
    // The count goes out before the records, so null entries are left out of it first; both loops
    // must skip the same ones.
    std::uint32_t count = 0;
    for (const WarningConditionPtr& c : conditions)
        if (c)
            ++count;
    ar.WriteUIntText(count);
    for (const WarningConditionPtr& c : conditions) {
        if (!c)
            continue;
        ar.WriteIntText(c->GetType());
        c->Write(ar);
    }
}

// On false, conditions keeps the records read before the failing one, and a warning has been added
// to the archive. Records carry no length, so one that is not understood cannot be stepped over,
// and the archive is left inside it.
bool ReadWarningConditionList(SerializeArchive& ar, WarningConditionDocument* doc,
                              std::vector<WarningConditionPtr>& conditions)
{
    conditions.clear();
    std::uint32_t count = 0;
    ar.ReadUIntText(count);
    // A condition record holds at least its kind and eleven common fields, one byte each.
    ar.CheckCount(count, 12);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0;
        ar.ReadUIntText(kind);
        WarningConditionPtr condition = CreateWarningCondition(doc, kind);
        if (!condition) {
            ar.AddWarning(UnknownKindWarning(i + 1, kind));
            return false;
        }
        // ReadCommon has to come first: it matches the stored order, and the warning below needs
        // the name it reads.
        condition->ReadCommon(ar);
        if (!condition->ReadParam(ar, doc)) {
            ar.AddWarning(UnknownSelectorWarning(condition->GetName()));
            return false;
        }
        conditions.push_back(std::move(condition));
    }
    return true;
}
