/*
 * Tests the queue that passes items from one producer thread to one consumer thread. Both ends
 * return false instead of waiting, so callers must retry.
 */
#include "engine/audio/SpscQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Engine::Audio::SpscQueue;

TEST(SpscQueue, RefusesWhenFullAndEmptyWithoutWaiting)
{
    SpscQueue<int, 4> queue;
    int out = 0;
    EXPECT_FALSE(queue.TryPop(out));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(queue.TryPush(i));
    // The refused 99 must leave no trace: the pops below find only 1 to 4.
    EXPECT_FALSE(queue.TryPush(99));
    EXPECT_TRUE(queue.TryPop(out));
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(queue.TryPush(4)) << "a pop frees a place";
    for (int expected = 1; expected <= 4; ++expected)
    {
        ASSERT_TRUE(queue.TryPop(out));
        EXPECT_EQ(out, expected);
    }
}

TEST(SpscQueue, HandsEveryItemAcrossThreadsInOrder)
{
    // Far more items than the 64 places, so the queue runs full circle thousands of times.
    constexpr int COUNT = 200000;
    SpscQueue<int, 64> queue;
    std::thread producer(
        [&]
        {
            // Moves on only after a successful push, so a full queue delays an item but never
            // skips it.
            for (int i = 0; i < COUNT;)
                if (queue.TryPush(i))
                    ++i;
        });
    int expected = 0;
    bool ordered = true;
    while (expected < COUNT)
    {
        int value;
        if (queue.TryPop(value))
            ordered = ordered && value == expected++;
    }
    // After the join nothing more can arrive, so the queue must now be empty.
    producer.join();
    EXPECT_TRUE(ordered);
    int rest;
    EXPECT_FALSE(queue.TryPop(rest));
}
} // namespace
