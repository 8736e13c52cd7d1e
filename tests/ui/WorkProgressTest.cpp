#include "ui/WorkProgress.h"

#include "common/ControlId.h"
#include "schedule/ScheduleFileName.h"
#include "support/Md5sum.h"
#include "support/ScheduleFolderNames.h"
#include "support/SlowFileSystem.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/DatePicker.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <thread>

namespace quorlin {
namespace {

using test::ScriptedPrompts;
using test::TempDir;

// The progress window appears only from progress reported after its delay, captioned like every
// window of the program, and a message box's Pause() hides it and starts the delay again.
TEST(WorkProgressTest, ShowsOnlyFromProgressAfterItsDelayAndHidesForABox)
{
    QWidget owner;
    owner.show();
    WorkProgress progress(&owner, QStringLiteral("Writing schedules..."), 200);
    progress.ShowProgress(0.1);
    EXPECT_FALSE(progress.isVisible());  // too early
    QTest::qWait(300);
    EXPECT_FALSE(progress.isVisible());  // the delay alone shows nothing: no progress, no window
    progress.ShowProgress(0.5);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowTitle(), "Quorlin");
    EXPECT_EQ(progress.windowModality(), Qt::WindowModal);
    EXPECT_EQ(progress.Value(), WorkProgress::Steps() / 2);

    progress.Pause();
    EXPECT_FALSE(progress.isVisible());
    progress.ShowProgress(0.6);
    EXPECT_FALSE(progress.isVisible());  // the delay starts again after a box
    QTest::qWait(300);
    progress.ShowProgress(0.7);
    EXPECT_TRUE(progress.isVisible());
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());  // the window stays until the command has stopped
}

// How the person stops the work: Escape in the progress window, or a click on its Cancel button,
// each sent through the window system as a person's would be.
enum class StopBy { Escape, Click };

// What was seen of the progress window when it was used to stop the work.
struct ProgressSeen {
    bool shown = false;
    QString file;  // the file it named, if any
    bool stopping = false;  // it took the request
};

// Waits for the progress window of the command that runs next to show, then stops the work from
// it as a person would. A window that never shows fails the test when the command ends.
void StopWhenProgressShows(ProgressSeen& seen, StopBy how, const std::function<void()>& beforeStopping = {})
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, how, beforeStopping] {
        auto* progress = qobject_cast<WorkProgress*>(QApplication::activeModalWidget());
        if (!progress || !progress->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        seen.shown = true;
        seen.file = progress->CurrentFileText();
        if (beforeStopping)
            beforeStopping();
        QPushButton* cancel = progress->CancelButton();
        if (how == StopBy::Escape)
            QTest::keyClick(progress->windowHandle(), Qt::Key_Escape);
        else
            QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, {},
                              cancel->mapTo(progress, cancel->rect().center()));
        seen.stopping = progress->StopRequested() && !cancel->isEnabled();
    });
    poll->start();
}

class WorkProgressCancelTest : public testing::Test {
protected:
    WorkProgressCancelTest()
    {
        m_dir.Write("media/media.duration", "a.ts\t5\nslow.ts\t4\n");
        m_dir.Write("media/a.ts", "a");
        m_dir.Write("media/slow.ts", std::string(4 << 20, 's'));  // two seconds and more to read
        m_dir.MakeFolder("schedule");
    }

