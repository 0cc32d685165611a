#include "DocFileFormat.h"

#include "Archive.h"
#include "DocFileHeldColumns.h"
#include "DocFileVersions.h"
#include "DocTextItems.h"
#include "TavorinDoc.h"
#include "TextUtils.h"
#include "ThrowException.h"

#include <algorithm>

namespace {

constexpr std::int32_t kOldFileEditLock = CTavorinDoc::kEditLocked;

// A time value no day can have is damage; Date raises it (DateException), and the reader passes it
// on as the archive's error.
Date CheckedDate(const Date& raw)
{
    return Date(raw.GetTime());
}

Date ReadDate(SerializeArchive& ar)
{
    Date date;
    date.Serialize(*ar.archive);
    return CheckedDate(date);
}

void WriteDate(SerializeArchive& ar, Date date)
{
    date.Serialize(*ar.archive);
}

// The timetable records read the document's current week pattern to find their matrix. The
// document's setter keeps the index below the plan's pattern count, which a file may set lower than
// the patterns it stores, so the count is opened to all three while the records run.
class PatternIndexScope {
public:
    explicit PatternIndexScope(CTavorinDoc& doc)
        : m_doc(doc), m_count(doc.GetYearSchedule()->GetWeekABNum()), m_index(doc.GetTeacherScheduleIndex())
    {
        m_doc.GetYearSchedule()->SetWeekABNum(CTavorinDoc::kWeekPatternCount);
    }
    ~PatternIndexScope()
    {
        m_doc.SetTeacherScheduleIndex(m_index);
        m_doc.GetYearSchedule()->SetWeekABNum(m_count);
    }
    PatternIndexScope(const PatternIndexScope&) = delete;
    PatternIndexScope& operator=(const PatternIndexScope&) = delete;

    void Select(int index) { m_doc.SetTeacherScheduleIndex(index); }

private:
    CTavorinDoc& m_doc;
    int m_count;
    int m_index;
};

// Back by whole 400-year cycles, which keep month and day, until at most that far beyond startYear:
// a damaged year then costs no long loop.
Date MoveBackCycles(const Date& date, int startYear)
{
    const int excess = date.GetYear() - startYear - 400;
    if (excess <= 0)
        return date;
    const int cycles = excess / 400 + 1;
    return Date(date.GetYear() - 400 * cycles, date.GetMonth(), date.GetDay());
}

Date MoveBackYear(const Date& date)
{
    return Date(date.GetYear() - 1, date.GetMonth(), date.GetDay());
}

// The document lays its lists out against each other: timetables of teachers by periods and by hour
// types, summaries of classes and teachers by subjects and of grades by hour types. Each list took
// bytes of the file, but their products did not, so damaged lengths are stopped here, before anything
// is built from them.
void CheckLayoutSizes(CTavorinDoc& doc)
{
    const std::uint64_t teachers = doc.GetTeacherList()->GetCount();
    const std::uint64_t hours = doc.GetHourList()->GetCount();
    const std::uint64_t hourTypes = doc.GetHourTypeList()->GetCount();
    const std::uint64_t rooms = doc.GetRoomList()->GetCount();
    const std::uint64_t subjects = doc.GetSubjectList()->GetCount();
    const std::uint64_t grades = doc.GetYearTypeListPtr()->GetCount();
    using namespace DocFileLimits;
    const bool fits = std::max({teachers, hours, hourTypes, rooms, subjects, grades}) <= kMaxMatrixSide &&
                      teachers * hours <= kMaxMatrixCells && teachers * hourTypes <= kMaxMatrixCells &&
                      rooms * subjects <= kMaxSummaryCells && teachers * subjects <= kMaxSummaryCells &&
                      hourTypes * grades <= kMaxSummaryCells;
    if (!fits)
        throw CArchiveException(CArchiveException::badSchema, "master lists too long");
}

} // namespace

// ---------------------------------------------------------------------------------------------------

DocSerialize::DocSerialize(CTavorinDoc& doc, DocPassword password, PasswordPrompt prompt)
    : m_doc(doc), m_password(password), m_prompt(std::move(prompt))
{
}

