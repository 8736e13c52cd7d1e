// The program's own message boxes and file dialogs, opened for real while a command runs: nothing
// is answered in advance. Each box is left open longer than the progress window's delay, as a
// person reading it would, and must stay the window that takes input.
#include "common/ControlId.h"
#include "support/Md5sum.h"
#include "support/SlowFileSystem.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/GuiTestSupport.h"
#include "ui/QtUserPrompts.h"
#include "ui/WorkProgress.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLineEdit>
#include <QListView>
#include <QFontMetrics>
#include <QListWidget>
#include <QScreen>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace quorlin {
namespace {

using test::TempDir;

enum class Answer { Enter, Click };

// What a watched message box looked like once it had been open past the progress delay.
struct BoxSeen {
    bool opened = false;
    QString text;
    QString details;  // behind the box's details button
    int width = 0;  // of the box as it opened
    QString activeModalClass;  // the class of QApplication::activeModalWidget() then
    bool activeModalIsTheBox = false;
    bool closedByTheAnswer = false;
};

// The box that WatchNextBox waits for or answers. Any other box that comes up is a fault of the
// window under test: nothing would answer it, and the test would hang in its event loop until
// ctest's timeout.
bool g_boxAwaited = false;
QPointer<QMessageBox> g_claimedBox;

// Waits for the next message box, leaves it open half as long again as the progress delay, notes
// which window is the active modal one, then answers it as a person would: Enter goes to the
// window that has the keyboard focus, a click goes through the window system to the OK button.
// A box that the answer did not close is closed here, so that a failing test does not hang. The
// watch ends with its scope.
void WatchNextBox(QObject& scope, BoxSeen& seen, Answer answer)
{
    g_boxAwaited = true;
    auto* poll = new QTimer(&scope);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        g_boxAwaited = false;
        g_claimedBox = box;
        seen.opened = true;
        seen.text = box->text();
        seen.details = box->detailedText();
        QTimer::singleShot(WorkProgress::kDefaultDelayMs * 3 / 2, box, [box, &seen, answer] {
            seen.width = box->width();
            QWidget* modal = QApplication::activeModalWidget();
            seen.activeModalClass = modal ? modal->metaObject()->className() : "none";
            seen.activeModalIsTheBox = modal == box;
            QObject::connect(box, &QDialog::finished,
                             [&seen](int result) { seen.closedByTheAnswer = result != QMessageBox::Cancel; });
            if (answer == Answer::Enter) {
                if (QWindow* focus = QGuiApplication::focusWindow())
                    QTest::keyClick(focus, Qt::Key_Return);
            } else {
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                                  ok->mapTo(box, ok->rect().center()));
            }
            QTimer::singleShot(200, box, [box] { box->done(QMessageBox::Cancel); });
        });
    });
    poll->start();
}

void ExpectAnswered(const BoxSeen& seen, const QString& text)
{
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.text, text);
    EXPECT_TRUE(seen.activeModalIsTheBox)
        << "the active modal window was a " << seen.activeModalClass.toStdString();
    EXPECT_TRUE(seen.closedByTheAnswer);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

