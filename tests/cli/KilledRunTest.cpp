// quorlin-cli killed at random instants while it replaces a set of schedules: the ad insertion
// system checks each schedule against its companion, so whenever a run dies, every schedule it
// leaves has either its own companion or none.
#include "cli/CliProcess.h"
#include "support/Md5sum.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <random>

#ifdef _WIN32
#include "common/WindowsApi.h"

#include <regex>
#endif

namespace quorlin {
namespace {

using test::ReadFile;

// Wine's ReplaceFileW moves the replaced file aside under a GetTempFileNameW name ("rf" and up to
// four hex digits) before it renames the replacement in, so a run killed in between leaves that
// name behind. Windows itself replaces without such a name, and quorlin-cli never makes one.
bool IsWineReplaceBackup(const std::string& name)
{
#ifdef _WIN32
    static const bool underWine =
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    static const std::regex backup("rf[0-9a-f]{1,4}\\.tmp", std::regex::icase);
    return underWine && std::regex_match(name, backup);
#else
    (void)name;
    return false;
#endif
}

class KilledRunTest : public testing::Test {
protected:
    KilledRunTest()
    {
        m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n");
        for (const char* name : {"a.ts", "b.ts", "c.ts"})
            m_dir.Write(std::string("media/") + name, std::string(name) + " payload");
        m_dir.MakeFolder("schedule");
    }

    // Each start index gives every day other bytes, so a run always replaces what is there.
    QStringList Arguments(int startIndex) const
    {
        const auto media = [&](const char* name) {
            return QString::fromStdString(m_dir / (std::string("media/") + name));
        };
        return {QStringLiteral("generate"),
                QStringLiteral("--zone-id"),
                QStringLiteral("0295"),
                QStringLiteral("--period"),
                QStringLiteral("60"),
                QStringLiteral("--spot"),
                QStringLiteral("60"),
                QStringLiteral("--day-offset"),
                QStringLiteral("6"),
                QStringLiteral("--time-zone"),
                QStringLiteral("+03:00"),
                QStringLiteral("--first"),
                QStringLiteral("2017-12-01"),
                QStringLiteral("--last"),
                QStringLiteral("2017-12-12"),
                QStringLiteral("--start-index"),
                QString::number(startIndex),
                QStringLiteral("--schedule"),
                QString::fromStdString(m_dir / "schedule/"),
                media("a.ts"),
                media("b.ts"),
                media("c.ts")};
    }

    void StartRun(QProcess& process, int startIndex) const
    {
        test::PrepareCliProcess(process, QString::fromStdString(m_dir.Path().string()));
        test::StartCliProcess(process, QStringLiteral(QUORLIN_CLI_PATH), Arguments(startIndex));
        ASSERT_TRUE(process.waitForStarted());
    }

    // Schedules without a companion, after the check that every other one has its own.
    int SchedulesAlone(int kill) const
    {
        int alone = 0;
        for (const std::string& name : test::ListNames(m_dir / "schedule")) {
            if (!name.ends_with(".sch"))
                continue;
            const std::string schedule = m_dir / ("schedule/" + name);
            const std::string companion = schedule.substr(0, schedule.size() - 4) + ".md5";
            if (!test::Exists(companion)) {
                ++alone;
                continue;
            }
            EXPECT_EQ(ReadFile(companion), test::Md5sumOf(schedule)) << "kill " << kill << ": " << name;
        }
        return alone;
    }

    test::TempDir m_dir;
};

TEST_F(KilledRunTest, EverySchedulesCompanionIsItsOwnOrNone)
{
    QElapsedTimer clock;
    clock.start();
    QProcess first;
    StartRun(first, 0);
    ASSERT_EQ(test::FinishCliProcess(first).exitCode, 0);
    const qint64 runMilliseconds = std::max<qint64>(clock.elapsed(), 20);

    std::mt19937 random(20261215);  // the same instants each time the test runs
    std::uniform_int_distribution<qint64> instant(0, runMilliseconds);
    // Until twenty runs have died part-way: on a busy machine some finish before their instant.
    int kills = 0;
    for (int run = 1; kills < 20 && run <= 60; ++run) {
        QProcess process;
        StartRun(process, run % 3);
        QThread::msleep(static_cast<unsigned long>(instant(random)));
        process.kill();  // SIGKILL; TerminateProcess on Windows
        process.waitForFinished();
        kills += process.exitStatus() == QProcess::CrashExit ? 1 : 0;
        SchedulesAlone(run);
    }
    EXPECT_EQ(kills, 20);

    // A run after all that puts every day right, and leaves only schedules and companions.
    QProcess last;
    StartRun(last, 0);
    ASSERT_EQ(test::FinishCliProcess(last).exitCode, 0);
    EXPECT_EQ(SchedulesAlone(0), 0);
    for (const std::string& name : test::ListNames(m_dir / "schedule"))
        EXPECT_TRUE(name.ends_with(".sch") || name.ends_with(".md5") || name.starts_with(".quorlin-") ||
                    IsWineReplaceBackup(name))
            << name;
}

}  // namespace
}  // namespace quorlin
