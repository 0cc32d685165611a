/*
 * Turns the "Default" section of the installation settings into plain lists, and those lists into
 * the master-list cells of a new school year. Read comes first and fits the lists of a group to
 * its name list; the Make methods then read the struct and build fresh cells on each call.
 * MakeSubjects needs the list from MakeHourTypes and the same number of periods, because it finds
 * the additional hour types by their position behind the weekday slots.
 */
#include "DocNewYearDefaults.h"

#include "CellMaster.h"
#include "CellPeriod.h"
#include "CSVLine.h"
#include "IniFile.h"

#include <algorithm>
#include <cctype>
#include <memory>

using namespace NewYearDefaultKey;

namespace {

// Reads the lists of section "Default", each padded or cut to the length of its name list.
class DefaultLists {
public:
    // Keeps only the pointer, so the settings must outlive this reader; with null, each list comes
    // from its default value.
    explicit DefaultLists(const IniFile* settings) : m_settings(settings) {}

    // Nothing is filtered here: an empty name keeps its place, so that entry i of the companion
    // lists still belongs to it. The Make methods skip it later.
    std::vector<std::string> Names(const char* key, const char* defaultValue = "") const
    {
        return Texts(key, defaultValue);
    }
    std::vector<std::string> Texts(const char* key, size_t count) const
    {
        std::vector<std::string> texts = Texts(key, "");
        texts.resize(count);
        return texts;
    }
    std::vector<ColorRef> Colors(const char* key, size_t count) const
    {
        std::vector<ColorRef> colors;
        for (const std::string& entry : Texts(key, ""))
            colors.push_back(IniFile::ParseColor(entry));
        colors.resize(count, 0);
        return colors;
    }
    std::vector<bool> Flags(const char* key, size_t count, const char* defaultValue = "") const
    {
        std::vector<bool> flags;
        for (const std::string& entry : Texts(key, defaultValue))
            flags.push_back(IsTrue(entry));
        // The default value stands for the key as a whole, while single missing entries become
        // false: for three names, "1,TRUE" gives true, true, false.
        flags.resize(count, false);
        return flags;
    }

private:
    static bool IsTrue(std::string text)
    {
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text == "true" || text == "1";
    }
    std::vector<std::string> Texts(const char* key, const char* defaultValue) const
    {
        if (m_settings)
            return m_settings->GetStringList(kSection, key, defaultValue);
        const CSVLine fields(defaultValue);
        return std::vector<std::string>(fields.begin(), fields.end());
    }

    const IniFile* m_settings;
};

// The first cell with the name wins when several share it; null entries are passed over and no
// match gives a null pointer.
CellPtr FindByName(const CellVector& cells, const std::string& name)
{
    for (const CellPtr& cell : cells)
        if (cell && cell->GetName() == name)
            return cell;
    return {};
}

// Only to another subject that exists: a subject never counts as itself.
void LinkByName(CellSubject2& subject, const CellVector& subjects, const std::string& name)
{
    if (name.empty())
        return;
    const CellPtr same = FindByName(subjects, name);
    if (same && same.get() != &subject)
        subject.SetSameSubject(same);
}

} // namespace

NewYearDefaults NewYearDefaults::Read(const IniFile* settings)
{
    const DefaultLists lists(settings);
    NewYearDefaults defaults;

    // Only this name list has a built-in default, so without settings the year starts with four
    // grades and no named hour types or subjects.
    const std::vector<std::string> gradeNames = lists.Names(kYearTypeListName, kDefaultGradeNames);
    const std::vector<ColorRef> gradeColors = lists.Colors(kYearTypeListCol, gradeNames.size());
    for (size_t i = 0; i < gradeNames.size(); ++i)
        defaults.grades.push_back({gradeNames[i], gradeColors[i]});
    // Asking for one flag keeps front() valid: Flags pads an empty list to a single false.
    defaults.lastGradeIsStandard = lists.Flags(kLastYearRoom2DefaultFlag, 1, "true").front();

    const std::vector<std::string> hourNames = lists.Names(kHourTypeListName);
    const size_t hours = hourNames.size();
    const std::vector<std::string> hourShort = lists.Texts(kHourTypeListSimple, hours);
    const std::vector<ColorRef> hourColors = lists.Colors(kHourTypeListCol, hours);
    const std::vector<std::string> hourSame = lists.Texts(kHourTypeListSame, hours);
    const std::vector<bool> hourSum = lists.Flags(kHourTypeListSumFlag, hours);
    const std::vector<bool> hourSkip = lists.Flags(kHourTypeListSkipCountFlag, hours);
    const std::vector<bool> hourEmpty = lists.Flags(kHourTypeListEmptyCountFlag, hours);
    // The braces fill HourType by position, so the order here must follow the struct; two swapped
    // flags would still compile.
    for (size_t i = 0; i < hours; ++i)
        defaults.hourTypes.push_back(
            {hourNames[i], hourShort[i], hourColors[i], hourSame[i], hourSum[i], hourSkip[i], hourEmpty[i]});

    const std::vector<std::string> stdNames = lists.Names(kStdSubjectListName);
    const size_t stds = stdNames.size();
    const std::vector<std::string> stdShort = lists.Texts(kStdSubjectListSimple, stds);
    const std::vector<ColorRef> stdColors = lists.Colors(kStdSubjectListCol, stds);
    const std::vector<std::string> stdSame = lists.Texts(kStdSubjectListSame, stds);
    const std::vector<bool> stdCheck = lists.Flags(kStdSubjectListCheckDupulicatePerDay, stds);
    for (size_t i = 0; i < stds; ++i)
        defaults.stdSubjects.push_back({stdNames[i], stdShort[i], stdColors[i], stdSame[i], stdCheck[i]});

    // This group has no list of linked names: its subjects get no link of their own, but another
    // subject may link to them.
    const std::vector<std::string> freeNames = lists.Names(kNoRoomSubjectListName);
    const size_t frees = freeNames.size();
    const std::vector<std::string> freeShort = lists.Texts(kNoRoomSubjectListSimple, frees);
    const std::vector<ColorRef> freeColors = lists.Colors(kNoRoomSubjectListCol, frees);
    const std::vector<bool> freeSkip = lists.Flags(kNoRoomSubjectListSkipCountFlag, frees);
    const std::vector<bool> freeEmpty = lists.Flags(kNoRoomSubjectListEmptyCountFlag, frees);
    for (size_t i = 0; i < frees; ++i)
        defaults.noRoomSubjects.push_back({freeNames[i], freeShort[i], freeColors[i], freeSkip[i], freeEmpty[i]});
    return defaults;
}

