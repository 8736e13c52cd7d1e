#include "digest/Md5PieceHasher.h"

#include "digest/Md5Digest.h"

#include <utility>

namespace quorlin {

struct Md5PieceHasher::Hash {
    CryptoPP::Weak1::MD5 md5;
};

Md5PieceHasher::Md5PieceHasher(std::size_t pieces)
    : m_limit(pieces == 0 ? 1 : pieces), m_hash(std::make_unique<Hash>()),
      m_queue(m_limit, BoundedWorkQueue<Item, std::string>::AtDestruction::Finish,
              [this](Item& item) { return HashItem(item); })
{}

Md5PieceHasher::~Md5PieceHasher() = default;

void Md5PieceHasher::Hand(std::string& piece)
{
    m_queue.Push({std::move(piece), nullptr}, [this](std::string& buffer) { KeepSpare(buffer); });
    if (m_spare.empty()) {
        piece = std::string();
    } else {
        piece = std::move(m_spare.back());
        m_spare.pop_back();
    }
}

std::future<std::string> Md5PieceHasher::EndFile()
{
    auto digest = std::make_unique<std::promise<std::string>>();
    std::future<std::string> future = digest->get_future();
    // The end of a file holds no bytes, so it takes no room among the pieces in hand.
    m_queue.Push(
        {std::string(), std::move(digest)}, [this](std::string& buffer) { KeepSpare(buffer); }, false);
    return future;
}

void Md5PieceHasher::KeepSpare(std::string& buffer)
{
    // Kept only up to the number of pieces in hand, so the spares never outgrow them.
    if (buffer.capacity() > 0 && m_spare.size() < m_limit)
        m_spare.push_back(std::move(buffer));
}

std::optional<std::string> Md5PieceHasher::HashItem(Item& item)
{
    CryptoPP::HashTransformation& hash = m_hash->md5;
    if (item.digest) {
        item.digest->set_value(FinishMd5(hash));  // also starts the next file afresh
        return std::string();
    }
    hash.Update(reinterpret_cast<const CryptoPP::byte*>(item.piece.data()), item.piece.size());
    item.piece.clear();
    return std::move(item.piece);
}

}  // namespace quorlin
