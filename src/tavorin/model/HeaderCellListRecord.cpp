// The header-list record: the cells in order, then (from format 3) the names of each cell's members.

#include "HeaderCellListBase.h"

#include "Archive.h"
#include "CellMaster.h"

namespace {

std::int32_t ToInt32(size_t count)
{
    return static_cast<std::int32_t>(count);
}

// A count read from the file: negative is as wrong as too large.
std::uint32_t ReadCheckedCount(SerializeArchive& ar, std::size_t minBytesEach)
{
    const std::int32_t count = ar.ReadInt32();
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, "negative count in header list");
    ar.CheckCount(static_cast<std::uint64_t>(count), minBytesEach);
    return static_cast<std::uint32_t>(count);
}

} // namespace

void HeaderCellListBase::SerializeCellExtra(SerializeArchive& /*ar*/, CellPtr& /*entry*/)
{
}

void HeaderCellListBase::SerializeExtra(SerializeArchive& /*ar*/)
{
}

void HeaderCellListBase::Serialize(SerializeArchive& ar)
{
    const bool hasMembers = static_cast<std::int32_t>(ar.version) > 2;
    if (ar.IsStoring()) {
        ar.WriteInt32(ToInt32(m_cells.size()));
        for (CellPtr& entry : m_cells) {
            if (!entry) {
                ar.WriteByte(0);
                continue;
            }
            entry->Serialize(ar);
            SerializeCellExtra(ar, entry);
        }
        if (hasMembers)
            WriteMemberNames(ar);
        SerializeExtra(ar);
        return;
    }

    // Every entry takes at least its kind byte.
    const std::uint32_t count = ReadCheckedCount(ar, 1);
    CellVector cells;
    for (std::uint32_t i = 0; i < count; ++i) {
        const int kind = ar.ReadByte();
        if (kind == 0) {
            cells.push_back(nullptr);
            continue;
        }
        CellPtr cell = CreateCellByType(kind);
        // Nothing after an unknown record can be read: its length is not in the file.
        if (!cell)
            throw CArchiveException(CArchiveException::badClass, "unknown cell kind in header list");
        cell->Serialize(ar);
        SerializeCellExtra(ar, cell);
        cells.push_back(std::move(cell));
    }
    SetCells(cells, true);
    if (hasMembers)
        ReadMemberNames(ar);
    SerializeExtra(ar);
}

void HeaderCellListBase::WriteMemberNames(SerializeArchive& ar)
{
    ar.WriteInt32(ToInt32(m_cells.size()));
    for (const CellPtr& entry : m_cells) {
        const CellVector members = entry ? entry->GetMemberCells() : CellVector();
        ar.WriteInt32(ToInt32(members.size()));
        for (const CellPtr& member : members)
            ar.WriteString(member->GetName());
    }
}

void HeaderCellListBase::ReadMemberNames(SerializeArchive& ar)
{
    const bool oldClassFlags = static_cast<std::int32_t>(ar.version) < 5;
    // Each entry takes at least its 32-bit member count.
    const std::uint32_t count = ReadCheckedCount(ar, 4);
    // The whole section is read even when it names more entries than the list has, so the records
    // after it stay in step; entries beyond the list are dropped.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t memberCount = ReadCheckedCount(ar, 1);
        std::vector<std::string> names;
        for (std::uint32_t m = 0; m < memberCount; ++m)
            names.push_back(ar.ReadString());
        if (i >= m_cells.size() || !m_cells[i])
            continue;
        const CellPtr cell = m_cells[i];
        CellVector members;
        for (const std::string& name : names) {
            CellPtr found = GetCellByName(name);
            if (found && found != cell)
                members.push_back(std::move(found));
        }
        cell->SetMemberCells(members);
        if (oldClassFlags && cell->GetCellType() == CellKind::Room)
            static_cast<CellRoom2&>(*cell).m_alwaysInSums = members.empty();
    }
}
