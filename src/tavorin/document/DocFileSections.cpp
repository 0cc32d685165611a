// The tagged sections of the document file, after the fixed blocks.

#include "Archive.h"
#include "DocFileCells.h"
#include "DocFileFormat.h"
#include "DocFileTags.h"
#include "TavorinDoc.h"
#include "ThrowException.h"


namespace {

// These texts are stored in the file and compared whole on reading, so their odd spellings must
// stay. With a changed one, the tag in existing files would match no reader here and its payload
// would be read as further tags.
const char* const kTagDayOnlyList = "HeaderDayOnlyList";
const char* const kTagLastYearDefault = "LastYearRoom2DefaultFlag";
const char* const kTagEnableWarnings = "EnableWarninigConditionFlag";
const char* const kTagWarningList = "WarningConditionList";
const char* const kTagStdNameFld = "YearScheduleStdNameFld";
const char* const kTagCustomCount = "CustumDispCountSubjectList";

// The standard weekly hours name weekdays x periods; both lists are short.
constexpr std::uint64_t kMaxDayOnlySide = 256;

} // namespace

// ---------------------------------------------------------------------------------------------------
// Writing

void DocSerialize::StoreTaggedSections(SerializeArchive& ar)
{
    WriteRoomSubjectOffsetInfo(ar);
    WriteSubjectRoomOffsetInfo(ar);
    WriteDayOnlyList(ar);
    WriteWarningConditions(ar);
    m_doc.GetYearSchedule()->WriteTaggedSections(ar);
    WriteCustomCountSubjects(ar);
    WriteUnlistedPairCorrections(ar);
    WriteHeldHourTypes(ar);
    WriteHeldColumnTeachers(ar);
    // Order matters here: a record kept as tags is a tag, a count and then its texts, and a reader
    // that knows the tag finds them again only if they still follow one another as they were read.
    for (const std::string& tag : m_doc.GetUnclaimedTags())
        ar.WriteString(tag);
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
            // A place without a matrix or without an hour type reference still gets its string,
            // because the reader takes exactly rows times cols names, row by row, after the two
            // sizes.
            const auto* ref = matrix ? dynamic_cast<const CellHourTypeRef*>(matrix->GetCell(pos)) : nullptr;
            const CellPtr hourType = ref ? ref->GetHourType() : CellPtr();
            ar.WriteString(StoredNameOf(hourType.get()));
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
    // The positions are gathered before anything is written, since the count goes first and can be
    // smaller than the chosen list.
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
    ReadTaggedSections(ar);
    // Runs however the reading of the sections ended, at the end of the file or at an unreadable
    // part; only an exception skips it.
    PutHeldColumns(ar);
}

void DocSerialize::ReadTaggedSections(SerializeArchive& ar)
{
    // A reference into the document, so tags gathered before an early return are kept for the next
    // save. Both lists are emptied first because a file without these sections would otherwise
    // leave the previous contents standing.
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
        // Each reader answers false for a tag that is not its own, before taking any payload, so
        // the chain can try them in turn. Only the warning conditions set stop, when the position
        // after them can no longer be trusted to be a tag.
        if (ReadRoomSubjectOffsetInfo(tag, ar) || ReadSubjectRoomOffsetInfo(tag, ar) ||
            ReadDayOnlyList(tag, ar) || ReadWarningConditions(tag, ar, stop)) {
            if (stop)
                return;
            continue;
        }
        // A file may carry this tag twice: with its payload, then written back bare as unclaimed.
        if (tag == kTagStdNameFld) {
            // The second, bare tag is dropped here. Passed on to the plan's reader, it would have
            // the tags behind it taken for its payload.
            if (!stdNamesSeen)
                m_doc.GetYearSchedule()->ReadTaggedSection(tag, ar);
            stdNamesSeen = true;
            continue;
        }
        if (m_doc.GetYearSchedule()->ReadTaggedSection(tag, ar) || ReadCustomCountSubjects(tag, ar) ||
            ReadUnlistedPairCorrections(tag, ar) || ReadHeldHourTypes(tag, ar))
            continue;
        // Only the tag is kept here; its payload comes round as the next tags. An unknown record
        // of three texts thus adds five entries: the tag, the count and the texts.
        unclaimed.push_back(tag);
    }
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
    // With both sides at most 256 the product is at most 65,536. It is checked before the grid is
    // sized from it, counting one byte for each name, the least a stored string takes.
    ar.CheckCount(rows * cols, 1);
    const std::shared_ptr<CTavorinDoc::HourTypeList>& hourTypes = m_doc.GetHourTypeList();
    CellGrid grid(rows, CellRow(cols));
    for (CellRow& row : grid)
        for (CellPtr& cell : row) {
            // Every stored name is read, even for places cut off below, or the rest would be taken
            // for tags. A 7 by 10 grid read into 6 weekdays and 8 periods takes 70 names and keeps
            // 48. An empty name leaves the cell null.
            const std::string name = ar.ReadString();
            if (!name.empty())
                cell = std::make_shared<CellHourTypeRef>(ListedByStoredName(hourTypes, name));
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
    // Gathered apart from the document's own conditions, which stay as they are if the reading
    // throws.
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
        // The index is read before it is judged, so a skipped one still uses up its text. With
        // five subjects, the positions 3, -1 and 7 choose only the fourth subject. Positions refer
        // to the subject list as it stands now, which must therefore be loaded before this
        // section.
        const std::int32_t index = ar.ReadIndexText();
        // A subject that was not in the list was written as -1; such positions are skipped.
        if (index < 0 || static_cast<size_t>(index) >= subjects.size() || !subjects[static_cast<size_t>(index)])
            continue;
        chosen.push_back(subjects[static_cast<size_t>(index)]);
    }
    m_doc.SetCustumDispCountSubjectList(chosen);
    return true;
}
