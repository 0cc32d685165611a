#pragma once

#include "YearSchedule.h"

// The plan's own commands. Each keeps a plain pointer to its plan: the document owns both the
// plan and the undo history, and no command outlives the plan.

class YearSchedule::CommandSwapHour : public CommandBase {
public:
    CommandSwapHour(YearSchedule* ys, unsigned dayA, unsigned periodA, unsigned dayB, unsigned periodB);
    bool Do() override;
    bool Undo() override; // a swap undoes itself
    std::string Describe() override;

private:
    YearSchedule* m_ys;
    unsigned m_dayA;
    unsigned m_periodA;
    unsigned m_dayB;
    unsigned m_periodB;
};

class YearSchedule::CommandSetHourType : public CommandBase {
public:
    CommandSetHourType(YearSchedule* ys, unsigned day, unsigned grade, unsigned period, std::string oldName,
                       std::string newName);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    YearSchedule* m_ys;
    unsigned m_day;
    unsigned m_grade;
    unsigned m_period;
    std::string m_oldName;
    std::string m_newName;
};

// A text shared by a month or a week is set on every day of it; each day gets its own old text
// back on undo, whatever the days held before.
class YearSchedule::CommandSetFldText : public CommandBase {
public:
    CommandSetFldText(YearSchedule* ys, unsigned day, int type, std::string oldText, std::string newText);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    YearSchedule* m_ys;
    unsigned m_day;
    int m_type;
    std::string m_oldText;
    std::string m_newText;
    std::vector<std::pair<unsigned, std::string>> m_oldTexts;
};

class YearSchedule::CommandSetElem : public CommandBase {
public:
    CommandSetElem(YearSchedule* ys, unsigned day, const DayInfo& oldRow, const DayInfo& newRow);
    bool Do() override;
    bool Undo() override;
    std::string Describe() override;

private:
    YearSchedule* m_ys;
    unsigned m_day;
    DayInfo m_oldRow;
    DayInfo m_newRow;
};
