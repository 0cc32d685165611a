#pragma once

// The fields of a day row of the yearly plan. A field type is both the index into a day's texts
// and the key of a column of the year-plan grid. From FLD_HOUR on, type 30 + g * P + p is the
// hour type of grade slot g at period p (P periods a day).
struct YearScheduleFiledType {
    enum FiledType : unsigned {
        FLD_DATE = 0,
        FLD_DAYOFWEEK = 1,
        FLD_SCHOOL_EVENT = 2,
        FLD_OUTSIDE_EVENT = 3,
        FLD_WEEK_PLAN_EVENT = 4,
        FLD_NOTE = 5,
        FLD_DUTY = 6,
        FLD_HOLIDAY = 7,
        FLD_WEEK_NO = 8,
        FLD_WEEK_AB = 9,
        FLD_MONTH_REPORT_COMMENT = 10,
        FLD_WEEK_REPORT_COMMENT = 11,
        FLD_WEEK_SCHEDULE_HEADER = 12,
        FLD_WEEK_SCHEDULE_COMMENT = 13,
        FLD_CUSTOM1 = 14,
        FLD_CUSTOM2 = 15,
        FLD_CUSTOM3 = 16,  // 16..22, one per grade slot
        FLD_CUSTOM4 = 23,  // 23..29, one per grade slot
        FLD_HOUR = 30,
    };
};
