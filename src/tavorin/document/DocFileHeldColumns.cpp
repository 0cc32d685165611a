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
// lesson naming a class or subject that is no longer listed is left out, and named in the warning after
// opening, rather than given to the item now at its place. A lesson naming a teacher no longer listed
// (deleted there) keeps that name: it stays held, as it does before a save, and goes back once a teacher
// of that name is listed.
//
// A held column keeps a lesson whose teacher was deleted: it goes back to a teacher of that name listed
// again. Neither the holding place's block (a teacher by list position) nor the hour types' section
// can carry that name, since a reader of the hour types' section before this one leaves out a lesson
// naming a teacher it does not list; the names have a section of their own, its record spelt the same
// way:
//   uint32 entries; per entry: uint32 holding place, uint32 row, uint32 place, texts of the held
//   column's name, the teacher's name, and the lesson's class and subject names (empty for none).
// An entry is taken only where the place still holds a lesson of that class and subject without a
// teacher, in a column of that name: a reader keeping the section as tags may have changed the holding
// place meanwhile.
//
// The tags of the sections:
//   "WorkAreaHourTypeList"       the first form: each place a cell record of the holding place's block,
//                                its items by list position. Still read, as it stands.
//   "WorkAreaHourTypeList2"      the lessons' items by name, as above. A reader of the first form keeps
//                                it as unclaimed tags.
//   "WorkAreaHeldColumnTeachers" the teachers no longer listed of held columns' lessons, by name.
//
// A writer writes its own sections before the tags it keeps, so where the file holds the hour types'
// section more than once (in both forms: saved here, then by a reader of the first form only), the
// first is the last writer's: it is read, and the later ones, kept from an earlier save whose holding
// place has changed since, are dropped and their columns named in the warning after opening. So are
// later sections of the teachers' names.

#include "Archive.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "DocFileCells.h"
#include "DocFileFormat.h"
#include "DocFileHeldColumns.h"
#include "DocFileTags.h"
#include "DocHeldColumnReturn.h"
#include "MatrixWorkAreaList2.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

#include <algorithm>
#include <optional>

