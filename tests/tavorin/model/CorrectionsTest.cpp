#include "CellLesson.h"
#include "CellMaster.h"
#include "CellSum.h"
#include "Corrections.h"
#include "HeaderCellListT.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The places that show a correction entered below a subject's own carry no copy of it, so a reader can
// only take it from the document's store.
template <class T, class = void>
struct CarriesCorrection : std::false_type {};
template <class T>
struct CarriesCorrection<T, std::void_t<decltype(&T::m_currOffset), decltype(&T::m_planOffset)>> : std::true_type {};
static_assert(CarriesCorrection<CellSubject2>::value, "the subject keeps its own");
static_assert(!CarriesCorrection<CellSubjectRoom>::value, "a pair keeps no correction");
static_assert(!CarriesCorrection<CellSumRoomSubject2>::value, "a class-by-subject place keeps no correction");

template <class T>
std::shared_ptr<T> NamedListItem(const std::string& name)
{
    auto cell = std::make_shared<T>();
    cell->SetName(name);
    return cell;
}

TEST(Corrections, APairsRowAddsItsClasssItsOwnAndItsSubjectsCorrection)
{
    auto teachers = std::make_shared<HeaderCellListT<CellTeacher2>>();
    auto rooms = std::make_shared<HeaderCellListT<CellRoom2>>();
    auto subjects = std::make_shared<HeaderCellListT<CellSubject2>>();
    teachers->SetCells({NamedListItem<CellTeacher2>("佐藤")}, false);
    rooms->SetCells({NamedListItem<CellRoom2>("1-1"), NamedListItem<CellRoom2>("1-2")}, false);
    subjects->SetCells({NamedListItem<CellSubject2>("国語"), NamedListItem<CellSubject2>("数学")}, false);
    const CellPtr teacher = teachers->GetCellByName("佐藤");
    const CellPtr room = rooms->GetCellByName("1-2");
    auto subject = std::static_pointer_cast<CellSubject2>(subjects->GetCellByName("数学"));
    subject->m_currOffset = 10;
    subject->m_planOffset = 20;
    Corrections corrections(*teachers, *rooms, *subjects);
    corrections.Put(CorrectionPlace::OfClass(room, subject), CorrectionValues{3, -2});
    corrections.Put(CorrectionPlace::OfPair(teacher, room, subject), CorrectionValues{100, 200});
    EXPECT_EQ(corrections.RowTotalOf(teacher.get(), room.get(), subject.get()), (CorrectionValues{113, 218}));
    // The class's row without a teacher has no pair correction of its own.
    EXPECT_EQ(corrections.RowTotalOf(nullptr, room.get(), subject.get()), (CorrectionValues{13, 18}));

    // A class not listed, or a row without a subject, takes no class correction.
    const auto stranger = NamedListItem<CellRoom2>("3-1");
    EXPECT_EQ(corrections.RowTotalOf(teacher.get(), stranger.get(), subject.get()), (CorrectionValues{10, 20}));
    EXPECT_EQ(corrections.RowTotalOf(teacher.get(), room.get(), nullptr), CorrectionValues());

    // The rows of the weekly summary at once: each row takes what it takes alone, the pairs of one
    // class and subject their own corrections, a row that is no pair none.
    const CellPtr kokugo = subjects->GetCellByName("国語");
    const CellPtr other = rooms->GetCellByName("1-1");
    corrections.Put(CorrectionPlace::OfClass(other, subject), CorrectionValues{-7, 7});
    const auto pair = [](const CellPtr& t, const CellPtr& r, const CellPtr& s) {
        auto cell = std::make_shared<CellSubjectRoom>();
        cell->SetRefCell(0, t, CellKind::Teacher);
        cell->SetRefCell(1, r, CellKind::Room);
        cell->SetRefCell(2, s, CellKind::Subject);
        return cell;
    };
    const CellVector rows = {pair(nullptr, room, subject), pair(teacher, room, subject), pair(teacher, other, subject),
                             CellPtr(),                    pair(teacher, room, kokugo),  pair(nullptr, room, subject),
                             pair(teacher, nullptr, subject), stranger};
    std::vector<int> actual, planned;
    for (const CellPtr& row : rows) {
        const bool isPair = row && row->GetCellType() == CellKind::SubjectRoom;
        const CorrectionValues alone = isPair ? corrections.RowTotalOf(row->PeekRefCell(0), row->PeekRefCell(1),
                                                                      row->PeekRefCell(2))
                                              : CorrectionValues();
        actual.push_back(alone.curr);
        planned.push_back(alone.plan);
    }
    EXPECT_EQ(actual, (std::vector<int>{13, 113, 3, 0, 0, 13, 10, 0}));
    EXPECT_EQ(corrections.RowTotalsOf(rows, 0), actual);
    EXPECT_EQ(corrections.RowTotalsOf(rows, 1), planned);
}

} // namespace
