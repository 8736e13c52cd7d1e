#include "ftpcheck/ConfigAddressCheck.h"

#include "ftpcheck/FtpFixture.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

using test::kAccount;
using test::kAddress;
using test::UrlLine;

struct AddressCase {
    const char* what;
    std::string contents;
    int required;
    std::string report;  // "NAME" stands for the display name
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.what;
}

class CheckConfigAddressesTest : public testing::TestWithParam<AddressCase> {};

TEST_P(CheckConfigAddressesTest, ReportsWhatIsWrongWithTheFile)
{
    const AddressCase& c = GetParam();
    test::TempDir dir;
    const std::string path = dir.Write("0295_cfg.xml", c.contents);
    std::string expected = c.report;
    for (std::size_t at; (at = expected.find("NAME")) != std::string::npos;)
        expected.replace(at, 4, "cfg_srv\\0295_cfg.xml");
    EXPECT_EQ(CheckConfigAddresses(path, "cfg_srv\\0295_cfg.xml", c.required, kAddress, kAccount,
                                   FileSystem::Local()),
              expected);
}

const std::string kGood = UrlLine("10.0.0.7");

INSTANTIATE_TEST_SUITE_P(
    Rows, CheckConfigAddressesTest,
    testing::Values(
        AddressCase{"in order", kGood + kGood, 2, ""},
        AddressCase{"one short", kGood + kGood, 3, "File '\\NAME' has only 2 IP address (need 3)\n"},
        // The URL still counts, so no count line follows.
        AddressCase{"wrong address", UrlLine("10.0.0.8") + kGood, 2,
                    "Wrang IP address '10.0.0.8' into '\\NAME' - must be '10.0.0.7'\n"},
        AddressCase{"wrong and short", UrlLine("192.168.1.1"), 2,
                    "Wrang IP address '192.168.1.1' into '\\NAME' - must be '10.0.0.7'\n"
                    "File '\\NAME' has only 1 IP address (need 2)\n"},
        // Reading stops at the required count: a third, wrong URL is never looked at.
        AddressCase{"stops at the count", kGood + kGood + UrlLine("1.2.3.4"), 2, ""},
        AddressCase{"two on one line count once",
                    "ftp://morvant:morvant@10.0.0.7/ ftp://morvant:morvant@10.0.0.7/\n", 2,
                    "File '\\NAME' has only 1 IP address (need 2)\n"},
        AddressCase{"three numbers do not count", UrlLine("10.0.0") + kGood, 2,
                    "File '\\NAME' has only 1 IP address (need 2)\n"},
        // Numbers are compared as read: no range check, shown as read.
        AddressCase{"above 255 and negative", UrlLine("266.0.0.7") + UrlLine("10.-0.+0.-7"), 2,
                    "Wrang IP address '266.0.0.7' into '\\NAME' - must be '10.0.0.7'\n"
                    "Wrang IP address '10.0.0.-7' into '\\NAME' - must be '10.0.0.7'\n"},
        AddressCase{"too big for 32 bits", UrlLine("10.0.0.99999999999"), 1,
                    "Wrang IP address '10.0.0.2147483647' into '\\NAME' - must be '10.0.0.7'\n"},
        AddressCase{"no URL at all", "<conf/>\n", 2, "File '\\NAME' has wrang format (need 2 IP address)\n"},
        AddressCase{"scheme in capitals", "FTP://morvant:morvant@10.0.0.7/\n", 2,
                    "File '\\NAME' has wrang format (need 2 IP address)\n"},
        AddressCase{"another password", "ftp://morvant:secret@10.0.0.7/\n", 2,
                    "File '\\NAME' has wrang format (need 2 IP address)\n"},
        AddressCase{"host name", "ftp://morvant:morvant@splicer.local/\n", 2,
                    "File '\\NAME' has wrang format (need 2 IP address)\n"},
        AddressCase{"CR LF line ends",
                    "a ftp://morvant:morvant@10.0.0.7\r\nb ftp://morvant:morvant@10.0.0.7\r\n", 2, ""},
        // A line of more than 1023 characters is read in pieces; a URL across the cut is lost.
        AddressCase{"URL cut by a long line",
                    std::string(1010, ' ') + "ftp://morvant:morvant@10.0.0.7\n" + kGood, 2,
                    "File '\\NAME' has only 1 IP address (need 2)\n"}));

TEST(CheckConfigAddressesTest, AMissingFileOrAFolderIsNoFile)
{
    test::TempDir dir;
    EXPECT_EQ(CheckConfigAddresses(dir / "spl_0001_conf.xml", "spl_0001_conf.xml", 3, kAddress, kAccount,
                                   FileSystem::Local()),
              "There is no file '\\spl_0001_conf.xml'\n");
    EXPECT_EQ(CheckConfigAddresses(dir.MakeFolder("x_cfg.xml"), "cfg_srv\\x_cfg.xml", 2, kAddress, kAccount,
                                   FileSystem::Local()),
              "There is no file '\\cfg_srv\\x_cfg.xml'\n");
}

TEST(CheckConfigAddressesTest, APasswordWithFormatCharactersIsMatchedLiterally)
{
    test::TempDir dir;
    const FtpCredentials odd{"op%d", "p%s%n@x"};
    const std::string path = dir.Write("c.xml", "ftp://op%d:p%s%n@x@10.0.0.7/\n");
    EXPECT_EQ(CheckConfigAddresses(path, "c.xml", 1, kAddress, odd, FileSystem::Local()), "");
}

}  // namespace
}  // namespace quorlin
