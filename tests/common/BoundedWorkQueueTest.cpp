#include "common/BoundedWorkQueue.h"

#include "support/EventLog.h"
#include "support/Gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorlin {
namespace {

using test::Gate;
using namespace std::chrono_literals;

// What became of the items, from whichever thread: "handled N", "gone N".
using Log = test::EventLog;

// A move-only item that tells when it goes, as a day whose temporary file is removed does.
class Tracked {
public:
    Tracked(int id, Log& log) : m_id(id), m_log(&log) {}
    Tracked(Tracked&& other) noexcept : m_id(other.m_id), m_log(std::exchange(other.m_log, nullptr)) {}
    Tracked& operator=(Tracked&&) = delete;
    ~Tracked()
    {
        if (m_log)
            m_log->Add("gone " + std::to_string(m_id));
    }
    int Id() const { return m_id; }

private:
    int m_id;
    Log* m_log;
};

using Queue = BoundedWorkQueue<Tracked, int>;

std::vector<std::string> Events(std::initializer_list<const char*> events)
{
    return {events.begin(), events.end()};
}

TEST(BoundedWorkQueueTest, HandlesItemsInOrderAndGivesTheirResultsBackInOrder)
{
    Log log;
    std::vector<int> results;
    {
        Queue queue(2, Queue::AtDestruction::Drop, [&](Tracked& item) {
            log.Add("handled " + std::to_string(item.Id()));
            return item.Id() * 10;
        });
        for (int id = 0; id < 20; ++id)
            ASSERT_TRUE(queue.Push(Tracked(id, log), [&](int result) { results.push_back(result); }));
        EXPECT_TRUE(queue.Drain([&](int result) { results.push_back(result); }));
        EXPECT_TRUE(queue.Drain());  // nothing more to wait for
    }
    std::vector<int> expected;
    std::vector<std::string> events;
    for (int id = 0; id < 20; ++id) {
        expected.push_back(id * 10);
        events.push_back("handled " + std::to_string(id));
        events.push_back("gone " + std::to_string(id));
    }
    EXPECT_EQ(results, expected);
    EXPECT_EQ(log.Events(), events);
}

// With the first item held, one more fits (two in hand); the third waits until the first is done.
// An uncounted item never waits.
TEST(BoundedWorkQueueTest, PushWaitsWhileTheQueueIsFullButNotForAnUncountedItem)
{
    Log log;
    Gate release;
    std::atomic<bool> firstDone = false;
    Queue queue(2, Queue::AtDestruction::Drop, [&](Tracked& item) {
        if (item.Id() == 0) {
            release.Wait(300ms);  // opened only by a queue that lets a third item in
            firstDone = true;
        }
        return item.Id();
    });
    ASSERT_TRUE(queue.Push(Tracked(0, log)));
    ASSERT_TRUE(queue.Push(Tracked(1, log)));
    ASSERT_TRUE(queue.Push(Tracked(2, log), {}, false));
    EXPECT_FALSE(firstDone) << "an uncounted item waited for room";
    ASSERT_TRUE(queue.Push(Tracked(3, log)));
    EXPECT_TRUE(firstDone) << "a third item went in while two were in hand";
    release.Open();
    EXPECT_TRUE(queue.Drain());
}

// With several threads an item is handled while an earlier one still is (item 0 waits for item 2),
// and the results still come back in the order handed over.
TEST(BoundedWorkQueueTest, SeveralThreadsHandleItemsAtOnceAndGiveResultsBackInOrder)
{
    Log log;
    Gate thirdHandled;
    std::atomic<bool> overlapped = false;
    std::vector<int> results;
    const auto take = [&](int result) { results.push_back(result); };
    {
        Queue queue(
            8, Queue::AtDestruction::Drop,
            [&](Tracked& item) {
                if (item.Id() == 0)
                    overlapped = thirdHandled.Wait(5s);
                if (item.Id() == 2)
                    thirdHandled.Open();
                return item.Id() * 10;
            },
            3);
        for (int id = 0; id < 8; ++id)
            ASSERT_TRUE(queue.Push(Tracked(id, log), take));
        EXPECT_TRUE(queue.Drain(take));
    }
    EXPECT_TRUE(overlapped) << "item 2 was not handled while item 0 was";
    EXPECT_EQ(results, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70}));
    EXPECT_EQ(log.Events().size(), 8u);
}

// With several threads, a failure drops the results of the items after it, even those handled
// first, and keeps those before it, even those handled after it failed.
TEST(BoundedWorkQueueTest, SeveralThreadsKeepOnlyTheResultsBeforeAFailure)
{
    Log log;
    Gate thirdHandled;
    Gate failed;
    std::vector<int> results;
    const auto take = [&](int result) { results.push_back(result); };
    Queue queue(
        8, Queue::AtDestruction::Drop,
        [&](Tracked& item) -> std::optional<int> {
            switch (item.Id()) {
            case 0: failed.Wait(5s); return 0;
            case 1:
                thirdHandled.Wait(5s);
                failed.Open();
                return std::nullopt;
            default: thirdHandled.Open(); return item.Id();
            }
        },
        3);
    for (int id = 0; id < 3; ++id)
        ASSERT_TRUE(queue.Push(Tracked(id, log), take));
    EXPECT_FALSE(queue.Drain(take));
    EXPECT_EQ(results, std::vector<int>{0});
}

