#include "HeaderLists.h"

#include "Archive.h"
#include "Log.h"
#include "TextUtils.h"
#include "ThrowException.h"

#include <cstdint>

namespace {

// The source name the file reader's error messages have always named.
constexpr const char* kListSource = "headercelllist";

// A count read from the file, checked against what is left before anything is read for it.
std::uint32_t ReadCheckedCount(SerializeArchive& ar, std::size_t minBytesEach)
{
    const std::int32_t count = ar.ReadInt32();
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, "negative count in header list");
    ar.CheckCount(static_cast<std::uint64_t>(count), minBytesEach);
    return static_cast<std::uint32_t>(count);
}

bool ContainsAny(const std::string& text, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (text.find(p) != std::string::npos)
            return true;
    return false;
}

} // namespace

// ---- hour list ----

void HeaderHourCellList::SerializeExtra(SerializeArchive& ar)
{
    if (!ar.IsLoading())
        return;
    for (const CellPtr& cell : GetCells()) {
        if (!cell || cell->GetCellType() != CellKind::Hour)
            continue;
        const auto& hour = static_cast<const CellHour2&>(*cell);
        cell->SetName(CellHour2::NameOf(hour.GetDate(), hour.GetPeriod()), "");
    }
}

// ---- subject list ----

void HeaderSubjectCellList::SerializeExtra(SerializeArchive& ar)
{
    const auto version = static_cast<std::int32_t>(ar.version);
    if (version < 3)
        return;
    if (ar.IsStoring()) {
        ar.WriteInt32(static_cast<std::int32_t>(GetCount()));
        for (const CellPtr& cell : GetCells()) {
            CellPtr same;
            if (cell && cell->GetCellType() == CellKind::Subject)
                same = static_cast<const CellSubject2&>(*cell).GetSameSubject();
            ar.WriteString(same ? same->GetName() : std::string());
        }
        return;
    }
    // All texts are read even past the list's end, so the records after this one stay in step.
    const std::uint32_t count = ReadCheckedCount(ar, 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string name = ar.ReadString();
        if (i >= GetCount())
            continue;
        const CellPtr& cell = GetCells()[i];
        if (!cell || cell->GetCellType() != CellKind::Subject)
            continue;
        const CellPtr found = GetCellByName(name);
        if (!found)
            continue;
        auto& subject = static_cast<CellSubject2&>(*cell);
        subject.SetSameSubject(found);
        // Older files knew no team-teaching flag; these subjects were taught that way.
        if (version < 22 && ContainsAny(name, {"算", "数", "英"}))
            subject.m_teamTeaching = true;
    }
}

// ---- teacher list ----

void HeaderTeacherCellList::SerializeCellExtra(SerializeArchive& ar, CellPtr& entry)
{
    if (!m_subjectList || !m_roomList || !entry || entry->GetCellType() != CellKind::Teacher || ar.version == 0)
        return;
    auto& teacher = static_cast<CellTeacher2&>(*entry);
    if (ar.IsStoring())
        WriteTeacherLinks(ar, teacher);
    else
        ReadTeacherLinks(ar, teacher);
}

void HeaderTeacherCellList::WriteTeacherLinks(SerializeArchive& ar, const CellTeacher2& teacher)
{
    // A subject in charge that left the subject list is dropped from the record (and traced) rather
    // than failing the save: otherwise the user could never save again.
    std::vector<std::int32_t> indexes;
    for (const CellPtr& subject : teacher.GetSubjects()) {
        const int index = m_subjectList->IndexOf(subject.get());
        if (index >= 0 && static_cast<unsigned>(index) < m_subjectList->GetCount()) {
            indexes.push_back(index);
            continue;
        }
        Log log("HeaderTeacherCellList::SerializeCellExtra", false, false);
        log.WriteString("先生の担当教科に無効な教科が入っていました。 " + teacher.GetName() + " / " +
                        subject->GetName());
    }
    ar.WriteInt32(static_cast<std::int32_t>(indexes.size()));
    for (std::int32_t index : indexes)
        ar.WriteInt32(index);
    const CellPtr homeRoom = teacher.GetHomeRoom();
    ar.WriteInt32(homeRoom ? m_roomList->IndexOf(homeRoom.get()) : -1);
}

void HeaderTeacherCellList::ReadTeacherLinks(SerializeArchive& ar, CellTeacher2& teacher)
{
    const std::uint32_t count = ReadCheckedCount(ar, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::uint32_t>(ar.ReadInt32());
        if (index >= m_subjectList->GetCount())
            ThrowError(ThrowException(kListSource, __LINE__), ERRTYPE_MESSAGE, " 該当するインデックスが見つかりません。");
        teacher.AddSubject(m_subjectList->GetCells()[index]);
    }
    const auto homeRoom = static_cast<std::uint32_t>(ar.ReadInt32());
    if (homeRoom < m_roomList->GetCount())
        teacher.SetHomeRoom(m_roomList->GetCells()[homeRoom]);
}
