#pragma once

#include "CellBase2.h"

#include <cstdint>

// The count cells of the summary matrices. The matrices write the counts directly when they recount and
// read them back; the cells name themselves with their counts. Their records hold only the common part
// and reading one resets every count, since the summaries recount after loading.

// Class by subject (kind 7). Slots: 0 class, 1 subject.
class CellSumRoomSubject2 : public CellBase2 {
public:
    CellSumRoomSubject2();

    int GetCellType() const override { return CellKind::SumRoomSubject; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void UpdateName() const override;
    double GetRelatedElapsedSec() const override;
    void PropagateSelect() override;
    void SerializeFields(SerializeArchive& ar) override;

    // The corrections entered on its place are the document's (Corrections), never the cell's.
    std::int32_t m_currNum = 0;
    std::int32_t m_planNum = 0;
    std::int32_t m_weekNum = 0;
    std::int32_t m_currRank = 0;
    std::int32_t m_offsetRank = 0;
    std::int32_t m_weekRank = 0;
};

// Teacher by subject (kind 18). Slots: 0 teacher, 1 subject.
class CellSumTeacherSubject : public CellBase2 {
public:
    CellSumTeacherSubject();

    int GetCellType() const override { return CellKind::SumTeacherSubject; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void UpdateName() const override;
    void PropagateSelect() override;
    void SerializeFields(SerializeArchive& ar) override;

    int GetOffsetNum(bool plan) const { return plan ? m_planOffset : m_currOffset; }

    std::int32_t m_currNum = 0;
    std::int32_t m_planNum = 0;
    // What the summary derives, as it derives the counts: the total of the corrections of the classes
    // and pairs the teacher teaches the subject to, and of the subject.
    std::int32_t m_currOffset = 0;
    std::int32_t m_planOffset = 0;
    std::int32_t m_currRank = 0;
    std::int32_t m_offsetRank = 0;
    std::int32_t m_weekNum = 0;
    std::int32_t m_weekRank = 0;
};

// Subject-class pair by week (kind 9). Slots: 0 pair, 1 week. Every count comes in two sets (0, 1),
// one per source; a set index other than 0 or 1 reads as 0.
class CellSumSubjectRoomWeek : public CellBase2 {
public:
    CellSumSubjectRoomWeek();

    int GetCellType() const override { return CellKind::SumSubjectRoomWeek; }
    CellPtr CreateNew() const override;
    bool IsEmpty() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void UpdateName() const override;
    void PropagateSelect() override;
    void SerializeFields(SerializeArchive& ar) override;

    int GetWeekNum(bool withOffset, bool offsetOnly, int set) const;
    int GetYearTotalNum(bool withOffset, bool offsetOnly, int set) const;
    int GetTermTotalNum(bool withOffset, bool offsetOnly, int set) const;
    int GetCorrectionNum(int set) const;
    // table[kind][set], less table[0][set] when difference is asked.
    int GetOrder1Num(int kind, bool difference, int set) const;
    int GetOrder2Num(int kind, bool difference, int set) const;
    int GetOrder3Num(int kind, bool difference, int set) const;

    struct Counts {
        std::int32_t weekNum[2] = {0, 0};
        std::int32_t yearTotal[2] = {0, 0};
        std::int32_t termTotal[2] = {0, 0};
        std::int32_t offset[2] = {0, 0};
        std::int32_t order1[2][2] = {{0, 0}, {0, 0}};
        std::int32_t order2[2][2] = {{0, 0}, {0, 0}};
        std::int32_t order3[2][2] = {{0, 0}, {0, 0}};
    };
    Counts m_counts;
};

// Hour type by grade of the year plan (kind 10). Slots: 0 grade, 1 hour type.
class CellYearScheduleSum : public CellBase2 {
public:
    CellYearScheduleSum();

    int GetCellType() const override { return CellKind::YearScheduleSum; }
    CellPtr CreateNew() const override;
    void CopyFields(const CellBase2& other) override;
    bool IsEqualFields(const CellBase2& other) const override;
    void CopyFieldsTo(CellBase2& newCell) const override;
    void UpdateName() const override;
    void PropagateSelect() override;
    void SerializeFields(SerializeArchive& ar) override;

    std::int32_t m_count = 0;
};
