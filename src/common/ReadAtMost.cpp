/*
 * Reads a file in pieces into the caller's buffer, growing it only when it is full and cutting it
 * to the bytes read at the end. An early return after the file is opened can leave the buffer with
 * its old size or partial content.
 */
#include "common/ReadAtMost.h"

#include <algorithm>

namespace quorlin {
namespace {

// A stop is looked at after each read of at most this many bytes.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

}  // namespace

ReadOutcome ReadAtMost(const std::string& path, FileSystem& fileSystem, std::uint64_t limit,
                       std::string& buffer, std::string* reason, const std::stop_token& stop)
{
    const std::unique_ptr<InputFile> input = fileSystem.OpenInput(path, OpenMode::Read);
    if (!input) {
        if (reason)
            *reason = fileSystem.FailureReason();
        return ReadOutcome::CannotOpen;
    }
    const std::optional<std::uint64_t> size = input->Size();
    if (size && *size > limit)
        return ReadOutcome::TooLarge;
    // The extra byte leaves room for the read that finds the end, so a file of the reported size
    // needs no growth.
    const std::uint64_t room = size ? *size + 1 : std::min<std::uint64_t>(limit + 1, 1 << 16);
    if (buffer.size() < room)
        buffer.resize(static_cast<std::size_t>(room));
    std::size_t filled = 0;
    for (;;) {
        // With limit 100000 and no known size, 65536 bytes grow to 100001, not to 131072.
        if (filled == buffer.size()) {
            if (filled > limit)
                return ReadOutcome::TooLarge;
            buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, 2 * buffer.size())));
        }
        if (stop.stop_requested())
            return ReadOutcome::Stopped;
        const std::ptrdiff_t count =
            input->Read(buffer.data() + filled, std::min(buffer.size() - filled, kReadPiece));
        if (count < 0)
            return ReadOutcome::CannotRead;
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    buffer.resize(filled);
    // A buffer kept from a larger file can exceed limit + 1 and never fill, so the limit is
    // checked again here.
    return filled > limit ? ReadOutcome::TooLarge : ReadOutcome::Read;
}

}  // namespace quorlin
