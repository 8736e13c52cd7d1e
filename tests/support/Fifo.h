#pragma once

// FIFOs for tests of code that must not block on them (POSIX only).
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace quorlin::test {

// Makes a FIFO that no one writes to; true when made.
inline bool MakeFifo(const std::string& path)
{
    return mkfifo(path.c_str(), 0644) == 0;
}

// Keeps a test that blocks on a FIFO from hanging: once the grace time has passed, every reader
// that waits on the FIFO is handed the bytes and the end of the data, so the code under test
// returns and the test fails on what it read instead of never ending.
class FifoUnblocker {
public:
    FifoUnblocker(std::string path, std::string bytes, std::chrono::seconds grace = std::chrono::seconds(10))
        : m_thread([this, path = std::move(path), bytes = std::move(bytes), grace] {
              std::unique_lock lock(m_mutex);
              if (m_stopped.wait_for(lock, grace, [this] { return m_stop; }))
                  return;
              while (!m_stopped.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; })) {
                  const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (writer >= 0) {
                      [[maybe_unused]] const ssize_t written = write(writer, bytes.data(), bytes.size());
                      close(writer);
                  }
              }
          })
    {}
    ~FifoUnblocker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_stopped.notify_all();
        m_thread.join();
    }
    FifoUnblocker(const FifoUnblocker&) = delete;
    FifoUnblocker& operator=(const FifoUnblocker&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    std::thread m_thread;  // last: it uses the members above
};

}  // namespace quorlin::test

#endif