DocSerialize::~DocSerialize() = default;

DocFileLists DocSerialize::Lists() const
{
    DocFileLists lists;
    lists.hours = m_doc.GetHourList();
    lists.teachers = m_doc.GetTeacherList();
    lists.rooms = m_doc.GetRoomList();
    lists.subjects = m_doc.GetSubjectList();
    return lists;
}

void DocSerialize::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

std::string DocSerialize::CheckListCaps(CTavorinDoc& doc)
{
    const std::pair<const char*, HeaderCellListBase*> lists[] = {
        {"先生", doc.GetTeacherList().get()},
        {"クラス", doc.GetRoomList().get()},
        {"教科", doc.GetSubjectList().get()},
    };
    for (const auto& [what, list] : lists)
        if (list && list->GetCount() > DocFileLimits::kMaxLessonListCount)
            return FormatStr("%sが%u件あるため保存できません。%sは%u件までにしてください。", what, list->GetCount(), what,
                             DocFileLimits::kMaxLessonListCount);
    return {};
}

// ---------------------------------------------------------------------------------------------------
// Writing

void DocSerialize::Store(CArchive& ar)
{
    m_warnings.clear();
    const std::string refusal = CheckListCaps(m_doc);
    if (!refusal.empty())
        THROW_ERROR(ERRTYPE_MESSAGE, refusal.c_str());

    const DocPasswordState& password = m_doc.GetPasswordState();
    const std::uint32_t word = DocFileVersion::WordToWrite(password.HasPassword());
    ar << word;
    if (password.HasPassword())
        m_password.WriteBlock(ar, password);
    SerializeArchive sar(ar, word);
    StoreBody(sar);
    StoreTaggedSections(sar);
    m_doc.SetModifiedFlag(false);
}

void DocSerialize::StoreBody(SerializeArchive& ar)
{
    ar.WriteInt32(m_doc.GetEditLock());
    m_doc.GetYearTypeListPtr()->Serialize(ar);
    m_doc.GetHourTypeList()->Serialize(ar);
    m_doc.GetHourList()->Serialize(ar);
    m_doc.GetRoomList()->Serialize(ar);
    m_doc.GetSubjectList()->Serialize(ar);
    m_doc.GetTeacherList()->Serialize(ar);
    SerializeMaps(ar);
    m_doc.GetYearSchedule()->Serialize(ar);
    SerializePatterns(ar);

    const DocFileLists lists = Lists();
    SerializeTeacherHour(m_doc.GetMatrixTeacherHour(), lists).Serialize(ar);
    SerializeTeacherHour(m_doc.GetMatrixTeacherHourPlan(), lists).Serialize(ar);
    SerializeWorkArea(m_doc.GetWorkArea(0), lists).Serialize(ar);
    SerializeWorkArea(m_doc.GetWorkArea(1), lists).Serialize(ar);

    WriteDate(ar, m_doc.GetCurrentDate());
    WriteDate(ar, m_doc.GetSumStartDate());
    WriteDate(ar, m_doc.GetSumEndDate());
    ar.WriteInt32(m_doc.GetSumPeriodType());
    const std::vector<TermInfo>& terms = m_doc.GetTerms();
    ar.WriteInt32(m_doc.GetTermCount());
    ar.WriteUInt32(static_cast<std::uint32_t>(terms.size()));
    for (TermInfo term : terms)
        term.Serialize(ar);
}

