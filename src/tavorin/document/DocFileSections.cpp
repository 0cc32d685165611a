// The tagged sections of the document file, after the fixed blocks.

#include "Archive.h"
#include "DocFileFormat.h"
#include "DocFileTags.h"
#include "TavorinDoc.h"
#include "ThrowException.h"

#include <unordered_map>

namespace {

const char* const kTagSubjectRoomOffset = "HeaderSubjectRoomCellList_OffsetInfo";
const char* const kTagDayOnlyList = "HeaderDayOnlyList";
const char* const kTagLastYearDefault = "LastYearRoom2DefaultFlag";
const char* const kTagEnableWarnings = "EnableWarninigConditionFlag";
const char* const kTagWarningList = "WarningConditionList";
const char* const kTagStdNameFld = "YearScheduleStdNameFld";
const char* const kTagCustomCount = "CustumDispCountSubjectList";

// The standard weekly hours name weekdays x periods; both lists are short.
constexpr std::uint64_t kMaxDayOnlySide = 256;

std::string NameOf(const CellBase2* cell)
{
    return cell ? cell->GetName() : std::string();
}

CellPtr FindByName(const HeaderCellListPtr& list, const std::string& name)
{
    return list && !name.empty() ? list->GetCellByName(name) : CellPtr();
}

struct TripleHash {
    std::size_t operator()(const PairCorrections::Triple& triple) const
    {
        const auto mix = [](std::size_t seed, const void* p) {
            return (seed ^ std::hash<const void*>()(p)) * 0x9E3779B97F4A7C15ull;
        };
        return mix(mix(mix(0, std::get<0>(triple)), std::get<1>(triple)), std::get<2>(triple));
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Writing

void DocSerialize::StoreTaggedSections(SerializeArchive& ar)
{
    m_doc.GetSumRoomSubjectMatrix()->WriteExtra(ar);
    WriteSubjectRoomOffsetInfo(ar);
    WriteDayOnlyList(ar);
    WriteWarningConditions(ar);
    m_doc.GetYearSchedule()->WriteTaggedSections(ar);
    WriteCustomCountSubjects(ar);
    WriteHeldHourTypes(ar);
    for (const std::string& tag : m_doc.GetUnclaimedTags())
        ar.WriteString(tag);
}

void DocSerialize::WriteSubjectRoomOffsetInfo(SerializeArchive& ar)
{
    m_doc.BuildSubjectRoomList();
    std::vector<const CellSubjectRoom*> corrected;
    for (const CellPtr& cell : m_doc.GetSubjectRoomList()->GetCells()) {
        const auto* pair = dynamic_cast<const CellSubjectRoom*>(cell.get());
        if (pair && (pair->m_currOffset != 0 || pair->m_planOffset != 0))
            corrected.push_back(pair);
    }
    if (corrected.empty())
        return;
    ar.WriteString(kTagSubjectRoomOffset);
    ar.WriteUInt32(static_cast<std::uint32_t>(corrected.size()));
    for (const CellSubjectRoom* pair : corrected) {
        ar.WriteString(NameOf(pair->GetSubject()));
        ar.WriteString(NameOf(pair->GetRoom()));
        ar.WriteString(NameOf(pair->GetTeacher()));
        ar.WriteInt32(pair->m_currOffset);
        ar.WriteInt32(pair->m_planOffset);
    }
}

void DocSerialize::WriteDayOnlyList(SerializeArchive& ar)
{
    const std::uint32_t rows = m_doc.GetWeekdayList()->GetCount();
    const std::uint32_t cols = m_doc.GetSimpleHourList()->GetCount();
    const std::shared_ptr<MatrixYearHour>& matrix = m_doc.GetMatrixYearHour();
    ar.WriteString(kTagDayOnlyList);
    ar.WriteUInt32(rows);
    ar.WriteUInt32(cols);
    for (std::uint32_t y = 0; y < rows; ++y)
        for (std::uint32_t x = 0; x < cols; ++x) {
            const CPoint pos(static_cast<int>(x), static_cast<int>(y));
            const auto* ref = matrix ? dynamic_cast<const CellHourTypeRef*>(matrix->GetCell(pos)) : nullptr;
            const CellPtr hourType = ref ? ref->GetHourType() : CellPtr();
            ar.WriteString(NameOf(hourType.get()));
        }
    ar.WriteString(kTagLastYearDefault);
    ar.WriteByte(GetLastYearRoom2DefaultFlag() ? 1 : 0);
}

void DocSerialize::WriteWarningConditions(SerializeArchive& ar)
{
    WarningConditionManager& conditions = m_doc.GetWarningConditions();
    ar.WriteString(kTagEnableWarnings);
    ar.WriteByteText(conditions.IsEnable() ? 1 : 0);
    ar.WriteString(kTagWarningList);
    WriteWarningConditionList(ar, conditions.GetConditions());
}

void DocSerialize::WriteCustomCountSubjects(SerializeArchive& ar)
{
    // A chosen subject deleted since (kept for its deletion's undo) is left out: no position could name it,
    // and what is written reads back as it is.
    const std::shared_ptr<CTavorinDoc::SubjectList>& list = m_doc.GetSubjectList();
    std::vector<int> positions;
    for (const CellPtr& subject : m_doc.GetCustumDispCountSubjectList())
        if (const int at = list->IndexOf(subject.get()); at >= 0)
            positions.push_back(at);
    ar.WriteString(kTagCustomCount);
    ar.WriteUIntText(static_cast<std::uint32_t>(positions.size()));
    for (const int at : positions)
        ar.WriteUIntText(static_cast<std::uint32_t>(at));
}

// ---------------------------------------------------------------------------------------------------
// Reading

void DocSerialize::LoadTaggedSections(SerializeArchive& ar)
{
    std::vector<std::string>& unclaimed = m_doc.GetUnclaimedTags();
    unclaimed.clear();
    m_doc.SetCustumDispCountSubjectList({});
    bool stdNamesSeen = false;
    for (;;) {
        std::string tag;
        const DocFileTags::TagRead read = DocFileTags::ReadTag(ar, tag);
        if (read == DocFileTags::TagRead::End)
            return;
        if (read == DocFileTags::TagRead::Implausible) {
            ar.AddWarning(DocFileTags::UnreadablePartWarning());
            return;
        }
        bool stop = false;
        if (m_doc.GetSumRoomSubjectMatrix()->ReadExtra(tag, ar) || ReadSubjectRoomOffsetInfo(tag, ar) ||
            ReadDayOnlyList(tag, ar) || ReadWarningConditions(tag, ar, stop)) {
            if (stop)
                return;
            continue;
        }
        // A file may carry this tag twice: with its payload, then written back bare as unclaimed.
        if (tag == kTagStdNameFld) {
            if (!stdNamesSeen)
                m_doc.GetYearSchedule()->ReadTaggedSection(tag, ar);
            stdNamesSeen = true;
            continue;
        }
        if (m_doc.GetYearSchedule()->ReadTaggedSection(tag, ar) || ReadCustomCountSubjects(tag, ar) ||
            ReadHeldHourTypes(tag, ar))
            continue;
        unclaimed.push_back(tag);
    }
}

bool DocSerialize::ReadSubjectRoomOffsetInfo(const std::string& tag, SerializeArchive& ar)
{
    if (tag != kTagSubjectRoomOffset)
        return false;
    m_doc.BuildSubjectRoomList();
    // The pairs as built from what was read, by their items: an entry names its subject, class and
    // teacher, and two pairs may share the name their short names run together into.
    std::unordered_map<PairCorrections::Triple, const CellBase2*, TripleHash> pairs;
    for (const CellPtr& pair : m_doc.GetSubjectRoomList()->GetCells())
        if (pair && pair->GetCellType() == CellKind::SubjectRoom)
            // Slots: teacher, class, subject.
            pairs.try_emplace({pair->PeekRefCell(0), pair->PeekRefCell(1), pair->PeekRefCell(2)}, pair.get());

    const std::uint32_t count = ar.ReadUInt32();
    // Three texts of at least their length byte and two 32-bit numbers.
    ar.CheckCount(count, 11);
    std::vector<CTavorinDoc::PairCorrectionEntry> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string subjectName = ar.ReadString();
        const std::string roomName = ar.ReadString();
        const std::string teacherName = ar.ReadString();
        const std::int32_t curr = ar.ReadInt32();
        const std::int32_t plan = ar.ReadInt32();
        const CellPtr teacher = FindByName(m_doc.GetTeacherList(), teacherName);
        const CellPtr room = FindByName(m_doc.GetRoomList(), roomName);
        const CellPtr subject = FindByName(m_doc.GetSubjectList(), subjectName);
        const auto found = pairs.find({teacher.get(), room.get(), subject.get()});
        if (found == pairs.end()) {
            CellSubjectRoom probe;
            probe.SetRefCell(0, teacher, CellKind::Teacher);
            probe.SetRefCell(1, room, CellKind::Room);
            probe.SetRefCell(2, subject, CellKind::Subject);
            const std::string message = "時数補正値の読み込みに失敗しました。" + probe.GetName() + "-" + subjectName;
            THROW_ERROR(ERRTYPE_MESSAGE, message.c_str());
        }
        if (!IsCorrectionInBounds(curr) || !IsCorrectionInBounds(plan))
            throw CArchiveException(CArchiveException::badSchema, "pair correction out of bounds");
        entries.push_back({teacher, room, subject, PairCorrections::Values{curr, plan}});
    }
    m_doc.PutPairCorrections(entries);
    return true;
}

bool DocSerialize::ReadDayOnlyList(const std::string& tag, SerializeArchive& ar)
{
    if (tag == kTagLastYearDefault) {
        SetLastYearRoom2DefaultFlag(ar.ReadByte() != 0);
        return true;
    }
    if (tag != kTagDayOnlyList)
        return false;
    const std::uint64_t rows = ar.ReadUInt32();
    const std::uint64_t cols = ar.ReadUInt32();
    if (rows > kMaxDayOnlySide || cols > kMaxDayOnlySide)
        throw CArchiveException(CArchiveException::badSchema, "standard weekly hours too large");
    ar.CheckCount(rows * cols, 1);
    const std::shared_ptr<CTavorinDoc::HourTypeList>& hourTypes = m_doc.GetHourTypeList();
    CellGrid grid(rows, CellRow(cols));
    for (CellRow& row : grid)
        for (CellPtr& cell : row) {
            const std::string name = ar.ReadString();
            if (!name.empty())
                cell = std::make_shared<CellHourTypeRef>(FindByName(hourTypes, name));
        }
    // Places beyond the weekday and period lists have nowhere to be shown.
    const size_t rowCount = m_doc.GetWeekdayList()->GetCount();
    const size_t colCount = m_doc.GetSimpleHourList()->GetCount();
    if (grid.size() > rowCount)
        grid.resize(rowCount);
    for (CellRow& row : grid)
        if (row.size() > colCount)
            row.resize(colCount);
    m_doc.GetMatrixYearHour()->Init(m_doc.GetSimpleHourList(), m_doc.GetWeekdayList(), grid,
                                    std::make_shared<CellHourTypeRef>());
    return true;
}

bool DocSerialize::ReadWarningConditions(const std::string& tag, SerializeArchive& ar, bool& stop)
{
    WarningConditionManager& conditions = m_doc.GetWarningConditions();
    if (tag == kTagEnableWarnings) {
        bool enable = false;
        ar.ReadBoolText(enable);
        conditions.SetEnable(enable);
        return true;
    }
    if (tag != kTagWarningList)
        return false;
    std::vector<WarningConditionPtr> read;
    // An unknown kind keeps the conditions before it and ends the file's reading with a warning.
    stop = !ReadWarningConditionList(ar, &m_doc, read);
    conditions.SetConditions(std::move(read));
    m_doc.NotifyWarningConditionChanged(-1);
    return true;
}

bool DocSerialize::ReadCustomCountSubjects(const std::string& tag, SerializeArchive& ar)
{
    if (tag != kTagCustomCount)
        return false;
    std::uint32_t count = 0;
    ar.ReadUIntText(count);
    ar.CheckCount(count, 1);
    const CellVector& subjects = m_doc.GetSubjectList()->GetCells();
    CellVector chosen;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t index = ar.ReadIndexText();
        // A subject that was not in the list was written as -1; such positions are skipped.
        if (index < 0 || static_cast<size_t>(index) >= subjects.size() || !subjects[static_cast<size_t>(index)])
            continue;
        chosen.push_back(subjects[static_cast<size_t>(index)]);
    }
    m_doc.SetCustumDispCountSubjectList(chosen);
    return true;
}
