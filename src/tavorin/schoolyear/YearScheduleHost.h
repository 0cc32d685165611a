#pragma once

#include "Date.h"
#include "TermInfo.h"

#include <memory>
#include <vector>

class MatrixYearSchedule;

// What the year plan asks of the document that owns it. The document implements it next to
// DocumentServices; the plan finds it through the active document, so the model never links
// the document library. A plan built apart from the document (an import's temporary plan)
// never calls it.
class YearScheduleHost {
public:
    virtual ~YearScheduleHost() = default;

    // The document's holder of its year-plan matrix, handed to the rebuild on loading.
    virtual std::shared_ptr<MatrixYearSchedule>& GetMatrixYearSchedule() = 0;
    // Terms stored inside the plan's record by one old file format.
    virtual bool SetTerms(int termCount, const std::vector<TermInfo>& terms) = 0;
    // The teacher-schedule date range follows every rebuild of the plan.
    virtual bool SetTeacherScheduleDateStart(const Date& date) = 0;
    virtual bool SetTeacherScheduleDateEnd(const Date& date) = 0;
    // Every view rebuilds its column titles.
    virtual void NotifyDocumentReset() = 0;
    // Views redraw their cells.
    virtual void NotifyDataChanged() = 0;
};

// The active document as a plan host; null when there is none or it is no host.
YearScheduleHost* GetYearScheduleHost();