CellVector NewYearDefaults::MakeGrades() const
{
    CellVector cells;
    for (const Grade& grade : grades) {
        if (grade.name.empty())
            continue;
        auto cell = std::make_shared<CellYearType>();
        cell->SetName(grade.name);
        cell->SetTextColor(grade.color);
        cells.push_back(cell);
    }
    return cells;
}

CellVector NewYearDefaults::MakeHourTypes(int periods, int maxCount) const
{
    CellVector cells;
    // The slot of a weekday and zero-based period is (weekday - 1) * periods + period: with 6
    // periods, Tuesday's third is 1 * 6 + 2 = 8. MakeSubjects relies on these slots coming first.
    for (int weekday = 1; weekday <= 5; ++weekday)
        for (int period = 0; period < periods; ++period)
            cells.push_back(std::make_shared<CellHourType>(DayHourText(weekday, period)));
    for (const HourType& hourType : hourTypes) {
        if (hourType.name.empty())
            continue;
        // The limit cuts only the additional hour types, not the weekday slots, and a negative one
        // means no limit. With 6 periods and maxCount 32, 30 slots leave room for two more.
        if (maxCount >= 0 && cells.size() >= static_cast<size_t>(maxCount))
            break;
        cells.push_back(std::make_shared<CellHourType>(hourType.name, hourType.shortName, hourType.sameSubject,
                                                       hourType.color, hourType.sumFlag, true, hourType.skipCountFlag,
                                                       hourType.emptyCountFlag));
    }
    return cells;
}

CellVector NewYearDefaults::MakeSubjects(const CellVector& hourTypeCells, int periods) const
{
    CellVector cells;
    // The raw pointers stay valid while cells grows, since the vector moves its shared pointers
    // and not the subjects they own.
    std::vector<std::pair<CellSubject2*, std::string>> links;
    for (const StdSubject& subject : stdSubjects) {
        if (subject.name.empty())
            continue;
        auto cell = std::make_shared<CellSubject2>(subject.name, subject.shortName, true, false, true, true, false,
                                                   false, subject.checkDuplicatePerDay, subject.color);
        links.emplace_back(cell.get(), subject.sameSubject);
        cells.push_back(cell);
    }
    for (const NoRoomSubject& subject : noRoomSubjects) {
        if (subject.name.empty())
            continue;
        auto cell = std::make_shared<CellSubject2>(subject.name, subject.shortName, false, false, false, true,
                                                   subject.skipCountFlag, subject.emptyCountFlag, false, subject.color);
        cells.push_back(cell);
    }
    // Skips the weekday slots: with 6 periods the first twin comes from index 30. A negative count
    // is raised to 0, as it would otherwise turn into a huge unsigned start index.
    const size_t slots = static_cast<size_t>(std::max(periods, 0)) * 5;
    for (size_t i = slots; i < hourTypeCells.size(); ++i) {
        const auto* hourType = dynamic_cast<const CellHourType*>(hourTypeCells[i].get());
        if (!hourType)
            continue;
        CellPtr twin = CreateSubjectFromHourType(hourTypeCells[i]);
        if (!twin)
            continue;
        links.emplace_back(static_cast<CellSubject2*>(twin.get()), hourType->m_twinSubjectName);
        cells.push_back(twin);
    }
    // Linking waits until the list is complete, so a standard subject can name a twin that was
    // added after it. A name that finds nothing leaves the subject unlinked.
    for (const auto& [subject, sameName] : links)
        LinkByName(*subject, cells, sameName);
    return cells;
}
