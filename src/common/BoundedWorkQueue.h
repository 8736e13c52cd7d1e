#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace quorlin {

// Items handed over by one thread and handled by the queue's own threads, taken in the order
// handed over; each item's result comes back to the handing thread, in that same order, from
// Push() and Drain(). Nothing of the handing thread runs on a worker but the handler.
//
// - With one thread the items are handled one after another; with more, several at once, each
//   taken by the first thread free, so a handler that waits for an earlier item never waits for
//   one still queued.
// - At most `capacity` counted items are in hand (queued, being handled, or handled with their
//   result not yet taken): Push waits for room, so memory stays bounded however far the producer
//   runs ahead. An item pushed uncounted (a marker that holds nothing) never waits and takes no room.
// - An item fails when the handler returns no result or throws. Every item still queued is then
//   dropped, each one pushed later is destroyed at once and refused, and once the items being
//   handled are done (their results dropped if they came after the failed one) the failure shows:
//   Push and Drain return false, or rethrow the handler's exception.
// - Stop drops every item still queued, unhandled; those being handled end as they do and give
//   their results. Items pushed later are destroyed at once and refused, with no failure.
// - At destruction, Finish handles every item still queued first; Drop destroys them unhandled
//   after those being handled are done. Either way the threads are joined before the queue goes.
//
// Only one thread may push, drain, stop and destroy.
template<typename Item, typename Result> class BoundedWorkQueue {
public:
    using Handler = std::function<std::optional<Result>(Item&)>;
    using Take = std::function<void(Result&)>;
    enum class AtDestruction { Finish, Drop };

    BoundedWorkQueue(std::size_t capacity, AtDestruction atDestruction, Handler handler, unsigned threads = 1)
        : m_capacity(capacity == 0 ? 1 : capacity), m_atDestruction(atDestruction),
          m_handler(std::move(handler))
    {
        try {
            for (unsigned i = 0; i < (threads == 0 ? 1 : threads); ++i)
                m_threads.emplace_back([this] { Run(); });
        } catch (...) {
            StopThreads();
            throw;
        }
    }

    ~BoundedWorkQueue() { StopThreads(); }

    BoundedWorkQueue(const BoundedWorkQueue&) = delete;
    BoundedWorkQueue& operator=(const BoundedWorkQueue&) = delete;

    // Queues the item, first waiting while the queue is full; results that come meanwhile go to
    // `take`. False once an item has failed or the queue was stopped.
    bool Push(Item item, const Take& take = {}, bool counted = true)
    {
        return Push(std::move(item), take, counted, std::chrono::milliseconds::max(), {});
    }

    // The same, telling `waiting` every `interval` that passes while it waits for room, outside the
    // lock: the place to decide to Stop, after which the item is refused.
    bool Push(Item item, const Take& take, std::chrono::milliseconds interval,
              const std::function<void()>& waiting)
    {
        return Push(std::move(item), take, true, interval, waiting);
    }

    // Waits until every item pushed is handled, giving each result to `take`. False when one failed.
    bool Drain(const Take& take = {}) { return Drain(take, std::chrono::milliseconds::max(), {}); }

    // The same, telling `waiting` every `interval` that passes without a result, outside the lock:
    // the place to show progress or to decide to Stop.
    bool Drain(const Take& take, std::chrono::milliseconds interval, const std::function<void()>& waiting)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            Deliver(lock, take);
            if (FailureShown() || AllDone())
                break;
            const auto woken = [this] { return FailureShown() || ResultReady() || AllDone(); };
            if (!waiting) {
                m_changed.wait(lock, woken);
            } else if (!m_changed.wait_for(lock, interval, woken)) {
                lock.unlock();
                waiting();
                lock.lock();
            }
        }
        if (!FailureShown())
            return true;
        lock.unlock();
        RethrowFailure();
        return false;
    }

    // Drops what is queued; see the class comment.
    void Stop()
    {
        std::deque<Queued> dropped;
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
            for (const Queued& queued : m_queue)
                m_inHand -= queued.counted ? 1 : 0;
            dropped.swap(m_queue);
        }
        m_changed.notify_all();
    }

