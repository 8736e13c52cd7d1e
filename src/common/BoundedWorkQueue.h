#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace quorlin {

// Items handed over by one thread and handled one after another, in the order handed over, by a
// thread of the queue's own; each item's result comes back to the handing thread, in the same
// order, from Push() and Drain(). Nothing of the handing thread runs on the worker but the handler.
//
// - At most `capacity` counted items are in hand (queued or being handled): Push waits for room,
//   so memory stays bounded however far the producer runs ahead. An item pushed uncounted (a
//   marker that holds nothing) never waits and takes no room.
// - An item fails when the handler returns no result or throws. Every item still queued is then
//   dropped (destroyed on the worker thread before the failure shows), each one pushed later is
//   destroyed at once and refused, and the exception, if any, is rethrown by Push and Drain.
// - At destruction, Finish handles every item still queued first; Drop destroys them unhandled
//   after the one being handled is done. Either way the worker is joined before the queue goes.
//
// Only one thread may push, drain and destroy.
template<typename Item, typename Result> class BoundedWorkQueue {
public:
    using Handler = std::function<std::optional<Result>(Item&)>;
    using Take = std::function<void(Result&)>;
    enum class AtDestruction { Finish, Drop };

    BoundedWorkQueue(std::size_t capacity, AtDestruction atDestruction, Handler handler)
        : m_capacity(capacity == 0 ? 1 : capacity), m_atDestruction(atDestruction),
          m_handler(std::move(handler)), m_thread([this] { Run(); })
    {}

    ~BoundedWorkQueue()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    BoundedWorkQueue(const BoundedWorkQueue&) = delete;
    BoundedWorkQueue& operator=(const BoundedWorkQueue&) = delete;

    // Queues the item, first waiting while the queue is full; results that come meanwhile go to
    // `take`. False once an item has failed.
    bool Push(Item item, const Take& take = {}, bool counted = true)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            Deliver(lock, take);
            if (m_failed || !counted || m_inHand < m_capacity)
                break;
            m_changed.wait(lock, [this] { return m_failed || !m_results.empty() || m_inHand < m_capacity; });
        }
        if (m_failed) {
            lock.unlock();
            {
                const Item dropped = std::move(item);
            }  // gone before the caller hears of the failure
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

    // Waits until every item pushed is handled, giving each result to `take`. False when one failed.
    bool Drain(const Take& take = {})
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            Deliver(lock, take);
            if (m_failed || (m_queue.empty() && !m_busy && m_results.empty()))
                break;
            m_changed.wait(lock,
                           [this] { return m_failed || !m_results.empty() || (m_queue.empty() && !m_busy); });
        }
        if (!m_failed)
            return true;
        lock.unlock();
        RethrowFailure();
        return false;
    }

private:
    struct Queued {
        Item item;
        bool counted = true;
    };

    // Hands the results so far to `take`, outside the lock.
    void Deliver(std::unique_lock<std::mutex>& lock, const Take& take)
    {
        while (!m_results.empty()) {
            Result result = std::move(m_results.front());
            m_results.pop_front();
            lock.unlock();
            if (take)
                take(result);
            lock.lock();
        }
    }

    void RethrowFailure()
    {
        if (m_exception)  // written before m_failed, under the lock, and never again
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
            m_busy = true;
            lock.unlock();

            std::exception_ptr exception;
            std::optional<Result> result = Handle(queued.item, exception);
            const bool counted = queued.counted;
            {
                const Queued handled = std::move(queued);
            }  // the item goes before its room is free

            lock.lock();
            if (counted)
                --m_inHand;
            if (result) {
                m_results.push_back(std::move(*result));
            } else {
                std::deque<Queued> dropped;
                dropped.swap(m_queue);
                lock.unlock();
                dropped.clear();  // nothing after the failed item is handled
                lock.lock();
                m_exception = exception;
                m_failed = true;
            }
            // Busy until a failure is recorded: with the queue empty and nothing busy, Drain would
            // take the work for done while the dropped items were still going.
            m_busy = false;
            m_changed.notify_all();
            if (m_failed)
                break;
        }
        // Stopping or failed: what is still queued is never handled.
        std::deque<Queued> dropped;
        dropped.swap(m_queue);
        lock.unlock();
    }

    const std::size_t m_capacity;
    const AtDestruction m_atDestruction;
    const Handler m_handler;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Queued> m_queue;  // handed over, not yet taken by the worker
    std::deque<Result> m_results;  // handled, not yet given to the handing thread
    std::size_t m_inHand = 0;  // counted items queued or being handled
    bool m_busy = false;  // the worker is handling an item
    bool m_stopping = false;
    bool m_failed = false;
    std::exception_ptr m_exception;  // of the failure, when the handler threw

    std::thread m_thread;  // last: starts once every member above is ready
};

}  // namespace quorlin
