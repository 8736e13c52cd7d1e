#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quorlin::test {

// Holds a thread at a chosen point until another thread opens it, so that a test can fix the
// interleaving of the threads it runs instead of hoping for one.
class Gate {
public:
    void Open()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

    // True once the gate is open. The limit only keeps a broken program from hanging the test:
    // no outcome may depend on it in a correct one.
    bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        std::unique_lock lock(m_mutex);
        return m_opened.wait_for(lock, limit, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

}  // namespace quorlin::test
