#include "digest/Md5PieceHasher.h"

#include "digest/Md5Digest.h"

#include <utility>

namespace quorlin {

struct Md5PieceHasher::Hash {
    CryptoPP::Weak1::MD5 md5;
};

Md5PieceHasher::Md5PieceHasher(std::size_t pieces)
    : m_limit(pieces == 0 ? 1 : pieces), m_hash(std::make_unique<Hash>()), m_thread([this] { Run(); })
{}

Md5PieceHasher::~Md5PieceHasher()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void Md5PieceHasher::Hand(std::string& piece)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_inHand < m_limit; });
    ++m_inHand;
    m_queue.push_back({std::move(piece), nullptr});
    if (m_spare.empty()) {
        piece = std::string();
    } else {
        piece = std::move(m_spare.back());
        m_spare.pop_back();
    }
    lock.unlock();
    m_changed.notify_all();
}

std::future<std::string> Md5PieceHasher::EndFile()
{
    auto digest = std::make_unique<std::promise<std::string>>();
    std::future<std::string> future = digest->get_future();
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back({std::string(), std::move(digest)});
    }
    m_changed.notify_all();
    return future;
}

void Md5PieceHasher::Run()
{
    CryptoPP::HashTransformation& hash = m_hash->md5;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return;  // stopping, and everything handed over is done
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();

        if (item.digest) {
            item.digest->set_value(FinishMd5(hash));  // also starts the next file afresh
        } else {
            hash.Update(reinterpret_cast<const CryptoPP::byte*>(item.piece.data()), item.piece.size());
            item.piece.clear();
        }

        lock.lock();
        if (!item.digest) {
            --m_inHand;
            // Kept only up to the number of pieces in hand, so the spares never outgrow them.
            if (m_spare.size() < m_limit)
                m_spare.push_back(std::move(item.piece));
        }
        m_changed.notify_all();
    }
}

}  // namespace quorlin
