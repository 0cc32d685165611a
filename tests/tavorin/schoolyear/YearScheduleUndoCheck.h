#pragma once

#include "YearScheduleTestSupport.h"

#include <gtest/gtest.h>

namespace ystest {

// Undoes, redoes and undoes again a command already done on the plan: each step gives back exactly
// the state before it or the state it made.
inline void CheckUndoRedo(YearSchedule& plan, const CommandPtr& command, const PlanState& before)
{
    ASSERT_NE(command, nullptr);
    const PlanState after = StateOf(plan);
    command->Undo();
    EXPECT_EQ(StateOf(plan), before);
    command->Do();
    EXPECT_EQ(StateOf(plan), after);
    command->Undo();
    EXPECT_EQ(StateOf(plan), before);
}

} // namespace ystest
