#include "ftpcheck/FtpRootPath.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

struct RootCase {
    const char* mediaPath;
    PathStyle style;
    const char* ftpRootPath;
};

void PrintTo(const RootCase& c, std::ostream* os)
{
    *os << c.mediaPath;
}

class InitialFtpRootPathTest : public testing::TestWithParam<RootCase> {};

TEST_P(InitialFtpRootPathTest, IsAPatternInTheParentOfTheMediaFolder)
{
    EXPECT_EQ(InitialFtpRootPath(GetParam().mediaPath, GetParam().style), GetParam().ftpRootPath);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InitialFtpRootPathTest,
    testing::Values(RootCase{R"(D:\ftp\files\*.ts)", PathStyle::Windows, R"(D:\ftp\*.xml)"},
                    RootCase{R"(D:\*.ts)", PathStyle::Windows, "*.xml"},
                    RootCase{"", PathStyle::Windows, "*.xml"}, RootCase{"*.ts", PathStyle::Windows, "*.xml"},
                    // Only the backslash counts on Windows.
                    RootCase{R"(D:/ftp/files\*.ts)", PathStyle::Windows, "*.xml"},
                    RootCase{"/srv/ftp/files/*.ts", PathStyle::Posix, "/srv/ftp/*.xml"},
                    RootCase{"/files/*.ts", PathStyle::Posix, "/*.xml"},
                    RootCase{"/*.ts", PathStyle::Posix, "*.xml"}));

TEST(FtpRootOfTest, DropsTheFileNameAndKeepsTheSeparator)
{
    EXPECT_EQ(FtpRootOf(R"(D:\ftp\*.xml)", PathStyle::Windows), R"(D:\ftp\)");
    EXPECT_EQ(FtpRootOf("/srv/ftp/spl_0001_conf.xml", PathStyle::Posix), "/srv/ftp/");
    EXPECT_EQ(FtpRootOf("*.xml", PathStyle::Posix), "");
    EXPECT_EQ(FtpRootOf("", PathStyle::Posix), "");
}

}  // namespace
}  // namespace quorlin