private:
    bool Push(Item item, const Take& take, bool counted, std::chrono::milliseconds interval,
              const std::function<void()>& waiting)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            Deliver(lock, take);
            if (FailureShown() || m_stopped || !counted || m_inHand < m_capacity)
                break;
            const auto roomOrResult = [this] {
                return FailureShown() || m_stopped || ResultReady() || m_inHand < m_capacity;
            };
            if (!waiting) {
                m_changed.wait(lock, roomOrResult);
            } else if (!m_changed.wait_for(lock, interval, roomOrResult)) {
                lock.unlock();
                waiting();
                lock.lock();
            }
        }
        if (m_failed || m_stopped) {
            const bool failed = m_failed;
            lock.unlock();
            {
                [[maybe_unused]] const Item dropped = std::move(item);
            }  // gone before the caller hears of the refusal
            if (failed)
                RethrowFailure();
            return false;
        }
        if (counted)
            ++m_inHand;
        m_queue.push_back({std::move(item), counted});
        lock.unlock();
        m_changed.notify_all();
        return true;
    }

    struct Queued {
        Item item;
        bool counted = true;
    };
    // An item taken by a thread, by the order it was taken in: its result once handled.
    struct Taken {
        std::optional<Result> result;
        bool handled = false;
        bool counted = true;
    };

    // Called with the lock held, as are the three below.
    bool FailureShown() const { return m_failed && m_busy == 0; }
    bool AllDone() const { return m_queue.empty() && m_busy == 0 && m_taken.empty(); }
    bool ResultReady() const
    {
        return !m_taken.empty() && m_taken.front().handled && (!m_failed || m_firstTaken < m_failedAt);
    }

    // Hands the results so far to `take`, in order and outside the lock; an item's room is free
    // once `take` is done with its result.
    void Deliver(std::unique_lock<std::mutex>& lock, const Take& take)
    {
        while (ResultReady()) {
            Taken taken = std::move(m_taken.front());
            m_taken.pop_front();
            ++m_firstTaken;
            lock.unlock();
            if (take && taken.result)
                take(*taken.result);
            taken.result.reset();
            lock.lock();
            if (taken.counted)
                --m_inHand;
            m_changed.notify_all();
        }
    }

    void RethrowFailure()
    {
        if (m_exception)  // written before the failure shows, under the lock, and never again
            std::rethrow_exception(m_exception);
    }

    // The handler's result; nothing when it throws, with the exception kept.
    std::optional<Result> Handle(Item& item, std::exception_ptr& exception)
    {
        try {
            return m_handler(item);
        } catch (...) {
            exception = std::current_exception();
            return std::nullopt;
        }
    }

    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty() || (m_stopping && m_atDestruction == AtDestruction::Drop))
                break;
            Queued queued = std::move(m_queue.front());
            m_queue.pop_front();
            const std::size_t number = m_firstTaken + m_taken.size();
            m_taken.emplace_back();
            ++m_busy;
            lock.unlock();

            std::exception_ptr exception;
            std::optional<Result> result = Handle(queued.item, exception);
            const bool counted = queued.counted;
            {
                [[maybe_unused]] const Queued handled = std::move(queued);
            }  // the item goes before its room is free

            lock.lock();
            // Not yet handled, so not yet delivered: still in m_taken.
            Taken& taken = m_taken[number - m_firstTaken];
            taken.handled = true;
            taken.counted = counted;
            if (result) {
                taken.result = std::move(result);
            } else {
                if (!m_failed || number < m_failedAt) {
                    m_failedAt = number;
                    m_exception = exception;
                }
                m_failed = true;
                std::deque<Queued> dropped;
                dropped.swap(m_queue);
                lock.unlock();
                dropped.clear();  // nothing after the failed item is handled
                lock.lock();
            }
            // Busy until a failure's dropped items are gone: the failure shows only then.
            --m_busy;
            m_changed.notify_all();
        }
        // Stopping or failed: what is still queued is never handled.
        std::deque<Queued> dropped;
        dropped.swap(m_queue);
        lock.unlock();
    }

    void StopThreads()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    const std::size_t m_capacity;
    const AtDestruction m_atDestruction;
    const Handler m_handler;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Queued> m_queue;  // handed over, not yet taken by a thread
    std::deque<Taken> m_taken;  // taken, from number m_firstTaken on, until delivered
    std::size_t m_firstTaken = 0;
    std::size_t m_inHand = 0;  // counted items queued, taken or not yet delivered
    std::size_t m_busy = 0;  // items being handled
    bool m_stopping = false;  // the queue is being destroyed
    bool m_stopped = false;  // Stop was called
    bool m_failed = false;
    std::size_t m_failedAt = 0;  // number of the first item that failed
    std::exception_ptr m_exception;  // of that failure, when the handler threw

    std::vector<std::thread> m_threads;  // last: they start once every member above is ready
};

}  // namespace quorlin
