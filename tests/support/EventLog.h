#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace quorlin::test {

// What happened, in the order it happened, written from any thread.
class EventLog {
public:
    void Add(std::string event)
    {
        const std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    std::vector<std::string> Events()
    {
        const std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

}  // namespace quorlin::test