// The reference map is written by class position, its entries' classes too, so that one document
// always gives the same bytes; the teacher and subject maps are always empty.
void DocSerialize::SerializeMaps(SerializeArchive& ar)
{
    const std::shared_ptr<CTavorinDoc::RoomList>& rooms = m_doc.GetRoomList();
    MultiCellMap teacherMap;
    MultiCellMap referenceMap;
    MultiCellMap subjectMap;
    if (ar.IsStoring()) {
        for (const CellPtr& room : rooms->GetCells()) {
            if (!room)
                continue;
            CellVector related = m_doc.FindReferringCells(room.get());
            if (related.empty())
                continue;
            std::sort(related.begin(), related.end(), [&rooms](const CellPtr& a, const CellPtr& b) {
                return static_cast<unsigned>(rooms->IndexOf(a.get())) < static_cast<unsigned>(rooms->IndexOf(b.get()));
            });
            referenceMap.emplace_back(room, std::move(related));
        }
    }
    SerializeMultiCellMap(teacherMap, m_doc.GetTeacherList().get()).Serialize(ar);
    SerializeMultiCellMap(referenceMap, rooms.get()).Serialize(ar);
    SerializeMultiCellMap(subjectMap, m_doc.GetSubjectList().get()).Serialize(ar);
    // What was read only had to be valid: the map follows from the classes' member lists.
    m_doc.RebuildReferenceMap();
}

void DocSerialize::SerializePatterns(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        // Writing reads no current pattern: a save leaves the document and its windows untouched.
        for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i)
            m_doc.GetTeacherSchedule(i)->Serialize(ar);
        return;
    }
    const bool allPatterns = ar.version >= DocFileVersion::kPatternsBC;
    {
        PatternIndexScope scope(m_doc);
        for (int i = 0; i < CTavorinDoc::kWeekPatternCount; ++i) {
            if (i > 0 && !allPatterns)
                break;
            scope.Select(i);
            m_doc.GetTeacherSchedule(i)->Serialize(ar);
        }
    }
    if (!allPatterns)
        for (int i = 1; i < CTavorinDoc::kWeekPatternCount; ++i)
            m_doc.GetTeacherSchedule(i)->InitEmpty(i);
}

// ---------------------------------------------------------------------------------------------------
// Reading

void DocSerialize::Load(CArchive& ar)
{
    // Every cell of the document is made anew within a moment: they share its start as their change time.
    const CellBase2::CreationTimeScope creationTime;
    m_warnings.clear();
    m_heldReading.reset();
    std::uint32_t word = 0;
    ar >> word;
    m_doc.ResetContents();
    // Nothing of an earlier file's password may reach this one.
    m_doc.GetPasswordState() = m_password.NoPassword();
    if (!DocFileVersion::IsAccepted(word))
        THROW_ERROR(ERRTYPE_FILE_VERSION);
    if (DocFileVersion::HasPassword(word))
        m_doc.GetPasswordState() = m_password.ReadBlock(ar, m_prompt);

    SerializeArchive sar(ar, word);
    try {
        LoadBody(sar);
        if (word >= DocFileVersion::kTagged)
            LoadTaggedSections(sar);
        m_doc.FollowSharedSubjectNames();
    } catch (const DateException& e) {
        throw CArchiveException(CArchiveException::badSchema, e.what());
    }
    m_doc.GetCommandManager().Clear();
    m_doc.SetModifiedFlag(false);
    m_warnings = sar.CollectWarnings([this](const std::string& text) { return DocMasterItemName(m_doc, text); });
}