namespace {

const char* const kTagHeldByPosition = "WorkAreaHourTypeList";
const char* const kTagHeldByName = "WorkAreaHourTypeList2";
const char* const kTagColumnTeachers = "WorkAreaHeldColumnTeachers";

// Holding place, row, a name's length byte and the count of carried places.
constexpr std::size_t kMinHeldEntryBytes = 13;
// Holding place, row, place and four names' length bytes.
constexpr std::size_t kMinTeacherEntryBytes = 16;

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

std::string ColumnTeachersUnreadableWarning()
{
    return "退避場所に置いた列のコマの、一覧にない先生の名前の記録が壊れているため、その先生の名前の一部を読み込めませんでした。";
}

// The names as a message quotes them, each once however often it was dropped.
std::vector<std::string> EachNamedOnce(const std::vector<std::string>& names)
{
    std::vector<std::string> named;
    for (const std::string& each : names)
        if (const std::string name = "「" + ShortTextForMessage(each) + "」";
            std::find(named.begin(), named.end(), name) == named.end())
            named.push_back(name);
    return named;
}

std::string LaterHeldColumnsDroppedWarning(const std::vector<std::string>& columns)
{
    const std::vector<std::string> named = EachNamedOnce(columns);
    return "退避場所に置いた時間コマの列の記録が2つ以上あるため、最後の保存で書かれた記録を読み込み、それより前の保存で書かれた記録の列" +
           (named.empty() ? std::string() : SerializeArchive::ItemsNamed(named)) +
           "は読み込みませんでした。その列がまだ要るなら、もう一度退避場所に置いてください。";
}

std::string LaterColumnTeachersDroppedWarning(const std::vector<std::string>& teachers)
{
    const std::vector<std::string> named = EachNamedOnce(teachers);
    return "退避場所に置いた列のコマの、一覧にない先生の名前の記録が2つ以上あるため、最後の保存で書かれた記録を読み込み、それより前の記録の先生" +
           SerializeArchive::ItemsNamed(named) + "は読み込みませんでした。";
}

// A teacher no longer listed, for a lesson to name: the reference stands for the listed teacher of the
// name, or none, as a reference to a deleted teacher does.
CellPtr DepartedTeacher(const std::string& name)
{
    auto teacher = std::make_shared<CellTeacher2>();
    teacher->SetName(name);
    teacher->SetLeftList(true);
    return teacher;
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
        const std::string teacherName = m_ar.ReadString();
        const std::optional<CellPtr> room = Listed(m_lists.rooms, "クラス", m_ar.ReadString());
        const std::optional<CellPtr> subject = Listed(m_lists.subjects, "教科", m_ar.ReadString());
        CellPtr teacher = ListedByStoredName(m_lists.teachers, teacherName);
        if (!teacher && !teacherName.empty())
            teacher = DepartedTeacher(teacherName);
        auto lesson = CellClass2::Make(teacher, room.value_or(nullptr), subject.value_or(nullptr));
        LoadLessonDetails(m_ar, *lesson);
        if (!room || !subject)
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
            // Items gone from their lists are written as none, as the holding place's block writes them
            // (a teacher's name goes to the teachers' section).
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

// The teachers no longer listed of lessons that held columns carry.
void DocSerialize::WriteHeldColumnTeachers(SerializeArchive& ar)
{
    CArchive record(CArchive::store);
    SerializeArchive rar(record, ar.version);
    std::uint32_t entries = 0;
    for (std::uint32_t area = 0; area < 2; ++area) {
        const CellGrid& rows = m_doc.GetWorkArea(static_cast<int>(area))->GetCells();
        for (std::uint32_t row = 0; row < rows.size(); ++row) {
            CellBase2* column = rows[row].empty() ? nullptr : rows[row][0].get();
            const int kind = column ? column->GetCellType() : CellKind::None;
            const CellVector* carried = kind == CellKind::Hour || kind == CellKind::HourType ? column->GetCellList() : nullptr;
            if (!carried)
                continue;
            for (std::uint32_t place = 0; place < carried->size(); ++place) {
                const auto* lesson = dynamic_cast<const CellClass2*>((*carried)[place].get());
                const std::string teacher = lesson && !lesson->GetTeacher() ? DocRules::GivenName(*lesson, 0) : "";
                if (teacher.empty())
                    continue;
                rar.WriteUInt32(area);
                rar.WriteUInt32(row);
                rar.WriteUInt32(place);
                rar.WriteString(column->GetName());
                rar.WriteString(teacher);
                rar.WriteString(StoredNameOf(lesson->GetRoom()));
                rar.WriteString(StoredNameOf(lesson->GetSubject()));
                ++entries;
            }
        }
    }
    if (entries == 0)
        return;
    CArchive counted(CArchive::store);
    SerializeArchive car(counted, ar.version);
    car.WriteUInt32(entries);
    std::vector<std::uint8_t> bytes = counted.GetData();
    const std::vector<std::uint8_t>& body = record.GetData();
    bytes.insert(bytes.end(), body.begin(), body.end());
    ar.WriteString(kTagColumnTeachers);
    DocFileTags::WriteRecordAsTags(ar, bytes);
}

bool DocSerialize::ReadHeldHourTypes(const std::string& tag, SerializeArchive& ar)
{
    if (!m_heldReading)
        m_heldReading = std::make_unique<HeldColumnsReading>();
    return m_heldReading->Read(tag, ar, Lists());
}

void DocSerialize::PutHeldColumns(SerializeArchive& ar)
{
    if (m_heldReading)
        m_heldReading->Finish(m_doc, ar);
    m_heldReading.reset();
}

// ---------------------------------------------------------------------------------------------------

namespace {

struct TeacherEntry {
    std::uint32_t area = 0;
    std::uint32_t row = 0;
    std::uint32_t place = 0;
    std::string column;
    std::string teacher;
    std::string room;
    std::string subject;
};

std::vector<TeacherEntry> ReadTeacherEntries(SerializeArchive& rar)
{
    std::vector<TeacherEntry> entries;
    try {
        const std::uint32_t count = rar.ReadUInt32();
        rar.CheckCount(count, kMinTeacherEntryBytes);
        for (std::uint32_t i = 0; i < count; ++i) {
            TeacherEntry entry;
            entry.area = rar.ReadUInt32();
            entry.row = rar.ReadUInt32();
            entry.place = rar.ReadUInt32();
            entry.column = rar.ReadString();
            entry.teacher = rar.ReadString();
            entry.room = rar.ReadString();
            entry.subject = rar.ReadString();
            entries.push_back(std::move(entry));
        }
    } catch (const CArchiveException&) {
        rar.AddWarning(ColumnTeachersUnreadableWarning());
        return entries;
    }
    if (entries.empty() || rar.BytesLeft() > 0)
        rar.AddWarning(ColumnTeachersUnreadableWarning());
    return entries;
}

// The entry's lesson gets its teacher's name back where the place still holds it as written.
void PutTeacherName(CTavorinDoc& doc, const TeacherEntry& entry)
{
    if (entry.area > 1 || entry.teacher.empty())
        return;
    MatrixWorkAreaList2& area = *doc.GetWorkArea(static_cast<int>(entry.area));
    const CPoint at(0, static_cast<int>(entry.row));
    CellBase2* column = entry.row < area.GetRowCount() && area.IsValidPos(at) ? area.GetCell(at) : nullptr;
    const int kind = column ? column->GetCellType() : CellKind::None;
    if ((kind != CellKind::Hour && kind != CellKind::HourType) || column->GetName() != entry.column)
        return;
    const CellVector* carried = column->GetCellList();
    if (!carried || entry.place >= carried->size())
        return;
    auto* lesson = dynamic_cast<CellClass2*>((*carried)[entry.place].get());
    if (!lesson || lesson->GetTeacher() || StoredNameOf(lesson->GetRoom()) != entry.room ||
        StoredNameOf(lesson->GetSubject()) != entry.subject)
        return;
    lesson->SetRefCell(0, DepartedTeacher(entry.teacher), CellKind::Teacher);
}

} // namespace

struct HeldColumnsReading::Sections {
    bool columnsRead = false;
    std::vector<HeldEntry> columns;
    bool teachersRead = false;
    std::vector<TeacherEntry> teachers;
    // Of the sections read after the first of their kind.
    std::vector<std::string> droppedColumns;
    std::vector<std::string> droppedTeachers;
    bool columnsDropped = false;
    bool teachersDropped = false;
};

HeldColumnsReading::HeldColumnsReading() : m_sections(std::make_unique<Sections>()) {}
HeldColumnsReading::~HeldColumnsReading() = default;

bool HeldColumnsReading::Read(const std::string& tag, SerializeArchive& ar, const DocFileLists& lists)
{
    const bool byName = tag == kTagHeldByName;
    const bool teachers = tag == kTagColumnTeachers;
    if (!byName && !teachers && tag != kTagHeldByPosition)
        return false;
    Sections& read = *m_sections;
    // A later section of a kind is dropped: what it says matters only for the warning naming it.
    const bool later = teachers ? read.teachersRead : read.columnsRead;
    (teachers ? read.teachersRead : read.columnsRead) = true;
    (teachers ? read.teachersDropped : read.columnsDropped) |= later;
    const std::optional<std::vector<std::uint8_t>> bytes = DocFileTags::ReadRecordAsTags(ar);
    if (!bytes) {
        if (!later)
            ar.AddWarning(teachers ? ColumnTeachersUnreadableWarning() : HeldColumnsUnreadableWarning(1));
        return true;
    }
    CArchive record(CArchive::load, *bytes);
    SerializeArchive rar(record, ar.version);
    if (teachers) {
        std::vector<TeacherEntry> entries = ReadTeacherEntries(rar);
        if (later) {
            for (const TeacherEntry& entry : entries)
                read.droppedTeachers.push_back(entry.teacher);
            return true;
        }
        read.teachers = std::move(entries);
    } else {
        std::vector<HeldEntry> entries = HeldColumnsRecord(lists, byName, rar).Read();
        if (later) {
            for (const HeldEntry& entry : entries)
                if (!entry.name.empty())
                    read.droppedColumns.push_back(entry.name);
            return true;
        }
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (entries[i].name.empty())
                rar.AddWarning(HeldColumnUnnamedWarning(i + 1));
        read.columns = std::move(entries);
    }
    ar.AdoptWarnings(rar);
    return true;
}

void HeldColumnsReading::Finish(CTavorinDoc& doc, SerializeArchive& ar)
{
    const Sections& read = *m_sections;
    for (const HeldEntry& entry : read.columns) {
        if (entry.name.empty())
            continue;
        // The held cell was a copy of the listed hour type of its name; one renamed since is made anew.
        const CellPtr listed = doc.GetHourTypeList()->GetCellByName(entry.name);
        CellPtr hourType = listed ? listed->Clone() : std::make_shared<CellHourType>(entry.name);
        hourType->SetCellList(entry.carried);
        // The rows of each holding place come in order, so each goes back between the cells it was
        // held between.
        doc.GetWorkArea(static_cast<int>(entry.area))->Insert(static_cast<int>(entry.row), hourType);
    }
    // Rows as the writer saw them: the held hour types are in place.
    for (const TeacherEntry& entry : read.teachers)
        PutTeacherName(doc, entry);
    if (read.columnsDropped)
        ar.AddWarning(LaterHeldColumnsDroppedWarning(read.droppedColumns));
    if (read.teachersDropped)
        ar.AddWarning(LaterColumnTeachersDroppedWarning(read.droppedTeachers));
}
