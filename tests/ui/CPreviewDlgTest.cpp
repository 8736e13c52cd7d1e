#include "ui/CPreviewDlg.h"

#include "airtime/AirtimeReport.h"
#include "airtime/RunPreview.h"
#include "common/ControlId.h"
#include "support/PreviewRequest.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/DatePicker.h"
#include "ui/DayTimelineView.h"
#include "ui/GuiTestSupport.h"
#include "ui/ScriptedPrompts.h"

#include <QLineEdit>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include <set>

namespace quorlin {
namespace {

using test::ScriptedPrompts;
using test::TempDir;
using test::TimeZoneScope;

// The label QToolTip shows its text in, while it shows.
const QWidget* FindToolTipLabel()
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The golden schedule's ads over two days in Moscow time: each day 24 avails of a.ts+b.ts,
// b.ts+a.ts, c.ts, as counted by hand.
GenerationRequest TwoDays()
{
    return test::PreviewRequest("3600", {2017, 12, 5}, {2017, 12, 6}, 17,
                                {{"a.ts", 30}, {"b.ts", 20}, {"c.ts", 45}});
}

// The cells a person sees in a row: those of the columns not hidden.
QStringList Row(const QTableWidget& table, int row)
{
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column) {
        if (!table.isColumnHidden(column))
            cells << table.item(row, column)->text();
    }
    return cells;
}

class CPreviewDlgTest : public testing::Test {
protected:
    TimeZoneScope m_zone{"Europe/Moscow"};
    TempDir m_dir;
    ScriptedPrompts prompts;
};

TEST_F(CPreviewDlgTest, ShowsTheFirstDayAndTheRunsFigures)
{
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(TwoDays(), messages);
    ASSERT_TRUE(preview.accepted);
    CPreviewDlg dialog(preview, {"a.ts", "b.ts", "c.ts"}, prompts, FileSystem::Local(),
                       QString::fromStdString(m_dir / ""));

    DayTimelineView& picture = *dialog.Picture();
    EXPECT_EQ(picture.AvailCount(), 24);
    EXPECT_EQ(picture.Avails()[1].offset, 3600);
    EXPECT_EQ(picture.Avails()[23].time, QStringLiteral("05:00:00"));
    EXPECT_NE(picture.ColourOf("a.ts"), picture.ColourOf("b.ts"));

    // The run's totals come first, in a tab of their own: three ads and all ads.
    EXPECT_EQ(dialog.Tabs()->currentWidget(), dialog.Totals());
    const QTableWidget& totals = *dialog.Totals();
    ASSERT_EQ(totals.rowCount(), 4);
    // "total" stands in every row of the tab, and no ad has an order: neither column is shown.
    EXPECT_EQ(Row(totals, 0), (QStringList{"0295", "a.ts", "32", "960", "40.0", "", "", ""}));
    EXPECT_EQ(Row(totals, 3), (QStringList{"0295", "all ads", "80", "2320", "100.0", "48", "2880", "80.6"}));
    EXPECT_TRUE(totals.item(3, 0)->font().bold());
    // Then the days: three ads and all ads, for each of the two.
    const QTableWidget& days = *dialog.Days();
    ASSERT_EQ(days.rowCount(), 8);
    EXPECT_EQ(Row(days, 0), (QStringList{"2017-12-05", "0295", "a.ts", "16", "480", "40.0", "", "", ""}));
    EXPECT_EQ(Row(days, 3),
              (QStringList{"2017-12-05", "0295", "all ads", "40", "1160", "100.0", "24", "1440", "80.6"}));
    EXPECT_TRUE(days.item(3, 0)->font().bold());
}

// Over a run with more rows than Qt measures by default, no number is cut off in either table:
// the run's totals, the widest numbers, used to come last and show as "315...".
TEST_F(CPreviewDlgTest, EveryNumberFitsItsColumn)
{
    GenerationRequest request = TwoDays();
    request.periodText = "600";
    request.lastDate = {2018, 10, 1};  // 301 days of 4 rows each
    request.ads = {{"a.ts", 10}, {"b.ts", 10}, {"c.ts", 10}};
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), {}, prompts, FileSystem::Local(), QString());
    ASSERT_GT(dialog.Days()->rowCount(), 1000);
    for (const QTableWidget* table : {dialog.Totals(), dialog.Days()}) {
        const int margins =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int column = AirtimeReport::Plays; column < table->columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            for (int row = 0; row < table->rowCount(); ++row) {
                const QTableWidgetItem& item = *table->item(row, column);
                const int needed = QFontMetrics(item.font()).horizontalAdvance(item.text()) + margins;
                ASSERT_GE(table->columnWidth(column), needed)
                    << table->accessibleName().toStdString() << " row " << row << ": "
                    << item.text().toStdString();
            }
        }
    }
    // 301 days of 144 avails of six spots.
    EXPECT_EQ(dialog.Totals()->item(3, AirtimeReport::Plays)->text(), QStringLiteral("260064"));
}

