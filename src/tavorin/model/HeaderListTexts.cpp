// What the master-list editor shows for each list kind: its column titles and the texts of one row.

#include "HeaderLists.h"

#include "DocumentServices.h"
#include "TextUtils.h"

namespace {

std::string YesNo(bool flag)
{
    return flag ? "はい" : "いいえ";
}

// The separator depends on the text so far, not on the position: an empty first part leaves no
// leading comma, so "", "A" gives "A", while "A", "", "B" gives "A, , B".
std::string Joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty())
            out += ", ";
        out += p;
    }
    return out;
}

// The name of the master cell of that kind and name in the open document; empty when there is none.
std::string MasterName(int kind, const std::string& name)
{
    // Without an open document every lookup gives an empty text, so the columns that depend on it
    // stay blank.
    DocumentServices* doc = GetActiveDocServices();
    if (!doc || name.empty())
        return {};
    const CellPtr found = doc->FindMasterCell(kind, name);
    return found ? found->GetName() : std::string();
}

std::vector<std::string> SubjectRow(const CellSubject2& s)
{
    const CellPtr same = s.GetSameSubject();
    // The thirteen texts stand in the order of the Subject titles in GetHeaderListColumnTitles; a
    // column added, removed or moved here must change there too. The casts hand %d a plain int
    // whatever the width of the field.
    return {s.GetName(),
            s.GetShortName(),
            YesNo(s.m_standard),
            YesNo(s.m_sharedWithHourTypes),
            YesNo(s.m_alwaysInSums),
            YesNo(s.m_alwaysInTeacherSums),
            YesNo(s.m_teacherSumsNoCount),
            YesNo(s.m_teacherSumsFreeHours),
            same ? same->GetShortName() : std::string(),
            YesNo(s.m_teamTeaching),
            YesNo(s.m_sameDayCheck),
            FormatStr("%d", static_cast<int>(s.m_maxPerGrade)),
            FormatStr("%d", static_cast<int>(s.m_maxOverall))};
}

std::vector<std::string> RoomRow(const CellRoom2& r)
{
    std::vector<std::string> members;
    // Members show the names they carry themselves, without the lookup in the master lists that a
    // teacher's subjects go through.
    for (const CellPtr& m : r.GetMemberCells())
        members.push_back(m->GetName());
    return {r.GetName(), r.GetYearTypeRef().GetName(), YesNo(r.m_lessonCheck), YesNo(r.m_alwaysInSums),
            Joined(members)};
}

std::vector<std::string> TeacherRow(const CellTeacher2& t)
{
    const CellPtr homeRoom = t.GetHomeRoom();
    std::vector<std::string> subjects;
    for (const CellPtr& s : t.GetSubjects()) {
        // A subject that the open document no longer lists is left out rather than shown as a
        // blank: with Math and Art assigned and only Math found, the column reads "Math". Dropping
        // it before Joined also avoids a stray separator.
        std::string name = MasterName(CellKind::Subject, s->GetName());
        if (!name.empty())
            subjects.push_back(std::move(name));
    }
    // The home room goes through the same lookup, so one missing from the master list leaves its
    // column blank.
    return {t.GetName(), t.GetShortName(), t.GetYearTypeRef().GetName(),
            homeRoom ? MasterName(CellKind::Room, homeRoom->GetName()) : std::string(), Joined(subjects)};
}

std::vector<std::string> HourTypeRow(const CellHourType& h)
{
    // The twin subject is kept as a name and shown as stored, whereas SubjectRow has a cell to
    // follow and shows its short name.
    return {h.GetName(),
            h.GetShortName(),
            YesNo(h.m_alwaysInSums),
            YesNo(h.m_alwaysInTeacherSums),
            YesNo(h.m_teacherSumsNoCount),
            YesNo(h.m_teacherSumsFreeHours),
            h.m_twinSubjectName};
}

} // namespace

std::vector<std::string> GetHeaderListColumnTitles(int kind)
{
    // Each case must give as many titles, in the same order, as the matching row function gives
    // texts. The line breaks are part of the titles.
    switch (kind) {
    case CellKind::Subject:
        return {"名前",           "略名",           "標準\n教科",         "時間ｺﾏ\nと共有",     "常に\n集計表示",
                "常に先生\n集計表示", "先生集計\nNoCount", "先生集計\n空き時数", "同種\nｺﾏ",          "TT\n設定",
                "同日\n重複Chk",   "同時間\nMAX/年",   "同時間\nMAX/ALL"};
    case CellKind::Room:
        return {"名前", "学年", "ｺﾏﾁｪｯｸ", "常に\n集計表示", "複合ｸﾗｽ"};
    case CellKind::Teacher:
        return {"名前", "ﾌﾙﾈｰﾑ", "学年", "担任\nｸﾗｽ", "担当\n教科"};
    case CellKind::HourType:
        return {"名称", "略名", "常に\n集計表示", "常に先生\n集計表示", "先生集計\nNoCount", "先生集計\n空き時数",
                "同種\nｺﾏ"};
    case CellKind::YearType:
        return {"学年"};
    // An unknown kind has no columns, in step with the empty row that GetHeaderListRowTexts
    // returns for it.
    default:
        return {};
    }
}

std::vector<std::string> GetHeaderListRowTexts(const CellBase2* cell)
{
    if (!cell)
        return {};
    // The casts are unchecked: the kind alone decides the class, so a cell must report the kind
    // that belongs to its real type.
    switch (cell->GetCellType()) {
    case CellKind::Subject: return SubjectRow(static_cast<const CellSubject2&>(*cell));
    case CellKind::Room: return RoomRow(static_cast<const CellRoom2&>(*cell));
    case CellKind::Teacher: return TeacherRow(static_cast<const CellTeacher2&>(*cell));
    case CellKind::HourType: return HourTypeRow(static_cast<const CellHourType&>(*cell));
    case CellKind::YearType: return {cell->GetName()};
    default: return {};
    }
}
