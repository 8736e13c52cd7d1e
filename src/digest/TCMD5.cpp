#include "digest/TCMD5.h"

#include "digest/Md5Digest.h"

#include <memory>

namespace quorlin {
namespace {

constexpr std::size_t kPieceSize = 1 << 20;

}  // namespace

std::string TCMD5::HashData(const void* data, std::size_t length)
{
    CryptoPP::Weak1::MD5 md5;
    CryptoPP::HashTransformation& hash = md5;
    hash.Update(static_cast<const CryptoPP::byte*>(data), length);
    m_digest = FinishMd5(hash);
    return m_digest;
}

bool TCMD5::HashFile(const std::string& path, FileSystem& fileSystem, const Progress& progress,
                     const std::stop_token& stop)
{
    const std::unique_ptr<InputFile> file = fileSystem.OpenInput(path, OpenMode::ReadUpdate);
    if (!file)
        return false;
    const std::optional<std::uint64_t> size = file->Size();

    // In pieces, so that memory stays the same for files of any size.
    const auto piece = std::make_unique_for_overwrite<char[]>(kPieceSize);
    CryptoPP::Weak1::MD5 md5;
    CryptoPP::HashTransformation& hash = md5;
    std::uint64_t total = 0;
    for (;;) {
        const std::ptrdiff_t count = file->Read(piece.get(), kPieceSize);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(piece.get()), static_cast<std::size_t>(count));
        total += static_cast<std::uint64_t>(count);
        if (progress)
            progress(total, size.value_or(0));
        if (stop.stop_requested())
            return false;
    }
    // A file that shrank or grew while it was read is not the file whose digest we would report.
    if (!size || total != *size)
        return false;
    m_digest = FinishMd5(hash);
    return true;
}

}  // namespace quorlin