// A file name of 250 characters keeps every figure of both tables in sight at the dialog's size:
// the name is cut in the middle, keeping its end, and the tool tip has it whole.
TEST_F(CPreviewDlgTest, AVeryLongNameLeavesTheFiguresInSight)
{
    const std::string longName = std::string(250, 'x') + "-v2.ts";
    GenerationRequest request = TwoDays();
    request.ads = {{longName, 30}, {"b.ts", 20}};
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), {longName, "b.ts"}, prompts, FileSystem::Local(),
                       QString());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (QTableWidget* table : {dialog.Totals(), dialog.Days()}) {
        dialog.Tabs()->setCurrentWidget(table);
        QCoreApplication::processEvents();
        const int last = table->columnCount() - 1;
        EXPECT_LE(table->columnViewportPosition(last) + table->columnWidth(last), table->viewport()->width())
            << table->accessibleName().toStdString();
        const QList<QTableWidgetItem*> found =
            table->findItems(QString::fromStdString(longName), Qt::MatchExactly);
        ASSERT_FALSE(found.empty());
        const QTableWidgetItem& name = *found.front();
        // A plain tool tip wider than the screen is cut at its edge: the name comes whole, on
        // lines that each fit.
        EXPECT_EQ(QString(name.toolTip()).remove(QLatin1Char('\n')).toStdString(), longName);
        QToolTip::showText(table->mapToGlobal(QPoint(0, 0)), name.toolTip(), table);
        const QWidget* tip = FindToolTipLabel();
        ASSERT_NE(tip, nullptr);
        EXPECT_LE(tip->sizeHint().width(), dialog.screen()->availableGeometry().width());
        QToolTip::hideText();
        const QString shown = table->fontMetrics().elidedText(name.text(), table->textElideMode(),
                                                              table->columnWidth(AirtimeReport::Ad) - 30);
        EXPECT_TRUE(shown.contains(QChar(0x2026)) && shown.endsWith(QStringLiteral("ts")))
            << shown.toStdString();
    }
}

TEST_F(CPreviewDlgTest, HoveringOverAnAvailTellsItsSpots)
{
    test::RecordingMessages messages;
    const RunPreviewResult preview = PreviewRun(TwoDays(), messages);
    CPreviewDlg dialog(preview, {}, prompts, FileSystem::Local(), QString());
    dialog.resize(960, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    DayTimelineView& picture = *dialog.Picture();
    const DayTimelineView::Avail& third = picture.Avails()[2];
    const QPoint at(picture.AvailX(third) + 2, picture.height() / 2);
    EXPECT_EQ(picture.ToolTipAt(at), QStringLiteral("Avail 3 at 08:00:00\nc.ts: 45 s\n45 of 60 s of spots"));
    EXPECT_EQ(picture.ToolTipAt(QPoint(1, 1)), QString());
}

// At a short period a pixel column holds several avails, drawn over one another in their order.
// Here a tall avail (a.ts, 10 s) and a short one (b.ts, 6 s) alternate every 10 s: wherever the
// short one comes last in a column, the tall one must still show above it.
TEST_F(CPreviewDlgTest, AnAvailPaintedOverInPartStillShows)
{
    GenerationRequest request = TwoDays();
    request.lastDate = request.firstDate;
    request.periodText = "10";
    request.spotBudgetText = "10";
    request.ads = {{"a.ts", 10}, {"b.ts", 6}};
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), {"a.ts", "b.ts"}, prompts, FileSystem::Local(),
                       QString());
    dialog.resize(960, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    DayTimelineView& picture = *dialog.Picture();
    ASSERT_EQ(picture.AvailCount(), 8640);
    const QImage image = picture.grab().toImage();
    const QRgb tall = picture.ColourOf("a.ts").rgb();
    std::set<int> tallColumns;
    std::set<int> shortLastColumns;
    for (std::size_t i = 0; i < picture.Avails().size(); ++i) {
        const DayTimelineView::Avail& avail = picture.Avails()[i];
        ASSERT_EQ(avail.spots.size(), 1u);
        const int x = picture.AvailX(avail);
        if (avail.spots[0].ad == "a.ts")
            tallColumns.insert(x);
        const bool lastInColumn =
            i + 1 == picture.Avails().size() || picture.AvailX(picture.Avails()[i + 1]) != x;
        if (lastInColumn && avail.spots[0].ad == "b.ts")
            shortLastColumns.insert(x);
    }
    ASSERT_FALSE(shortLastColumns.empty());
    int missing = 0;
    for (const int x : tallColumns) {
        bool shows = false;
        for (int y = 0; y < image.height() && !shows; ++y)
            shows = image.pixel(x, y) == tall;
        missing += shows ? 0 : 1;
    }
    EXPECT_EQ(missing, 0) << "of " << tallColumns.size() << " columns with a.ts";
}

