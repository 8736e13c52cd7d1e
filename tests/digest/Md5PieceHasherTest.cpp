// The schedule run hashes each day on a thread of its own, from pieces handed over while the next
// ones are formatted. Expected digests are the published MD5 reference vectors.
#include "digest/Md5PieceHasher.h"
#include "digest/Md5Sink.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace quorlin {
namespace {

std::future<std::string> HashInPieces(Md5PieceHasher& hasher, const std::vector<std::string>& pieces)
{
    for (std::string piece : pieces)
        hasher.Hand(piece);
    return hasher.EndFile();
}

TEST(Md5PieceHasherTest, FilesAreHashedApartInTheOrderTheirPiecesCame)
{
    Md5PieceHasher hasher(2);
    std::vector<std::future<std::string>> digests;
    digests.push_back(HashInPieces(hasher, {"The quick ", "brown fox jumps ", "over the lazy dog"}));
    digests.push_back(HashInPieces(hasher, {}));
    digests.push_back(HashInPieces(hasher, {"a", "b", "c"}));
    digests.push_back(HashInPieces(hasher, std::vector<std::string>(10, std::string(100000, 'a'))));
    digests.push_back(HashInPieces(hasher, {"", "abc", ""}));

    const char* expected[] = {"9e107d9d372bb6826bd81d3542a419d6", "d41d8cd98f00b204e9800998ecf8427e",
                              "900150983cd24fb0d6963f7d28e17f72", "7707d6ae4e027c70eea2a935c2296f21",
                              "900150983cd24fb0d6963f7d28e17f72"};
    for (std::size_t i = 0; i < digests.size(); ++i)
        EXPECT_EQ(digests[i].get(), expected[i]) << "file " << i;
}

TEST(Md5PieceHasherTest, ALongRunReusesAFewBuffers)
{
    constexpr std::size_t kInHand = 3;
    constexpr std::size_t kSize = 1 << 16;
    Md5PieceHasher hasher(kInHand);
    std::string piece;
    int buffersMade = 0;
    for (int i = 0; i < 200; ++i) {
        if (piece.capacity() < kSize) {
            piece.reserve(kSize);
            ++buffersMade;
        }
        piece.assign(kSize, 'a');
        hasher.Hand(piece);
        ASSERT_TRUE(piece.empty());
    }
    // 200 pieces of 64 KiB: without the buffers going round, 200 would have been made.
    EXPECT_LE(buffersMade, static_cast<int>(kInHand) + 1);
    EXPECT_EQ(hasher.EndFile().get().size(), 32u);
}

TEST(Md5PieceHasherTest, EveryDigestComesEvenWhenTheHasherStopsAtOnce)
{
    std::future<std::string> first;
    std::future<std::string> second;
    {
        Md5PieceHasher hasher(4);
        first = HashInPieces(hasher, {"a", "bc"});
        second = HashInPieces(hasher, {"message ", "digest"});
    }
    EXPECT_EQ(first.get(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(second.get(), "f96b697d7cb7938d525a2f31aaf161d0");
}

// Takes bytes until `room` is used up, then refuses everything.
class ShortSink final : public ByteSink {
public:
    explicit ShortSink(std::size_t room) : m_room(room) {}
    bool Write(std::string_view bytes) override
    {
        if (m_failed || bytes.size() > m_room) {
            m_failed = true;
            return false;
        }
        m_room -= bytes.size();
        taken += bytes;
        return true;
    }
    std::string taken;

private:
    std::size_t m_room;
    bool m_failed = false;
};

TEST(Md5SinkTest, HashesWhatTheTargetTookAndADroppedFileLeavesTheNextAlone)
{
    Md5PieceHasher hasher(2);
    {
        // A file whose write fails half-way is dropped without taking its digest.
        ShortSink target(5);
        Md5Sink sink(target, hasher);
        std::string piece = "abc";
        EXPECT_TRUE(sink.WritePiece(piece));
        EXPECT_TRUE(piece.empty());
        piece = "defgh";
        EXPECT_FALSE(sink.WritePiece(piece));
        EXPECT_TRUE(piece.empty());
        EXPECT_FALSE(sink.Write("ij"));
    }
    ShortSink target(100);
    Md5Sink sink(target, hasher);
    std::string piece = "message ";
    EXPECT_TRUE(sink.WritePiece(piece));
    EXPECT_TRUE(sink.Write("digest"));  // lent bytes are copied before they are handed over
    EXPECT_EQ(target.taken, "message digest");
    EXPECT_EQ(sink.Digest().get(), "f96b697d7cb7938d525a2f31aaf161d0");
}

}  // namespace
}  // namespace quorlin
