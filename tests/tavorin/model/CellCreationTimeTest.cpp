#include "CellBase2.h"
#include "CellMaster.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

void Pause()
{
    // Change times are in milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

TEST(CellCreationTime, CellsMadeInAScopeShareItsStartAndLaterCellsReadTheClockAgain)
{
    std::int64_t start = 0;
    std::shared_ptr<CellSubject2> first, nested, last, clone;
    {
        const CellBase2::CreationTimeScope scope;
        start = CellBase2::ClockNowMs();
        Pause();
        first = std::make_shared<CellSubject2>();
        {
            const CellBase2::CreationTimeScope inner;
            Pause();
            nested = std::make_shared<CellSubject2>();
        }
        Pause();
        last = std::make_shared<CellSubject2>();
        clone = std::static_pointer_cast<CellSubject2>(first->Clone());
        // Touching is a change, not a creation: it reads the clock.
        last->SetName("国語");
        EXPECT_GT(last->GetChangeTime(), start);
    }
    EXPECT_LE(first->GetChangeTime(), start);
    EXPECT_EQ(nested->GetChangeTime(), first->GetChangeTime());
    EXPECT_EQ(clone->GetChangeTime(), first->GetChangeTime());

    Pause();
    const std::int64_t after = CellBase2::ClockNowMs();
    Pause();
    EXPECT_GT(std::make_shared<CellSubject2>()->GetChangeTime(), after);
}
