#pragma once

#include "common/BoundedWorkQueue.h"

#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

// Hashes files handed over piece by piece on a thread of its own, so that the thread producing the
// bytes does not also pay for their digest. Files are hashed one after another, in the order their
// pieces were handed over; each file's digest is promised when the file is ended and kept when it
// is done.
//
// Memory stays bounded whatever the files' sizes: at most `pieces` pieces wait or are being hashed
// (Hand waits while that many are), and the buffers they came in are given back to the producer to
// fill again, so a run of any length reuses the same `pieces` + 1 buffers.
class Md5PieceHasher {
public:
    explicit Md5PieceHasher(std::size_t pieces = 3);
    // Hashes what is still handed over (at most `pieces` pieces) and keeps every promise, so a
    // digest waited for elsewhere always comes; then stops.
    ~Md5PieceHasher();
    Md5PieceHasher(const Md5PieceHasher&) = delete;
    Md5PieceHasher& operator=(const Md5PieceHasher&) = delete;

    // Hands the bytes of `piece` over as the next piece of the current file, first waiting while
    // `pieces` pieces are in hand. `piece` is left empty, holding a buffer given back from an
    // earlier piece where there is one, so its capacity is reused.
    void Hand(std::string& piece);

    // Ends the current file: the digest (32 lower-case hexadecimal digits) of every piece handed
    // over since the file before it was ended, ready once they are hashed. The next piece begins a
    // new file. A file that is to be dropped is ended the same way and its digest ignored.
    std::future<std::string> EndFile();

private:
    struct Item {
        std::string piece;
        std::unique_ptr<std::promise<std::string>> digest;  // set: the end of a file, no piece
    };
    struct Hash;

    // On the hashing thread: a piece's emptied buffer, or an empty one at the end of a file.
    std::optional<std::string> HashItem(Item& item);
    // On the producer's thread: keeps a buffer given back, up to the number of pieces in hand.
    void KeepSpare(std::string& buffer);

    const std::size_t m_limit;
    std::unique_ptr<Hash> m_hash;  // touched by the hashing thread only, once it runs
    std::vector<std::string> m_spare;  // emptied buffers, touched by the producer's thread only

    // Last: its thread stops, leaving every member above alone, before they go.
    BoundedWorkQueue<Item, std::string> m_queue;
};

}  // namespace quorlin