    std::unique_ptr<CQuorlinDlg> Open()
    {
        ScheduleSettings settings;
        settings.ZoneID = "0295";
        settings.DayOffset = 6;
        settings.Period = 10;
        settings.SpotDuration = 10;
        settings.TimeOffsetIndex = 17;
        settings.MediaPath = m_dir / "media/*.ts";
        settings.SchedulePath = m_dir / "schedule/x.sch";
        const Instant now = ToInstant({2018, 1, 1}, {10, 0, 0});
        auto window = std::make_unique<CQuorlinDlg>(settings, FtpCredentials{}, m_prompts, m_disk,
                                                    [now] { return now; });
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    void Click(const CQuorlinDlg& window, int id) const
    {
        QTest::mouseClick(FindControlAs<QPushButton>(&window, id), Qt::LeftButton);
    }
    QString Media(const std::string& name) const { return QString::fromStdString(m_dir / ("media/" + name)); }

    test::TimeZoneScope m_zone{"Europe/Moscow"};
    TempDir m_dir;
    test::SlowFileSystem m_disk{"slow.ts"};
    ScriptedPrompts m_prompts;
};

TEST_F(WorkProgressCancelTest, CancelStopsGenerateBetweenDaysAndSaysHowFarItGot)
{
    const auto window = Open();
    m_prompts.openAnswers.push_back({Media("a.ts")});
    Click(*window, kAddButton);
    // Three years at a ten-second period: far more than the progress window's delay.
    FindControlAs<DatePicker>(window.get(), kLastDate)->setDate(QDate(2020, 12, 31));

    ProgressSeen seen;
    StopWhenProgressShows(seen, StopBy::Click);
    Click(*window, kGenerateButton);

    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.stopping);
    ASSERT_EQ(m_prompts.messages.size(), 1u);
    const std::string message = m_prompts.messages[0].text.toStdString();
    EXPECT_TRUE(message.starts_with("Stopped after ")) << message;
    EXPECT_NE(message.find(" of 1096 days"), std::string::npos) << message;
    // Every schedule there is whole with its companion; nothing else is, not even a temporary file.
    const std::vector<std::string> names = test::ScheduleFolderNames(m_dir.Path() / "schedule");
    ASSERT_FALSE(names.empty());
    ASSERT_EQ(names.size() % 2, 0u);
    for (const std::string& name : names) {
        ASSERT_TRUE(name.ends_with(".sch") || name.ends_with(".md5")) << name;
        if (name.ends_with(".sch")) {
            const std::string schedule = m_dir / ("schedule/" + name);
            EXPECT_EQ(test::ReadFile(schedule.substr(0, schedule.size() - 4) + ".md5"),
                      test::Md5sumOf(schedule));
        }
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the progress window is gone
}

TEST_F(WorkProgressCancelTest, EscapeStopsMakeMd5InTheFileItNamesAndLeavesNoCompanion)
{
    const auto window = Open();
    m_prompts.openAnswers.push_back({Media("a.ts"), Media("slow.ts")});
    ProgressSeen seen;
    StopWhenProgressShows(seen, StopBy::Escape);
    Click(*window, kMakeMd5Button);

    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.stopping);
    EXPECT_EQ(seen.file, QDir::toNativeSeparators(Media("slow.ts")));
    EXPECT_EQ(
        m_prompts.Texts(),
        std::vector<std::string>{"Stopped: 1 of the 2 files was not hashed; its MD5 file is as it was."});
    EXPECT_EQ(test::ReadFile(m_dir / "media/a.md5"), test::Md5sumOf(m_dir / "media/a.ts"));
    EXPECT_FALSE(test::Exists(m_dir / "media/slow.md5"));
}

TEST_F(WorkProgressCancelTest, CancelStopsAddAndLeavesOutTheFileNotHashed)
{
    const auto window = Open();
    m_prompts.openAnswers.push_back({Media("a.ts"), Media("slow.ts")});
    ProgressSeen seen;
    StopWhenProgressShows(seen, StopBy::Click);
    Click(*window, kAddButton);

    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(m_prompts.Texts(),
              std::vector<std::string>{"Stopped: 1 of the 2 files chosen was not hashed and not added."});
    const auto* list = FindControlAs<QListWidget>(window.get(), kAdList);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("a.ts"));
    EXPECT_FALSE(test::Exists(m_dir / "media/slow.md5"));
}

// The preview is made off the window's thread: the main window keeps painting while it is made,
// and Escape stops it without a word and without a preview.
TEST_F(WorkProgressCancelTest, EscapeStopsThePreviewWhileTheMainWindowPaints)
{
    const auto window = Open();
    m_prompts.openAnswers.push_back({Media("a.ts")});
    Click(*window, kAddButton);
    std::atomic<bool> asked{false};
    window->SetPreviewComputation(
        [&asked](const GenerationRequest&, MessageSink&, ProgressObserver& progress) {
            // Stands for a year's run: it goes on until it is asked to stop.
            const auto start = std::chrono::steady_clock::now();
            while (!progress.StopRequested() &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
                progress.ShowProgress(0.5);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            asked = progress.StopRequested();
            RunPreviewResult result;
            result.stopped = asked;
            return result;
        });
    struct PaintCounter : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
        int paints = 0;
    } counter;
    QWidget* zone = FindControl(window.get(), kZoneIdEdit);
    zone->installEventFilter(&counter);

    ProgressSeen seen;
    int paintsWhileMade = 0;
    StopWhenProgressShows(seen, StopBy::Escape, [&] {
        // The window is told to repaint while the preview is being made, and does so.
        counter.paints = 0;
        zone->update();
        QTest::qWait(200);
        paintsWhileMade = counter.paints;
    });
    Click(*window, kPreviewButton);

    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(asked);
    EXPECT_GT(paintsWhileMade, 0);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no preview window
}

}  // namespace
}  // namespace quorlin