class RealDialogTest : public testing::TestWithParam<Answer> {
protected:
    RealDialogTest()
    {
        g_boxAwaited = false;
        g_claimedBox = nullptr;
        // A box no watch waits for fails the test at once, naming its text, and is closed.
        auto* strayBoxes = new QTimer(&m_scope);
        strayBoxes->setInterval(50);
        QObject::connect(strayBoxes, &QTimer::timeout, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || g_boxAwaited || box == g_claimedBox)
                return;
            ADD_FAILURE() << "a message box that no one expected: " << box->text().toStdString();
            box->done(QMessageBox::Cancel);
        });
        strayBoxes->start();
        m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\n");
        for (const char* name : {"a.ts", "b.ts", "unlisted.ts"})
            m_dir.Write(std::string("media/") + name, name);
        m_dir.MakeFolder("schedule");
    }

    std::unique_ptr<CQuorlinDlg> Open(FileSystem& fileSystem = FileSystem::Local())
    {
        ScheduleSettings settings;
        settings.ZoneID = "0295";
        settings.DayOffset = 6;
        settings.Period = 3600;
        settings.SpotDuration = 60;
        settings.MediaPath = m_dir / "media/*.ts";
        settings.SchedulePath = m_dir / "schedule/x.sch";
        const Instant now = ToInstant({2017, 12, 5}, {10, 0, 0});
        auto dialog = std::make_unique<CQuorlinDlg>(settings, FtpCredentials{"morvant", "morvant"}, m_prompts,
                                                    fileSystem, [now] { return now; });
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    // Types the names into the next real file dialog, as its own field takes several, and
    // presses Enter there.
    static void ChooseInFileDialog(const QString& names)
    {
        test::WhenModalOpens([names](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(field, nullptr);
            field->setText(names);
            QTest::keyClick(field, Qt::Key_Return);
        });
    }

    static void Click(const CQuorlinDlg& dialog, int id)
    {
        QTest::mouseClick(FindControlAs<QPushButton>(&dialog, id), Qt::LeftButton);
    }

    static int Rows(const CQuorlinDlg& dialog)
    {
        return FindControlAs<QListWidget>(&dialog, kAdList)->count();
    }

    void WatchNextBox(BoxSeen& seen, Answer answer) { quorlin::WatchNextBox(m_scope, seen, answer); }

    test::TimeZoneScope m_zone{"Europe/Moscow"};
    TempDir m_dir;
    QtUserPrompts m_prompts;
    QObject m_scope;  // the test's watches end with it
};

TEST_P(RealDialogTest, AllDoneAfterGenerateTakesTheAnswer)
{
    const auto dialog = Open();
    ChooseInFileDialog(R"("a.ts" "b.ts")");
    Click(*dialog, kAddButton);
    ASSERT_EQ(Rows(*dialog), 2);

    BoxSeen seen;
    WatchNextBox(seen, GetParam());
    Click(*dialog, kGenerateButton);
    ExpectAnswered(seen, "All done !!!");
    // The receipt's lines fit the box, as far as three quarters of the screen allow: none is
    // wrapped for want of the width of "All done !!!".
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    const QString settingsLine =
        seen.details.split(QLatin1Char('\n')).filter(QStringLiteral("Zone ID:")).value(0);
    ASSERT_FALSE(settingsLine.isEmpty()) << seen.details.toStdString();
    EXPECT_GE(seen.width,
              std::min(metrics.horizontalAdvance(settingsLine),
                       dialog->screen()->availableGeometry().width() * 3 / 4));
    const std::string schedule = m_dir / "schedule/20171205-0295-VORN-1.sch";
    EXPECT_EQ(test::ReadFile(m_dir / "schedule/20171205-0295-VORN-1.md5"), test::Md5sumOf(schedule));
}

TEST_P(RealDialogTest, AGenerateRefusalTakesTheAnswer)
{
    const auto dialog = Open();
    ChooseInFileDialog(R"("a.ts")");
    Click(*dialog, kAddButton);
    FindControlAs<QLineEdit>(dialog.get(), kZoneIdEdit)->clear();

    BoxSeen seen;
    WatchNextBox(seen, GetParam());
    Click(*dialog, kGenerateButton);
    ExpectAnswered(seen, "Zone ID must be a 4 HEX digits !!!");
    EXPECT_TRUE(test::ListNames(m_dir.Path() / "schedule").empty());
}

TEST_P(RealDialogTest, AFileMissingFromTheDurationListTakesTheAnswer)
{
    const auto dialog = Open();
    BoxSeen seen;
    WatchNextBox(seen, GetParam());
    ChooseInFileDialog(R"("a.ts" "unlisted.ts")");
    Click(*dialog, kAddButton);
    ExpectAnswered(seen, "File 'media.duration' has not info about movie 'unlisted.ts'!!!");
    EXPECT_EQ(Rows(*dialog), 1);
}

TEST_P(RealDialogTest, ACompanionThatCannotBeWrittenTakesTheAnswer)
{
    m_dir.Write("media/promo", "promo");
    m_dir.MakeFolder("media/promo.md5");  // where the companion would go
    const auto dialog = Open();
    BoxSeen seen;
    WatchNextBox(seen, GetParam());
    ChooseInFileDialog(R"("promo")");
    Click(*dialog, kMakeMd5Button);
    // The name comes from the file dialog, in the platform's own separators.
    const QString companion = QDir::toNativeSeparators(QString::fromStdString(m_dir / "media/promo.md5"));
    ExpectAnswered(seen, "Can't create MD5 file '" + companion + "'");
    EXPECT_EQ(seen.details, companion + QStringLiteral(": a folder has that name"));
}

