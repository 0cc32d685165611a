#pragma once

#include "MatrixSumTestSupport.h"

namespace sumtest {

// Grade 1: classes 1-1, 1-2 and the combined 1-12 (members 1-1 and 1-2); grade 2: class 2-1.
// Subjects 国語, 数学 (standard), TT数 (team teaching, counts as 数学), TT単 (team teaching alone),
// 体育 (not standard). Teachers A (国語), B (数学) of grade 1, C (体育) of grade 2. Two weeks of six
// days with two periods each, from Monday 2026/4/6.
struct SmallSchool : School {
    CellPtr kokugo, sugaku, ttSugaku, ttAlone, taiiku;
    CellPtr c11, c12, c1x, c21;
    CellPtr tA, tB, tC;

    SmallSchool()
    {
        kokugo = AddSubject("国語");
        sugaku = AddSubject("数学");
        ttSugaku = AddSubject("TT数");
        ttAlone = AddSubject("TT単");
        taiiku = AddSubject("体育", false);
        auto& tt = static_cast<CellSubject2&>(*ttSugaku);
        tt.m_teamTeaching = true;
        tt.SetSameSubject(sugaku);
        static_cast<CellSubject2&>(*ttAlone).m_teamTeaching = true;
        c11 = AddRoom("1-1", "1年");
        c12 = AddRoom("1-2", "1年");
        c1x = AddRoom("1-12", "1年", {c11, c12});
        c21 = AddRoom("2-1", "2年");
        tA = AddTeacher("A", "1年", {kokugo});
        tB = AddTeacher("B", "1年", {sugaku});
        tC = AddTeacher("C", "2年", {taiiku});
        SetCalendar(Date(2026, 4, 6), 12, 2);
        Wire();
    }
    CellPtr ByName(const std::string& name)
    {
        for (const HeaderCellListPtr& list : {HeaderCellListPtr(subjects), HeaderCellListPtr(rooms), HeaderCellListPtr(teachers)})
            if (CellPtr c = list->GetCellByName(name))
                return c;
        return nullptr;
    }
};

} // namespace sumtest
