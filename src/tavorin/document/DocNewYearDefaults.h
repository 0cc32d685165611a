#pragma once

#include "CellBase2.h"
#include "ColorRef.h"

#include <string>
#include <vector>

class IniFile;

// The master lists a new school year starts from, as the installation settings file gives them in
// section "Default". Every value is a comma-separated list; the lists that go with a name list are
// padded to its length (empty text, black, false) and cut to it.
struct NewYearDefaults {
    struct Grade {
        std::string name;
        ColorRef color = 0;
    };
    struct HourType {
        std::string name;
        std::string shortName;
        ColorRef color = 0;
        std::string sameSubject; // the subject its twin subject counts as
        bool sumFlag = false;
        bool skipCountFlag = false;
        bool emptyCountFlag = false;
    };
    struct StdSubject {
        std::string name;
        std::string shortName;
        ColorRef color = 0;
        std::string sameSubject;
        bool checkDuplicatePerDay = false;
    };
    struct NoRoomSubject {
        std::string name;
        std::string shortName;
        ColorRef color = 0;
        bool skipCountFlag = false;
        bool emptyCountFlag = false;
    };

    std::vector<Grade> grades;
    bool lastGradeIsStandard = true;
    std::vector<HourType> hourTypes;
    std::vector<StdSubject> stdSubjects;
    std::vector<NoRoomSubject> noRoomSubjects;

    // Null reads as an empty file: every key at its default.
    static NewYearDefaults Read(const IniFile* settings);

    // Entries without a name are left out: a list item that is never shown and cannot be edited.
    CellVector MakeGrades() const;
    // Monday to Friday, periods 1 to P each ("月１" ...), then the additional hour types; no more than
    // maxCount in all.
    CellVector MakeHourTypes(int periods, int maxCount) const;
    // The standard subjects, the subjects without a class, then the twin subject of each hour type
    // from 5 x P on, in the order of the hour-type list; then linked by name among themselves: a
    // standard subject to the subject its default names, a twin to its hour type's linked subject.
    CellVector MakeSubjects(const CellVector& hourTypes, int periods) const;
};

namespace NewYearDefaultKey {
constexpr const char* kSection = "Default";
constexpr const char* kYearTypeListName = "YearTypeListName";
constexpr const char* kYearTypeListCol = "YearTypeListCol";
constexpr const char* kLastYearRoom2DefaultFlag = "LastYearRoom2DefaultFlag";
constexpr const char* kHourTypeListName = "HourTypeListName";
constexpr const char* kHourTypeListSimple = "HourTypeListSimple";
constexpr const char* kHourTypeListCol = "HourTypeListCol";
constexpr const char* kHourTypeListSame = "HourTypeListSame";
constexpr const char* kHourTypeListSumFlag = "HourTypeListSumFlag";
constexpr const char* kHourTypeListSkipCountFlag = "HourTypeListSkipCountFlag";
constexpr const char* kHourTypeListEmptyCountFlag = "HourTypeListEmptyCountFlag";
constexpr const char* kStdSubjectListName = "StdSubjectListName";
constexpr const char* kStdSubjectListSimple = "StdSubjectListSimple";
constexpr const char* kStdSubjectListCol = "StdSubjectListCol";
constexpr const char* kStdSubjectListSame = "StdSubjectListSame";
constexpr const char* kStdSubjectListCheckDupulicatePerDay = "StdSubjectListCheckDupulicatePerDay";
constexpr const char* kNoRoomSubjectListName = "NoRoomSubjectListName";
constexpr const char* kNoRoomSubjectListSimple = "NoRoomSubjectListSimple";
constexpr const char* kNoRoomSubjectListCol = "NoRoomSubjectListCol";
constexpr const char* kNoRoomSubjectListSkipCountFlag = "NoRoomSubjectListSkipCountFlag";
constexpr const char* kNoRoomSubjectListEmptyCountFlag = "NoRoomSubjectListEmptyCountFlag";
constexpr const char* kDefaultGradeNames = "1年,2年,3年,無";
} // namespace NewYearDefaultKey
