// The hour types held in the holding places with the columns of lessons they carry. A holding place's
// block stores such a cell as its kind byte alone, which every reader takes for an empty place, so they
// have a tagged section of their own, written last and only when something is held so.
//
// A reader that does not know the section reads its payload as further tags, keeps them and writes
// them back in order, also after it changed the lists. So the payload is a count and that many texts of
// at most kMaxTagBytes hexadecimal digits, which spell a record:
//   uint32 entries; per entry: uint32 holding place (0 or 1), uint32 row, text hour-type name,
//   uint32 places; per place a byte, 0 for none or 6 for a lesson, which is followed by the texts of
//   its teacher, class and subject names (empty for none) and the rest of a lesson record (comment,
//   both colours, emphasis).
// The lessons name their items because such a reader may have deleted or reordered items meanwhile: a
// lesson naming one that is no longer listed is left out, and named in the warning after opening,
// rather than given to the item now at its place.
//
// The tags of the section:
//   "WorkAreaHourTypeList"   the first form: each place a cell record of the holding place's block,
//                            its items by list position. Still read, as it stands.
//   "WorkAreaHourTypeList2"  the lessons' items by name, as above. A reader of the first form keeps
//                            it as unclaimed tags.

#include "Archive.h"
#include "CellLesson.h"
#include "CellPeriod.h"
#include "DocFileCells.h"
#include "DocFileFormat.h"
#include "DocFileTags.h"
#include "MatrixWorkAreaList2.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>
#include <optional>

namespace {

const char* const kTagHeldByPosition = "WorkAreaHourTypeList";
const char* const kTagHeldByName = "WorkAreaHourTypeList2";

// Holding place, row, a name's length byte and the count of carried places.
constexpr std::size_t kMinHeldEntryBytes = 13;

std::string HeldColumnsUnreadableWarning(std::uint32_t entry)
{
    return FormatStr("退避場所に置いた時間コマの列の記録が壊れているため、%u列目から後を読み込めませんでした。", entry);
}

std::string HeldColumnUnnamedWarning(std::uint32_t entry)
{
    return FormatStr("退避場所に置いた時間コマの%u列目は名前が読めないため、読み込めませんでした。", entry);
}

std::string ItemsLeftOutWarning(const std::string& hourType, const std::vector<std::string>& items)
{
    return "退避場所に置いた時間コマ「" + ShortTextForMessage(hourType) + "」の列から、一覧にない" +
           SerializeArchive::ItemsNamed(items) + "のコマを除きました。";
}

std::string NotLessonsLeftOutWarning(const std::string& hourType)
{
    return "退避場所に置いた時間コマ「" + ShortTextForMessage(hourType) + "」の列から、コマでない記録を除きました。";
}

struct HeldEntry {
    std::uint32_t area = 0;
    std::uint32_t row = 0;
    std::string name;
    CellVector carried;
};

// Reads the record of the section, one entry after the other, and keeps those read whole: damage
// ends the reading with a warning and leaves the rest of the file to be read.
class HeldColumnsRecord {
public:
    HeldColumnsRecord(const DocFileLists& lists, bool byName, SerializeArchive& ar)
        : m_lists(lists), m_byName(byName), m_ar(ar)
    {
    }

    std::vector<HeldEntry> Read()
    {
        std::vector<HeldEntry> entries;
        std::uint32_t count = 0;
        try {
            count = m_ar.ReadUInt32();
            m_ar.CheckCount(count, kMinHeldEntryBytes);
            for (std::uint32_t i = 0; i < count; ++i)
                entries.push_back(ReadEntry());
        } catch (const CArchiveException&) {
            m_ar.AddWarning(HeldColumnsUnreadableWarning(static_cast<std::uint32_t>(entries.size()) + 1));
            return entries;
        }
        // The writer writes the section only with something in it, and nothing after the entries.
        if (count == 0 || m_ar.BytesLeft() > 0)
            m_ar.AddWarning(HeldColumnsUnreadableWarning(count + 1));
        return entries;
    }

private:
    HeldEntry ReadEntry()
    {
        HeldEntry entry;
        entry.area = m_ar.ReadUInt32();
        entry.row = m_ar.ReadUInt32();
        entry.name = m_ar.ReadString();
        const std::uint32_t places = m_ar.ReadUInt32();
        m_ar.CheckCount(places, 1);
        if (entry.area > 1 || entry.row > DocFileLimits::kMaxMatrixSide)
            throw CArchiveException(CArchiveException::badSchema, "held column out of place");
        m_unlisted.clear();
        bool notLessons = false;
        entry.carried.reserve(places);
        for (std::uint32_t p = 0; p < places; ++p) {
            CellPtr cell = m_byName ? ReadNamedPlace() : ReadPlaceByPosition(notLessons);
            entry.carried.push_back(std::move(cell));
        }
        if (!m_unlisted.empty())
            m_ar.AddWarning(ItemsLeftOutWarning(entry.name, m_unlisted));
        if (notLessons)
            m_ar.AddWarning(NotLessonsLeftOutWarning(entry.name));
        return entry;
    }

    // The first form: a cell record of the holding place's block. Only lessons are carried.
    CellPtr ReadPlaceByPosition(bool& notLessons)
    {
        CellPtr cell;
        const int kind = m_ar.ReadByte();
        SerializeCellBase(cell, m_lists, 1).Load(m_ar, kind);
        if (kind == CellKind::None || kind == CellKind::Lesson)
            return cell;
        notLessons = true;
        return nullptr;
    }

