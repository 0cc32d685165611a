#pragma once

#include <array>
#include <vector>

// Which summary panes come to the front when the document's view type changes. The four summary
// panes are bits of a visibility set; a set is remembered for each view type when it is left, so
// that coming back to the teacher's schedule brings back the weekly summary if it was up then.
namespace SummaryPane {
enum Bit : int {
    YearScheduleSum = 1, // "年間計画集計"
    RoomSubject = 2,     // "ｸﾗｽ教科集計"
    SubjectRoomWeek = 4, // "個別週集計"
    TeacherSubject = 8,  // "先生教科集計"
};
constexpr std::array<Bit, 4> kAll = {YearScheduleSum, RoomSubject, SubjectRoomWeek, TeacherSubject};
} // namespace SummaryPane

class PaneSwitcher {
public:
    // The panes to show, in order (the last ends up in front), for the new view type; visible is
    // the set shown now, which is then remembered for the view type left.
    std::vector<SummaryPane::Bit> Switch(int oldType, int newType, int visible);

    // At creation: the set of the current view type holds the first visible pane.
    void Start(int viewType, int visible);
    int Remembered(int viewType) const;

private:
    std::array<int, 4> m_remembered = {};
};
