#include "common/PathKey.h"

#include "common/NativePath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorlin {
namespace {

struct KeyCase {
    const char* a;
    const char* b;
    bool same;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.a << " and " << c.b;
}

class SamePathKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(SamePathKeyTest, IsOneForPathsTheFileSystemTakesForOneName)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(PathKey(c.a) == PathKey(c.b), c.same) << PathKey(c.a) << " | " << PathKey(c.b);
}

#ifdef _WIN32
INSTANTIATE_TEST_SUITE_P(Windows, SamePathKeyTest,
                         testing::Values(KeyCase{R"(C:\ads\spot A.md5)", R"(C:\ads\spot A.md5)", true},
                                         // Either separator, either case, accented letters too.
                                         KeyCase{R"(C:\Ads\Spot A.md5)", "c:/ads/spot a.MD5", true},
                                         KeyCase{"C:\\ads\\\xC3\x89t\xC3\xA9.md5",
                                                 "C:\\ads\\\xC3\xA9T\xC3\x89.md5", true},
                                         KeyCase{R"(C:\ads\.\spot.md5)", R"(C:\ads\\spot.md5)", true},
                                         KeyCase{R"(C:\ads\spot.md5)", R"(C:\ads\spot2.md5)", false},
                                         KeyCase{R"(C:\ads\spot.md5)", R"(D:\ads\spot.md5)", false}));
#else
INSTANTIATE_TEST_SUITE_P(
    Posix, SamePathKeyTest,
    testing::Values(KeyCase{"/srv/ads/spot A.md5", "/srv/ads/spot A.md5", true},
                    KeyCase{"/srv/ads/./spot A.md5", "/srv//ads/spot A.md5", true},
                    // Names differ by case, and a backslash is a character of a name here.
                    KeyCase{"/srv/ads/Spot A.md5", "/srv/ads/spot A.md5", false},
                    KeyCase{"/srv/ads\\spot.md5", "/srv/ads/spot.md5", false},
                    // Past a link, ".." is not the folder the text shows.
                    KeyCase{"/srv/ads/link/../spot.md5", "/srv/ads/spot.md5", false}));
#endif

// A path relative to the current folder has the key of the same path made absolute.
TEST(PathKeyTest, ARelativePathIsTakenInTheCurrentFolder)
{
    const std::string here = Utf8Path(std::filesystem::current_path() / "spot.md5");
    EXPECT_EQ(PathKey("spot.md5"), PathKey(here));
    EXPECT_EQ(PathKey("./spot.md5"), PathKey(here));
}

}  // namespace
}  // namespace quorlin
