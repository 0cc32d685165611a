// The tagged sections of the document file that hold the corrections entered below a subject's own:
// per class and subject, per listed pair, and per pair no lesson or teacher's subject lists now.

#include "Archive.h"
#include "DocFileCells.h"
#include "DocFileFormat.h"
#include "DocFileTags.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "ThrowException.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <unordered_set>

namespace {

const char* const kTagRoomSubjectOffset = "MatrixSumRoomSubject2_OffsetInfo";
const char* const kTagSubjectRoomOffset = "HeaderSubjectRoomCellList_OffsetInfo";
const char* const kTagUnlistedPairOffset = "SubjectRoomCorrectionsUnlisted";

// Three texts of at least their length byte and two 32-bit numbers.
constexpr std::size_t kMinPairEntryBytes = 11;

// A pair's place as the user reads it: subject, class and teacher as far as it has them.
std::string PairItemName(const std::string& subject, const std::string& room, const std::string& teacher)
{
    std::string name = subject;
    for (const std::string* part : {&room, &teacher})
        if (!part->empty())
            name += "-" + *part;
    return "「" + name + "」";
}

// Pairs by their teacher, class and subject.
using PairItemsSet = std::unordered_set<CorrectionStore<3>::Items, CorrectionStore<3>::Hash>;

// The pairs the document lists now: an entry names its subject, class and teacher, and two pairs may
// share the name their short names run together into.
PairItemsSet ListedPairs(CTavorinDoc& doc)
{
    doc.BuildSubjectRoomList();
    PairItemsSet pairs;
    for (const CellPtr& pair : doc.GetSubjectRoomList()->GetCells())
        if (pair && pair->GetCellType() == CellKind::SubjectRoom)
            // Slots: teacher, class, subject.
            pairs.insert({pair->PeekRefCell(0), pair->PeekRefCell(1), pair->PeekRefCell(2)});
    return pairs;
}

// A pair entry of a section: its items' names and its values.
struct PairEntry {
    std::string subject;
    std::string room;
    std::string teacher;
    CorrectionValues values;
};

void WritePairEntry(SerializeArchive& ar, const PairEntry& entry)
{
    ar.WriteString(entry.subject);
    ar.WriteString(entry.room);
    ar.WriteString(entry.teacher);
    ar.WriteInt32(entry.values.curr);
    ar.WriteInt32(entry.values.plan);
}

PairEntry ReadPairEntry(SerializeArchive& ar)
{
    PairEntry entry;
    entry.subject = ar.ReadString();
    entry.room = ar.ReadString();
    entry.teacher = ar.ReadString();
    entry.values = ReadCorrectionValues(ar, [&] { return PairItemName(entry.subject, entry.room, entry.teacher); });
    return entry;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Classes and subjects

void DocSerialize::WriteRoomSubjectOffsetInfo(SerializeArchive& ar)
{
    const Corrections& corrections = m_doc.GetCorrections();
    if (corrections.NoEntryShown())
        return;
    struct Entry {
        const CellBase2* subject;
        const CellBase2* room;
        CorrectionValues values;
    };
    // Class by class, subject by subject, as the summary's places stand.
    std::vector<Entry> entries;
    for (const CellPtr& room : m_doc.GetRoomList()->GetCells())
        for (const CellPtr& subject : m_doc.GetSubjectList()->GetCells()) {
            if (!room || !subject)
                continue;
            const CorrectionValues values = corrections.OfClass(room.get(), subject.get());
            if (values.curr != 0 || values.plan != 0)
                entries.push_back({subject.get(), room.get(), values});
        }
    if (entries.empty())
        return;
    ar.WriteString(kTagRoomSubjectOffset);
    ar.WriteUInt32(static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        ar.WriteString(e.subject->GetName());
        ar.WriteString(e.room->GetName());
        ar.WriteInt32(e.values.curr);
        ar.WriteInt32(e.values.plan);
    }
}

bool DocSerialize::ReadRoomSubjectOffsetInfo(const std::string& tag, SerializeArchive& ar)
{
    if (tag != kTagRoomSubjectOffset)
        return false;
    const std::uint32_t count = ar.ReadUInt32();
    // Two texts of at least their length byte and two 32-bit numbers each.
    ar.CheckCount(count, 10);
    std::vector<std::pair<CorrectionPlace, CorrectionValues>> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string subjectName = ar.ReadString();
        const std::string roomName = ar.ReadString();
        const CorrectionValues values =
            ReadCorrectionValues(ar, [&] { return PairItemName(subjectName, roomName, std::string()); });
        CellPtr subject = ListedByStoredName(m_doc.GetSubjectList(), subjectName);
        CellPtr room = ListedByStoredName(m_doc.GetRoomList(), roomName);
        if (!subject || !room) {
            const std::string message = "時数補正値の読み込みに失敗しました。" + subjectName + "-" + roomName;
            THROW_ERROR(ERRTYPE_MESSAGE, message.c_str());
        }
        entries.emplace_back(CorrectionPlace::OfClass(std::move(room), std::move(subject)), values);
    }
    m_doc.PutCorrections(entries);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Pairs

// The pairs of the list, in its order, that show a correction.
void DocSerialize::WriteSubjectRoomOffsetInfo(SerializeArchive& ar)
{
    m_doc.BuildSubjectRoomList();
    const Corrections& corrections = m_doc.GetCorrections();
    if (corrections.NoEntryShown())
        return;
    std::vector<PairEntry> entries;
    for (const CellPtr& cell : m_doc.GetSubjectRoomList()->GetCells()) {
        const auto* pair = dynamic_cast<const CellSubjectRoom*>(cell.get());
        if (!pair)
            continue;
        // Slots: teacher, class, subject.
        const CorrectionValues values =
            corrections.OfPair(pair->PeekRefCell(0), pair->PeekRefCell(1), pair->PeekRefCell(2));
        if (values.curr != 0 || values.plan != 0)
            entries.push_back({StoredNameOf(pair->GetSubject()), StoredNameOf(pair->GetRoom()),
                               StoredNameOf(pair->GetTeacher()), values});
    }
    if (entries.empty())
        return;
    ar.WriteString(kTagSubjectRoomOffset);
    ar.WriteUInt32(static_cast<std::uint32_t>(entries.size()));
    for (const PairEntry& entry : entries)
        WritePairEntry(ar, entry);
}

bool DocSerialize::ReadSubjectRoomOffsetInfo(const std::string& tag, SerializeArchive& ar)
{
    if (tag != kTagSubjectRoomOffset)
        return false;
    // The pairs as built from what was read.
    const PairItemsSet pairs = ListedPairs(m_doc);

    const std::uint32_t count = ar.ReadUInt32();
    ar.CheckCount(count, kMinPairEntryBytes);
    std::vector<std::pair<CorrectionPlace, CorrectionValues>> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const PairEntry entry = ReadPairEntry(ar);
        CellPtr teacher = ListedByStoredName(m_doc.GetTeacherList(), entry.teacher);
        CellPtr room = ListedByStoredName(m_doc.GetRoomList(), entry.room);
        CellPtr subject = ListedByStoredName(m_doc.GetSubjectList(), entry.subject);
        if (!pairs.count({teacher.get(), room.get(), subject.get()})) {
            CellSubjectRoom probe;
            probe.SetRefCell(0, teacher, CellKind::Teacher);
            probe.SetRefCell(1, room, CellKind::Room);
            probe.SetRefCell(2, subject, CellKind::Subject);
            const std::string message = "時数補正値の読み込みに失敗しました。" + probe.GetName() + "-" + entry.subject;
            THROW_ERROR(ERRTYPE_MESSAGE, message.c_str());
        }
        entries.emplace_back(CorrectionPlace::OfPair(std::move(teacher), std::move(room), std::move(subject)),
                             entry.values);
    }
    m_doc.PutCorrections(entries);
    return true;
}

// A pair that neither a lesson nor its teacher's subjects list now keeps its correction, for when it is
// listed again. The pair section may name listed pairs only (a reader finds each entry's pair in the
// list it builds), so these go into a section of their own, written after the others, which a reader
// that does not know it keeps as tags and writes back (DocFileTags::WriteRecordAsTags).
void DocSerialize::WriteUnlistedPairCorrections(SerializeArchive& ar)
{
    const Corrections& corrections = m_doc.GetCorrections();
    if (corrections.NoEntryShown())
        return;
    const PairItemsSet listed = ListedPairs(m_doc);
    struct Unlisted {
        std::tuple<int, int, int> order; // subject, class, teacher positions; none first
        PairEntry entry;
    };
    std::vector<Unlisted> unlisted;
    HeaderCellListBase& teachers = *m_doc.GetTeacherList();
    HeaderCellListBase& rooms = *m_doc.GetRoomList();
    HeaderCellListBase& subjects = *m_doc.GetSubjectList();
    corrections.ForEachPair([&](const CellBase2* teacher, const CellBase2* room, const CellBase2* subject,
                                const CorrectionValues& values) {
        if ((values.curr == 0 && values.plan == 0) || !subject || listed.count({teacher, room, subject}))
            return;
        unlisted.push_back({{subjects.IndexOf(subject), room ? rooms.IndexOf(room) : -1,
                             teacher ? teachers.IndexOf(teacher) : -1},
                            {subject->GetName(), StoredNameOf(room), StoredNameOf(teacher), values}});
    });
    if (unlisted.empty())
        return;
    // In the order the pair list would have them, so that a file read and written again is the same.
    std::sort(unlisted.begin(), unlisted.end(), [](const Unlisted& a, const Unlisted& b) { return a.order < b.order; });
    CArchive record(CArchive::store);
    SerializeArchive rar(record, ar.version);
    rar.WriteUInt32(static_cast<std::uint32_t>(unlisted.size()));
    for (const Unlisted& u : unlisted)
        WritePairEntry(rar, u.entry);
    ar.WriteString(kTagUnlistedPairOffset);
    DocFileTags::WriteRecordAsTags(ar, record.GetData());
}

bool DocSerialize::ReadUnlistedPairCorrections(const std::string& tag, SerializeArchive& ar)
{
    if (tag != kTagUnlistedPairOffset)
        return false;
    const std::optional<std::vector<std::uint8_t>> bytes = DocFileTags::ReadRecordAsTags(ar);
    CArchive record(CArchive::load, bytes.value_or(std::vector<std::uint8_t>()));
    SerializeArchive rar(record, ar.version);
    std::vector<std::pair<CorrectionPlace, CorrectionValues>> entries;
    std::vector<std::string> lost;
    // Damage ends the reading with a warning, the entries before it kept and the rest of the file read.
    std::uint32_t read = 0;
    bool whole = false;
    try {
        const std::uint32_t count = bytes ? rar.ReadUInt32() : 0;
        rar.CheckCount(count, kMinPairEntryBytes);
        for (; read < count; ++read) {
            const PairEntry entry = ReadPairEntry(rar);
            CellPtr teacher = ListedByStoredName(m_doc.GetTeacherList(), entry.teacher);
            CellPtr room = ListedByStoredName(m_doc.GetRoomList(), entry.room);
            CellPtr subject = ListedByStoredName(m_doc.GetSubjectList(), entry.subject);
            // A reader that kept the section may have saved the file after one of its items was deleted.
            if (!subject || (!teacher && !entry.teacher.empty()) || (!room && !entry.room.empty())) {
                lost.push_back(PairItemName(entry.subject, entry.room, entry.teacher));
                continue;
            }
            CorrectionPlace place = CorrectionPlace::OfPair(std::move(teacher), std::move(room), std::move(subject));
            // Where that reader listed the pair again and the pair section holds it, that entry is the later.
            if (!m_doc.GetCorrections().FindOwn(place))
                entries.emplace_back(std::move(place), entry.values);
        }
        // The writer writes the section only with something in it, and nothing after the entries.
        whole = count > 0 && rar.BytesLeft() == 0;
    } catch (const CArchiveException&) {
    }
    if (!whole)
        rar.AddWarning(FormatStr("一覧にない組み合わせの時数補正値の記録が壊れているため、%u件目から後を読み込めませんでした。",
                                 read + 1));
    m_doc.PutCorrections(entries);
    if (!lost.empty())
        rar.AddWarning("先生・クラス・教科が見つからないため、補正値を読み込みませんでした。(" +
                       SerializeArchive::ItemsNamed(lost) + ")");
    ar.AdoptWarnings(rar);
    return true;
}
