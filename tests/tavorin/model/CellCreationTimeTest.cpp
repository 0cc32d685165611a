/*
 * Steps a pinned clock by 5 ms between events, so cells built at different moments would carry
 * different change times unless a CreationTimeScope makes them share one. Inside the scope,
 * construction and cloning take the shared time, while a change to an existing cell reads the
 * clock.
 */
#include "CellBase2.h"
#include "CellMaster.h"
#include "../../lib/utils/TestClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

TEST(CellCreationTime, CellsMadeInAScopeShareItsStartAndLaterCellsReadTheClockAgain)
{
    PinnedSteadyClock clock;
    // Change times are in milliseconds.
    const auto Pause = [&clock] { clock.Advance(std::chrono::milliseconds(5)); };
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
    // The scope opened before start was read, so its time may equal start but not pass it.
    EXPECT_LE(first->GetChangeTime(), start);
    // An inner scope keeps the outer one's time.
    EXPECT_EQ(nested->GetChangeTime(), first->GetChangeTime());
    EXPECT_EQ(clone->GetChangeTime(), first->GetChangeTime());

    Pause();
    const std::int64_t after = CellBase2::ClockNowMs();
    Pause();
    EXPECT_GT(std::make_shared<CellSubject2>()->GetChangeTime(), after);
}