// Escape in the real progress window stops Make MD5... in the file it is reading; the box that says
// so is the window that takes input, though the progress window was up a moment before.
TEST_P(RealDialogTest, AStoppedMakeMd5SaysSoAndTakesTheAnswer)
{
    m_dir.Write("media/slow.ts", std::string(4 << 20, 's'));  // seconds to read from a slow share
    test::SlowFileSystem disk("slow.ts");
    const auto dialog = Open(disk);
    auto* poll = new QTimer(&m_scope);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        auto* progress = qobject_cast<WorkProgress*>(QApplication::activeModalWidget());
        if (!progress || !progress->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QTest::keyClick(progress->windowHandle(), Qt::Key_Escape);
    });
    poll->start();
    BoxSeen seen;
    WatchNextBox(seen, GetParam());
    ChooseInFileDialog(R"("a.ts" "slow.ts")");
    Click(*dialog, kMakeMd5Button);
    ExpectAnswered(seen, "Stopped: 1 of the 2 files was not hashed; its MD5 file is as it was.");
    EXPECT_EQ(test::ReadFile(m_dir / "media/a.md5"), test::Md5sumOf(m_dir / "media/a.ts"));
    EXPECT_FALSE(test::Exists(m_dir / "media/slow.md5"));
}

// "All files" lists every file, also one whose name has no dot, as Make MD5... offers it.
TEST(RealFileDialogTest, AllFilesShowsNamesWithoutADot)
{
    const TempDir dir;
    dir.Write("media/promo", "promo");
    dir.Write("media/a.ts", "a");
    FileDialogRequest request;
    request.initialPath = QString::fromStdString(dir / "media/*.*");
    request.filters = {QStringLiteral("All files (*.*)")};
    request.multiple = true;
    QStringList shown;
    test::WhenModalOpens([&shown](QWidget* modal) {
        auto* list = modal->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        const auto names = [list] {
            QStringList names;
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
                names << list->model()->index(row, 0, list->rootIndex()).data().toString();
            return names;
        };
        static_cast<void>(
            QTest::qWaitFor([&] { return names().size() >= 2; }, 3000));  // or fewer: checked below
        QTest::qWait(100);  // the model may still be filtering
        shown = names();
        qobject_cast<QDialog*>(modal)->reject();
    });
    QtUserPrompts prompts;
    EXPECT_TRUE(prompts.ChooseFilesToOpen(nullptr, request).isEmpty());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a.ts", "promo"}));
}

// A file dialog has its own title, and starts in the folder asked for, or in the user's Documents
// when there is none (a first run) or it is gone: the current folder of a program started from the
// Start menu is its install folder.
TEST(RealFileDialogTest, StartsInTheFolderAskedForOrInDocuments)
{
    const TempDir dir;
    dir.Write("media/a.ts", "a");
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    struct Case {
        QString initialPath;
        QString folder;
    };
    const Case cases[] = {
        {QString::fromStdString(dir / "media/*.ts"), QString::fromStdString(dir / "media")},
        {QString(), fallback},  // nothing stored yet
        {QString::fromStdString(dir / "gone/*.ts"), fallback},  // a folder that has gone
    };
    for (const Case& c : cases) {
        FileDialogRequest request;
        request.title = QStringLiteral("Add media files");
        request.initialPath = c.initialPath;
        request.filters = {QStringLiteral("TS-files (*.ts)")};
        QString title;
        QString folder;
        test::WhenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            folder = dialog->directory().absolutePath();
            dialog->reject();
        });
        QtUserPrompts prompts;
        EXPECT_TRUE(prompts.ChooseFilesToOpen(nullptr, request).isEmpty());
        EXPECT_EQ(title, "Add media files");
        EXPECT_EQ(QDir(folder).canonicalPath(), QDir(c.folder).canonicalPath())
            << c.initialPath.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RealDialogTest, testing::Values(Answer::Enter, Answer::Click),
                         [](const testing::TestParamInfo<Answer>& info) {
                             return info.param == Answer::Enter ? "Enter" : "Click";
                         });

}  // namespace
}  // namespace quorlin