void DocSerialize::LoadBody(SerializeArchive& ar)
{
    const std::int32_t editLock = ar.version >= DocFileVersion::kEditLock ? ar.ReadInt32() : kOldFileEditLock;
    m_doc.SetEditLock(editLock);

    if (ar.version >= DocFileVersion::kGradeList)
        m_doc.GetYearTypeListPtr()->Serialize(ar);
    else if (ar.version >= DocFileVersion::kOldGrades)
        LoadOldGrades(ar);

    m_doc.GetHourTypeList()->Serialize(ar);
    m_doc.GetHourList()->Serialize(ar);
    m_doc.GetRoomList()->Serialize(ar);
    if (ar.version == 0) {
        m_doc.GetTeacherList()->Serialize(ar);
        m_doc.GetSubjectList()->Serialize(ar);
    } else {
        m_doc.GetSubjectList()->Serialize(ar);
        m_doc.GetTeacherList()->Serialize(ar);
    }
    CheckLayoutSizes(m_doc);
    m_doc.RebuildSharedSubjects();
    m_doc.GetWeekList()->Clear();
    m_doc.ResetSubjectRoomList();

    SerializeMaps(ar);
    m_doc.GetYearSchedule()->Serialize(ar);
    SerializePatterns(ar);

    const DocFileLists lists = Lists();
    {
        SubjectRoomWatch::DeferScope countOnce(m_doc.GetSubjectRoomWatch());
        SerializeTeacherHour(m_doc.GetMatrixTeacherHour(), lists).Serialize(ar);
        SerializeTeacherHour(m_doc.GetMatrixTeacherHourPlan(), lists).Serialize(ar);
        countOnce.End();
    }
    SerializeWorkArea(m_doc.GetWorkArea(0), lists).Serialize(ar);
    if (ar.version >= DocFileVersion::kWeekTimetableWorkArea)
        SerializeWorkArea(m_doc.GetWorkArea(1), lists).Serialize(ar);

    // The summaries are built once, by FinishLoading: nothing read before it counts with them.
    LoadDatesAndTerms(ar);
    m_doc.FinishLoading();
}

void DocSerialize::LoadOldGrades(SerializeArchive& ar)
{
    const std::uint32_t count = ar.ReadUInt32();
    ar.CheckCount(count, 1);
    CellVector grades;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto grade = std::make_shared<CellYearType>();
        grade->SetName(ar.ReadString());
        grade->SetTextColor(0);
        grade->m_gradeNumber = static_cast<std::int32_t>(i);
        grades.push_back(std::move(grade));
    }
    m_doc.GetYearTypeListPtr()->Clear();
    m_doc.GetYearTypeListPtr()->SetCells(grades, false);
}

void DocSerialize::LoadDatesAndTerms(SerializeArchive& ar)
{
    const Date current = ReadDate(ar);
    const Date sumStart = ReadDate(ar);
    const Date sumEnd = ReadDate(ar);
    int sumType = m_doc.GetSumPeriodType();
    if (ar.version >= DocFileVersion::kSumPeriodType)
        sumType = ar.ReadInt32();

    if (ar.version >= DocFileVersion::kTerms) {
        const std::int32_t termCount = ar.ReadInt32();
        std::vector<TermInfo> terms = ReadTermList(ar);
        const int startYear = m_doc.GetYearSchedule()->GetStartDate().GetYear();
        for (TermInfo& term : terms) {
            term.SetStart(MoveTermStartIntoYear(CheckedDate(term.GetStart()), startYear));
            term.SetEnd(MoveTermEndIntoYear(CheckedDate(term.GetEnd()), startYear));
        }
        m_doc.SetTerms(termCount, terms);
    } else if (ar.version != DocFileVersion::kTermsInPlan) {
        m_doc.SetTerms(0, {});
    }

    m_doc.SetCurrentDate(current);
    m_doc.SetSumStartDate(sumStart);
    m_doc.SetSumEndDate(sumEnd);
    if (sumType != m_doc.GetSumPeriodType()) {
        m_doc.SetSumPeriodType(sumType);
        m_doc.UpdateSumPeriod(true);
    }
    m_doc.UpdateSumPeriod(true);
    m_doc.SetWeekPatternCount(m_doc.GetYearSchedule()->GetWeekABNum(), true);
}

Date MoveTermStartIntoYear(const Date& date, int startYear)
{
    Date moved = MoveBackCycles(date, startYear);
    while ((moved.GetMonth() >= 3 && moved.GetYear() > startYear) ||
           (moved.GetMonth() <= 2 && moved.GetYear() > startYear + 1))
        moved = MoveBackYear(moved);
    return moved;
}

Date MoveTermEndIntoYear(const Date& date, int startYear)
{
    Date moved = MoveBackCycles(date, startYear);
    while ((moved.GetMonth() >= 4 && moved.GetYear() > startYear) ||
           (moved.GetMonth() <= 3 && moved.GetYear() > startYear + 1))
        moved = MoveBackYear(moved);
    return moved;
}