TEST_F(CPreviewDlgTest, SavesTheTableAndThePictureWhereTheUserChooses)
{
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(TwoDays(), messages), {}, prompts, FileSystem::Local(),
                       QString::fromStdString(m_dir / ""));
    prompts.saveAnswers = {QString::fromStdString(m_dir / "airtime.csv"),
                           QString::fromStdString(m_dir / "day.png")};
    dialog.SaveCsv();
    dialog.SavePng();
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    EXPECT_TRUE(prompts.saveRequests[0].confirmOverwrite);
    EXPECT_EQ(prompts.saveRequests[0].initialPath,
              QString::fromStdString(m_dir / "airtime-0295-20171205.csv"));
    EXPECT_TRUE(test::ReadFile(m_dir / "airtime.csv")
                    .starts_with("date,zone,ad,plays,seconds,share %,avails,budget,fill %\r\n"));
    EXPECT_TRUE(test::ReadFile(m_dir / "day.png").starts_with("\x89PNG"));
    EXPECT_TRUE(prompts.messages.empty());

    // The picture says what it shows, above it and as the file's title, so that it can be sent on
    // as it is.
    const QImage saved(QString::fromStdString(m_dir / "day.png"));
    const QString caption = QStringLiteral("Zone ID 0295, broadcast day 2017-12-05, spot budget 60 s");
    EXPECT_EQ(saved.text(QStringLiteral("Title")), caption);
    const QImage picture = dialog.Picture()->grab().toImage();
    ASSERT_GT(saved.height(), picture.height());
    const int band = saved.height() - picture.height();
    EXPECT_EQ(saved.copy(0, band, picture.width(), picture.height()).convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));
    QImage blank(saved.width(), band, QImage::Format_RGB32);
    blank.fill(dialog.Picture()->palette().color(QPalette::Base));
    EXPECT_NE(saved.copy(0, 0, saved.width(), band).convertToFormat(QImage::Format_RGB32), blank)
        << "no caption was drawn";

    // A folder that does not exist cannot take the file: the user is told.
    prompts.saveAnswers = {QString::fromStdString(m_dir / "missing/airtime.csv")};
    dialog.SaveCsv();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(QStringLiteral("Can't write file")));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
}

TEST_F(CPreviewDlgTest, TheMainWindowsPreviewRunsWhatItShowsAndWritesNothing)
{
    m_dir.Write("media/media.duration", "a.ts\t30\nb.ts\t20\nc.ts\t45\n");
    for (const char* name : {"a.ts", "b.ts", "c.ts"})
        m_dir.Write(std::string("media/") + name, name);
    m_dir.MakeFolder("schedule");
    ScheduleSettings settings;
    settings.Period = 3600;
    settings.SpotDuration = 60;
    settings.TimeOffsetIndex = 17;
    settings.DayOffset = 6;
    settings.ZoneID = "0295";
    settings.SchedulePath = m_dir / "schedule/x.sch";
    const Instant now = ToInstant({2017, 12, 5}, {10, 0, 0});
    CQuorlinDlg window(settings, FtpCredentials{}, prompts, FileSystem::Local(), [now] { return now; });
    prompts.openAnswers.push_back({QString::fromStdString(m_dir / "media/a.ts"),
                                   QString::fromStdString(m_dir / "media/b.ts"),
                                   QString::fromStdString(m_dir / "media/c.ts")});
    QTest::mouseClick(FindControlAs<QPushButton>(&window, kAddButton), Qt::LeftButton);
    FindControlAs<DatePicker>(&window, kLastDate)->setDate(QDate(2017, 12, 6));

    int avails = -1;
    int rows = -1;
    test::WhenModalOpens([&](QWidget* modal) {
        auto* preview = qobject_cast<CPreviewDlg*>(modal);
        ASSERT_NE(preview, nullptr);
        avails = preview->Picture()->AvailCount();
        rows = preview->Totals()->rowCount() + preview->Days()->rowCount();
        preview->reject();
    });
    QTest::mouseClick(FindControlAs<QPushButton>(&window, kPreviewButton), Qt::LeftButton);
    EXPECT_EQ(avails, 24);
    EXPECT_EQ(rows, 12);
    EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());
    EXPECT_TRUE(prompts.messages.empty());

    // A refused value is said as Generate says it, with the focus on its field.
    FindControlAs<QLineEdit>(&window, kPeriodEdit)->setText(QStringLiteral("9"));
    QTest::mouseClick(FindControlAs<QPushButton>(&window, kPreviewButton), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Period must be > 10 seconds !!!"));
    EXPECT_EQ(window.focusWidget(), FindControl(&window, kPeriodEdit));
}

}  // namespace
}  // namespace quorlin
