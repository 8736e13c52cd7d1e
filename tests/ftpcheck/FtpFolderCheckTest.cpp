#include "ftpcheck/FtpFolderCheck.h"

#include "ftpcheck/FtpFixture.h"
#include "ftpcheck/ProgramConfigurations.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorlin {
namespace {

using test::FtpRoot;
using test::kAccount;
using test::kAddress;
using test::UrlLine;

namespace fs = std::filesystem;

class FtpFolderCheckTest : public testing::Test {
protected:
    FtpCheckReport Check() { return CheckFtpFolder(ftp.Root(), kAddress, kAccount, FileSystem::Local()); }
    FtpRoot ftp;
};

TEST_F(FtpFolderCheckTest, ACompleteRootListsItsProgramsInNameOrder)
{
    ftp.AddProgram("B");
    ftp.AddProgram("A");
    const FtpCheckReport report = Check();
    EXPECT_EQ(report.text,
              "All folders exist.\n\nDetected 2 programs:\n   Program #1 = 'A'\n   Program #2 = 'B'\n");
    EXPECT_FALSE(report.error);
    EXPECT_EQ(report.programNames, (std::vector<std::string>{"A", "B"}));
}

TEST_F(FtpFolderCheckTest, NoProgramIsAnError)
{
    const FtpCheckReport report = Check();
    EXPECT_EQ(report.text,
              "All folders exist.\n\nThere is no any program description into folder '\\cfg_srv' !!!");
    EXPECT_TRUE(report.error);
    EXPECT_TRUE(report.programNames.empty());
}

TEST_F(FtpFolderCheckTest, GathersEveryFindingInOrderWithoutStopping)
{
    fs::remove(ftp.dir.Path() / "spl_0001_conf.xml");
    fs::remove(ftp.dir.Path() / "schedule");
    fs::remove(ftp.dir.Path() / "logs_tech");
    ftp.dir.Write("logs_tech", "a file is not the folder");
    ftp.AddProgram("0295", UrlLine("10.0.0.9"));
    ftp.AddProgram("0296");
    const FtpCheckReport report = Check();
    EXPECT_EQ(report.text,
              "There is no file '\\spl_0001_conf.xml'\n"
              "There is no folder '\\logs_tech\\'\n"
              "There is no folder '\\schedule\\'\n"
              "Wrang IP address '10.0.0.9' into '\\cfg_srv\\0295_cfg.xml' - must be '10.0.0.7'\n"
              "File '\\cfg_srv\\0295_cfg.xml' has only 1 IP address (need 2)\n"
              "\nDetected 2 programs:\n   Program #1 = '0295'\n   Program #2 = '0296'\n");
    EXPECT_TRUE(report.error);
    EXPECT_EQ(report.programNames, (std::vector<std::string>{"0295", "0296"}));
}

TEST_F(FtpFolderCheckTest, TheSystemConfigurationNeedsThreeUrls)
{
    ftp.dir.Write("spl_0001_conf.xml", UrlLine("10.0.0.7") + UrlLine("10.0.0.7"));
    ftp.AddProgram("A");
    const FtpCheckReport report = Check();
    EXPECT_EQ(report.text,
              "File '\\spl_0001_conf.xml' has only 2 IP address (need 3)\n"
              "\nDetected 1 programs:\n   Program #1 = 'A'\n");
    EXPECT_TRUE(report.error);
}

TEST_F(FtpFolderCheckTest, ARootWithoutCfgSrvReportsTheFolderAndNoPrograms)
{
    fs::remove(ftp.dir.Path() / "cfg_srv");
    EXPECT_EQ(Check().text,
              "There is no folder '\\cfg_srv\\'\n"
              "\nThere is no any program description into folder '\\cfg_srv' !!!");
}

TEST(FtpFolderCheckNoRootTest, ARootThatDoesNotExistGivesTheFullListOfComplaints)
{
    const FtpCheckReport report =
        CheckFtpFolder("/nonexistent/quorlin/ftp/", kAddress, kAccount, FileSystem::Local());
    EXPECT_EQ(report.text,
              "There is no file '\\spl_0001_conf.xml'\n"
              "There is no folder '\\cfg_srv\\'\n"
              "There is no folder '\\logs_tech\\'\n"
              "There is no folder '\\logs_ad\\'\n"
              "There is no folder '\\schedule\\'\n"
              "There is no folder '\\files\\'\n"
              "\nThere is no any program description into folder '\\cfg_srv' !!!");
    EXPECT_TRUE(report.error);
}

TEST_F(FtpFolderCheckTest, AnEmptyRootIsTheWorkingFolder)
{
    ftp.AddProgram("A");
    const fs::path previous = fs::current_path();
    fs::current_path(ftp.dir.Path());
    const FtpCheckReport report = CheckFtpFolder("", kAddress, kAccount, FileSystem::Local());
    fs::current_path(previous);
    EXPECT_FALSE(report.error) << report.text;
    EXPECT_EQ(report.programNames, std::vector<std::string>{"A"});
}

TEST_F(FtpFolderCheckTest, ProgramNamesComeFromTheExactSuffix)
{
    ftp.dir.Write("cfg_srv/UPPER_CFG.XML", "");
    ftp.dir.Write("cfg_srv/_cfg.xml", "");
    ftp.dir.Write("cfg_srv/x_cfg.xml_cfg.xml", "");
    ftp.dir.Write("cfg_srv/notes.txt", "");
    ftp.dir.Write("cfg_srv/cfg.xml", "");
    ftp.dir.MakeFolder("cfg_srv/dir_cfg.xml");
    EXPECT_EQ(
        ListProgramConfigurations(ftp.Root(), FileSystem::Local()),
        (std::vector<ProgramConfiguration>{
            {"UPPER_CFG.XML", ""}, {"_cfg.xml", ""}, {"dir_cfg.xml", "dir"}, {"x_cfg.xml_cfg.xml", "x"}}));
}

TEST_F(FtpFolderCheckTest, AProgramConfigurationThatIsAFolderIsCheckedAndReported)
{
    ftp.dir.MakeFolder("cfg_srv/dir_cfg.xml");
    const FtpCheckReport report = Check();
    EXPECT_EQ(report.text,
              "There is no file '\\cfg_srv\\dir_cfg.xml'\n\nDetected 1 programs:\n   Program #1 = 'dir'\n");
}

TEST_F(FtpFolderCheckTest, AnEmptyProgramNameIsStillCountedAndListed)
{
    ftp.AddProgram("");
    const FtpCheckReport report = Check();
    EXPECT_EQ(report.text, "All folders exist.\n\nDetected 1 programs:\n   Program #1 = ''\n");
    EXPECT_EQ(report.programNames, std::vector<std::string>{""});
}

TEST_F(FtpFolderCheckTest, ThePasswordNeverReachesTheReport)
{
    const FtpCredentials secret{"operator", "s3cret-pass"};
    ftp.dir.Write("spl_0001_conf.xml", "ftp://operator:s3cret-pass@10.0.0.9/\n");
    const FtpCheckReport report = CheckFtpFolder(ftp.Root(), kAddress, secret, FileSystem::Local());
    EXPECT_NE(report.text.find("Wrang IP address '10.0.0.9'"), std::string::npos);
    EXPECT_EQ(report.text.find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace quorlin
