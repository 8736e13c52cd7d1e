/*
 * Checks the MD5 calculator on bytes in memory and on files read in pieces. Known digests and a
 * separately computed one confirm the result, and a callback records the progress. The failure
 * tests use a missing file, a folder, a faulty disk and an input that ends early, and expect a
 * refusal; a digest held from before must survive it.
 */
#include "digest/TCMD5.h"

#include "support/FaultyFileSystem.h"
#include "support/Md5sum.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace quorlin {
namespace {

using test::Md5sumOf;
using test::TempDir;

TEST(TCMD5Test, MatchesTheReferenceVectors)
{
    // The last text has 80 bytes, more than the 64 of one MD5 block, so it also covers input that
    // runs over a block boundary.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [input, digest] : vectors) {
        TCMD5 md5;
        EXPECT_EQ(md5.HashData(input, std::strlen(input)), digest) << input;
        EXPECT_EQ(md5.GetDigest(), digest);
    }
}

TEST(TCMD5Test, HashesAFileOfSeveralPiecesAsMd5sumDoes)
{
    TempDir dir;
    // Three whole pieces of 1 MiB and a rest of 12345 bytes. The pattern below repeats every 251
    // bytes, which does not divide a piece evenly, so pieces swapped or read twice would change
    // the digest.
    std::string bytes(3 * (1 << 20) + 12345, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 % 251);
    const std::string path = dir.Write("movie.ts", bytes);
    TCMD5 md5;
    ASSERT_TRUE(md5.HashFile(path, FileSystem::Local()));
    EXPECT_EQ(md5.GetDigest(), Md5sumOf(path));
}

TEST(TCMD5Test, ReportsProgressUpToTheFileSize)
{
    TempDir dir;
    const std::string path = dir.Write("movie.ts", std::string((5 << 20) / 2, 'x'));
    std::vector<std::uint64_t> done;
    TCMD5 md5;
    ASSERT_TRUE(md5.HashFile(path, FileSystem::Local(), [&](std::uint64_t bytes, std::uint64_t total) {
        EXPECT_EQ(total, std::uint64_t{(5 << 20) / 2});
        done.push_back(bytes);
    }));
    // The file has 2.5 MiB: two full pieces are reported at 1048576 and 2097152 bytes, and the
    // half piece at 2621440, the file size.
    EXPECT_EQ(done, (std::vector<std::uint64_t>{1 << 20, 2 << 20, (5 << 20) / 2}));
}

TEST(TCMD5Test, LeavesTheDigestWhenTheFileCannotBeRead)
{
    TempDir dir;
    const std::string path = dir.Write("movie.ts", std::string(5 << 20, 'x'));
    TCMD5 md5;
    // Gives the object a digest to keep, which each failed call below must leave in place.
    md5.HashData("abc", 3);

    EXPECT_FALSE(md5.HashFile(dir / "missing.ts", FileSystem::Local()));
    EXPECT_FALSE(md5.HashFile(dir.MakeFolder("folder.ts"), FileSystem::Local()));
    test::FaultyFileSystem disk;  // the medium fails two megabytes in
    // The file holds 5 MiB, so the fault comes after some of it was read; that partial state must
    // not show in the digest.
    disk.readFault = test::FaultyFileSystem::Fault{"movie.ts", 2 << 20};
    EXPECT_FALSE(md5.HashFile(path, disk));
    EXPECT_EQ(md5.GetDigest(), "900150983cd24fb0d6963f7d28e17f72");
}

// A file that shrinks while it is read (still being copied, or cut short by another program)
// gives fewer bytes than it held: that is no digest of the file.
TEST(TCMD5Test, RefusesAFileThatChangesSizeWhileRead)
{
    class ShrinkingInput : public InputFile {
    public:
        std::ptrdiff_t Read(char* buffer, std::size_t size) override
        {
            if (m_done)
                return 0;
            m_done = true;
            std::fill_n(buffer, std::min<std::size_t>(size, 100), 'x');
            return 100;
        }
        // Claims 200 bytes while Read delivers 100 and then reports the end, so only comparing the
        // two amounts reveals the change.
        std::optional<std::uint64_t> Size() override { return 200; }

    private:
        bool m_done = false;
    };
    class ShrinkingDisk : public test::FaultyFileSystem {
    public:
        std::unique_ptr<InputFile> OpenInput(const std::string&, OpenMode) override
        {
            return std::make_unique<ShrinkingInput>();
        }
    } disk;
    TCMD5 md5;
    EXPECT_FALSE(md5.HashFile("any.ts", disk));
}

}  // namespace
}  // namespace quorlin