    CellPtr ReadNamedPlace()
    {
        const int kind = m_ar.ReadByte();
        if (kind == CellKind::None)
            return nullptr;
        if (kind != CellKind::Lesson)
            throw CArchiveException(CArchiveException::badSchema, "held column: not a lesson");
        const std::optional<CellPtr> teacher = Listed(m_lists.teachers, "先生", m_ar.ReadString());
        const std::optional<CellPtr> room = Listed(m_lists.rooms, "クラス", m_ar.ReadString());
        const std::optional<CellPtr> subject = Listed(m_lists.subjects, "教科", m_ar.ReadString());
        auto lesson = CellClass2::Make(teacher.value_or(nullptr), room.value_or(nullptr), subject.value_or(nullptr));
        LoadLessonDetails(m_ar, *lesson);
        if (!teacher || !room || !subject)
            return nullptr;
        return lesson;
    }

    // The listed item of the name; none for an empty name; nothing, noted for the warning, when no
    // item of the name is listed.
    std::optional<CellPtr> Listed(const HeaderCellListPtr& list, const char* what, const std::string& name)
    {
        if (name.empty())
            return CellPtr();
        if (CellPtr item = ListedByStoredName(list, name))
            return item;
        const std::string noted = what + ("「" + ShortTextForMessage(name) + "」");
        if (std::find(m_unlisted.begin(), m_unlisted.end(), noted) == m_unlisted.end())
            m_unlisted.push_back(noted);
        return std::nullopt;
    }

    const DocFileLists& m_lists;
    bool m_byName;
    SerializeArchive& m_ar;
    std::vector<std::string> m_unlisted; // of the entry being read
};

} // namespace

void DocSerialize::WriteHeldHourTypes(SerializeArchive& ar)
{
    struct Held {
        std::uint32_t area;
        std::uint32_t row;
        CellBase2* cell;
    };
    std::vector<Held> held;
    for (std::uint32_t area = 0; area < 2; ++area) {
        const CellGrid& rows = m_doc.GetWorkArea(static_cast<int>(area))->GetCells();
        for (std::uint32_t row = 0; row < rows.size(); ++row)
            if (!rows[row].empty() && rows[row][0] && rows[row][0]->GetCellType() == CellKind::HourType)
                held.push_back({area, row, rows[row][0].get()});
    }
    if (held.empty())
        return;
    CArchive record(CArchive::store);
    SerializeArchive rar(record, ar.version);
    rar.WriteUInt32(static_cast<std::uint32_t>(held.size()));
    for (const Held& entry : held) {
        rar.WriteUInt32(entry.area);
        rar.WriteUInt32(entry.row);
        rar.WriteString(entry.cell->GetName());
        const CellVector* carried = entry.cell->GetCellList();
        rar.WriteUInt32(carried ? static_cast<std::uint32_t>(carried->size()) : 0);
        if (!carried)
            continue;
        for (const CellPtr& cell : *carried) {
            // A held column carries the lessons of its places, or none.
            if (!cell || cell->GetCellType() != CellKind::Lesson) {
                rar.WriteByte(CellKind::None);
                continue;
            }
            // Items gone from their lists are written as none, as the holding place's block writes them.
            const auto& lesson = static_cast<const CellClass2&>(*cell);
            rar.WriteByte(CellKind::Lesson);
            rar.WriteString(StoredNameOf(lesson.GetTeacher()));
            rar.WriteString(StoredNameOf(lesson.GetRoom()));
            rar.WriteString(StoredNameOf(lesson.GetSubject()));
            StoreLessonDetails(rar, lesson);
        }
    }
    ar.WriteString(kTagHeldByName);
    DocFileTags::WriteRecordAsTags(ar, record.GetData());
}

bool DocSerialize::ReadHeldHourTypes(const std::string& tag, SerializeArchive& ar)
{
    const bool byName = tag == kTagHeldByName;
    if (!byName && tag != kTagHeldByPosition)
        return false;
    const std::optional<std::vector<std::uint8_t>> bytes = DocFileTags::ReadRecordAsTags(ar);
    if (!bytes) {
        ar.AddWarning(HeldColumnsUnreadableWarning(1));
        return true;
    }
    CArchive record(CArchive::load, *bytes);
    SerializeArchive rar(record, ar.version);
    const DocFileLists lists = Lists();
    const std::vector<HeldEntry> entries = HeldColumnsRecord(lists, byName, rar).Read();
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        const HeldEntry& entry = entries[i];
        if (entry.name.empty()) {
            rar.AddWarning(HeldColumnUnnamedWarning(i + 1));
            continue;
        }
        // The held cell was a copy of the listed hour type of its name; one renamed since is made anew.
        const CellPtr listed = m_doc.GetHourTypeList()->GetCellByName(entry.name);
        CellPtr hourType = listed ? listed->Clone() : std::make_shared<CellHourType>(entry.name);
        hourType->SetCellList(entry.carried);
        // The rows of each holding place come in order, so each goes back between the cells it was
        // held between.
        m_doc.GetWorkArea(static_cast<int>(entry.area))->Insert(static_cast<int>(entry.row), hourType);
    }
    ar.AdoptWarnings(rar);
    return true;
}