// Stop drops what is queued, unhandled and at once; the item being handled ends and gives its
// result; an item pushed later is refused without a failure. Drain tells the waiting thread, which
// is where a stop is asked for, while an item is held.
TEST(BoundedWorkQueueTest, StopDropsWhatIsQueuedAndLetsTheItemInHandEnd)
{
    Log log;
    Gate started;
    Gate stopped;
    std::vector<int> results;
    const auto take = [&](int result) { results.push_back(result); };
    Queue queue(4, Queue::AtDestruction::Finish, [&](Tracked& item) {
        started.Open();
        stopped.Wait(5s);
        log.Add("handled " + std::to_string(item.Id()));
        return item.Id();
    });
    for (int id = 0; id < 3; ++id)
        ASSERT_TRUE(queue.Push(Tracked(id, log), take));
    std::vector<std::string> atStop;
    EXPECT_TRUE(queue.Drain(take, 1ms, [&] {
        if (!atStop.empty())
            return;
        started.Wait();
        queue.Stop();
        atStop = log.Events();
        stopped.Open();
    }));
    EXPECT_EQ(atStop, Events({"gone 1", "gone 2"}));
    EXPECT_FALSE(queue.Push(Tracked(3, log), take));
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(log.Events(), Events({"gone 1", "gone 2", "handled 0", "gone 0", "gone 3"}));
}

// A failed item, by no result or by an exception: nothing queued after it is handled, every item
// goes exactly once, the failure shows on the next Push and Drain, and the results before it
// still come back.
struct QueueFailureCase {
    const char* name;
    bool throws;
};

void PrintTo(const QueueFailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoundedWorkQueueFailureTest : public testing::TestWithParam<QueueFailureCase> {};

TEST_P(BoundedWorkQueueFailureTest, DropsEverythingAfterTheFailedItem)
{
    Log log;
    Gate pushed;
    std::vector<int> results;
    const auto take = [&](int result) { results.push_back(result); };
    {
        Queue queue(4, Queue::AtDestruction::Finish, [&](Tracked& item) -> std::optional<int> {
            log.Add("handled " + std::to_string(item.Id()));
            if (item.Id() != 1)
                return item.Id();
            pushed.Wait();  // items 2 and 3 are queued behind the failure
            if (GetParam().throws)
                throw std::runtime_error("disk on fire");
            return std::nullopt;
        });
        ASSERT_TRUE(queue.Push(Tracked(0, log), take));
        ASSERT_TRUE(queue.Push(Tracked(1, log), take));
        ASSERT_TRUE(queue.Push(Tracked(2, log), take));
        ASSERT_TRUE(queue.Push(Tracked(3, log), take));
        pushed.Open();
        if (GetParam().throws) {
            EXPECT_THROW(queue.Drain(take), std::runtime_error);
            EXPECT_THROW(queue.Push(Tracked(4, log), take), std::runtime_error);
        } else {
            EXPECT_FALSE(queue.Drain(take));
            EXPECT_FALSE(queue.Push(Tracked(4, log), take));
        }
        // Every item is gone by the time the failure shows, the refused one too.
        EXPECT_EQ(log.Events(),
                  Events({"handled 0", "gone 0", "handled 1", "gone 1", "gone 2", "gone 3", "gone 4"}));
    }
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(log.Events().size(), 7u);
}

INSTANTIATE_TEST_SUITE_P(Failures, BoundedWorkQueueFailureTest,
                         testing::Values(QueueFailureCase{"no result", false},
                                         QueueFailureCase{"an exception", true}));

// At destruction the queue joins its worker: Finish handles everything still queued first, Drop
// lets the item being handled end and drops the rest. Empty, both just stop.
struct QueueStopCase {
    const char* name;
    Queue::AtDestruction atDestruction;
    int items;
    std::vector<std::string> events;
};

void PrintTo(const QueueStopCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoundedWorkQueueStopTest : public testing::TestWithParam<QueueStopCase> {};

TEST_P(BoundedWorkQueueStopTest, JoinsTheWorkerAtDestruction)
{
    const QueueStopCase& c = GetParam();
    Log log;
    Gate started;
    {
        Queue queue(3, c.atDestruction, [&](Tracked& item) {
            // Held long enough for the destructor to ask the worker to stop while the others wait.
            if (item.Id() == 0) {
                started.Open();
                Gate().Wait(200ms);
            }
            log.Add("handled " + std::to_string(item.Id()));
            return item.Id();
        });
        for (int id = 0; id < c.items; ++id)
            ASSERT_TRUE(queue.Push(Tracked(id, log)));
        if (c.items > 0)
            started.Wait();
    }
    log.Add("destroyed");
    EXPECT_EQ(log.Events(), c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, BoundedWorkQueueStopTest,
    testing::Values(QueueStopCase{"finish while full", Queue::AtDestruction::Finish, 3,
                                  Events({"handled 0", "gone 0", "handled 1", "gone 1", "handled 2", "gone 2",
                                          "destroyed"})},
                    QueueStopCase{"drop while full", Queue::AtDestruction::Drop, 3,
                                  Events({"handled 0", "gone 0", "gone 1", "gone 2", "destroyed"})},
                    QueueStopCase{"finish while empty", Queue::AtDestruction::Finish, 0,
                                  Events({"destroyed"})},
                    QueueStopCase{"drop while empty", Queue::AtDestruction::Drop, 0, Events({"destroyed"})}));

}  // namespace
}  // namespace quorlin
