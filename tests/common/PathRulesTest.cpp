#include "common/PathRules.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

struct FolderCase {
    const char* path;
    PathStyle style;
    const char* folder;
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << (c.style == PathStyle::Windows ? "windows " : "posix ") << c.path;
}

class FolderOfTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfTest, KeepsEverythingUpToTheFinalComponent)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(FolderOf(c.path, c.style), c.folder) << c.path;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FolderOfTest,
    testing::Values(FolderCase{R"(D:\AIS\schedule\20171205-0295-VORN-1.sch)", PathStyle::Windows,
                               R"(D:\AIS\schedule\)"},
                    // A separator at the end starts no component: the last folder name is dropped.
                    FolderCase{R"(D:\AIS\schedule\)", PathStyle::Windows, R"(D:\AIS\)"},
                    FolderCase{R"(C:plan.sch)", PathStyle::Windows, "C:"},
                    FolderCase{"plan.sch", PathStyle::Windows, ""},
                    // Doubled separators do not start an empty component.
                    FolderCase{R"(\\server\share\plan.sch)", PathStyle::Windows, R"(\\server\share\)"},
                    FolderCase{"D:/mixed\\style/plan.sch", PathStyle::Windows, "D:/mixed\\style/"},
                    FolderCase{"/srv/ais/schedule/plan.sch", PathStyle::Posix, "/srv/ais/schedule/"},
                    FolderCase{"/srv/ais/schedule/", PathStyle::Posix, "/srv/ais/"},
                    FolderCase{"/srv//ais//plan.sch", PathStyle::Posix, "/srv//ais//"},
                    // On POSIX a backslash and a colon are characters of the name.
                    FolderCase{"/srv/a:b\\plan.sch", PathStyle::Posix, "/srv/"},
                    FolderCase{"C:plan.sch", PathStyle::Posix, ""}, FolderCase{"", PathStyle::Posix, ""}));

TEST(FinalComponentTest, IsWhatFollowsTheFolder)
{
    EXPECT_EQ(FinalComponent(R"(D:\ftp\files\*.ts)", PathStyle::Windows), "*.ts");
    EXPECT_EQ(FinalComponent("/ftp/files/*.ts", PathStyle::Posix), "*.ts");
    EXPECT_EQ(FinalComponent("/ftp/files/", PathStyle::Posix), "files/");
    EXPECT_EQ(FinalComponent("", PathStyle::Posix), "");
}

// Paths typed or chosen by the user follow the rules of the platform the program runs on.
TEST(NativePathStyleTest, FollowsThePlatform)
{
#ifdef _WIN32
    EXPECT_EQ(FolderOf("C:plan.sch"), "C:");
    EXPECT_EQ(FolderOf(R"(/ads\plan.sch)"), R"(/ads\)");
    EXPECT_EQ(FinalComponent(R"(\\server\share\plan.sch)"), "plan.sch");
    EXPECT_EQ(kNativeSeparator, '\\');
#else
    EXPECT_EQ(FolderOf("C:plan.sch"), "");
    EXPECT_EQ(FolderOf(R"(/ads\plan.sch)"), "/");
    EXPECT_EQ(FinalComponent(R"(/srv/a\b.sch)"), R"(a\b.sch)");
    EXPECT_EQ(kNativeSeparator, '/');
#endif
}

}  // namespace
}  // namespace quorlin
