// bench-deps: tavorin_document
//
// The document of a large school: 30 classes (ten per grade), 60 teachers, 25 subjects, 6 periods a
// day over the full calendar of one school year (371 days, 2,226 dated periods), a weekly timetable
// for every teacher and the actual and planned lessons of the whole year (about 100,000 lessons).
// Times the construction of the document with its contents, RebuildDerivedHeaders, and the view-type
// switches the main view makes (year plan -> teacher schedule -> timetable -> year plan) with a
// selection to carry.

#include "LargeSchoolDocument.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace large_school;

int main()
{
    std::unique_ptr<CTavorinDoc> doc;
    const double empty = Millis([&] { doc = std::make_unique<CTavorinDoc>(); });
    SetActiveDoc(doc.get());
    const double construct = Millis([&] { BuildLargeSchool(*doc); });
    std::printf("school: %u classes, %u teachers, %u subjects, %u days, %u dated periods, %u pairs, %u weeks\n",
                doc->GetRoomList()->GetCount(), doc->GetTeacherList()->GetCount(), doc->GetSubjectList()->GetCount(),
                doc->GetYearSchedule()->GetDayCount(), doc->GetHourList()->GetCount(),
                doc->GetSubjectRoomList()->GetCount(), doc->GetWeekList()->GetCount());
    std::printf("empty document:             %8.2f ms\n", empty);
    std::printf("contents and FinishLoading: %8.1f ms\n", construct);

    constexpr int kRounds = 5;
    double rebuild = 0;
    for (int i = 0; i < kRounds; ++i) {
        doc->ResetSubjectRoomList();
        rebuild += Millis([&] { doc->RebuildDerivedHeaders(); });
    }
    std::printf("RebuildDerivedHeaders:      %8.1f ms (mean of %d, pair list rebuilt each time)\n", rebuild / kRounds,
                kRounds);

    const int schoolEventCol = doc->GetYearSchedule()->GetFldColIdx(2);
    double toSchedule = 0, toTimetable = 0, toPlan = 0;
    for (int i = 0; i < kRounds; ++i) {
        doc->SetViewMatrixType(0);
        doc->SelectCell(SelCellInfo(doc->GetMatrixYearSchedule().get(), CPoint(schoolEventCol, 100 + i), SELKIND_CELL),
                        false);
        toSchedule += Millis([&] { doc->SetViewMatrixType(2); });
        toTimetable += Millis([&] { doc->SetViewMatrixType(1); });
        toPlan += Millis([&] { doc->SetViewMatrixType(0); });
    }
    std::printf("view switch 0 -> 2:         %8.2f ms (mean of %d)\n", toSchedule / kRounds, kRounds);
    std::printf("view switch 2 -> 1:         %8.2f ms\n", toTimetable / kRounds);
    std::printf("view switch 1 -> 0:         %8.2f ms\n", toPlan / kRounds);

    const double teardown = Millis([&] {
        SetActiveDoc(nullptr);
        doc.reset();
    });
    std::printf("destruction:                %8.1f ms\n", teardown);
    return 0;
}
