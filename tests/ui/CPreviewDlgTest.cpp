#include "ui/CPreviewDlg.h"

#include "airtime/DayPicture.h"
#include "airtime/RunPreview.h"
#include "campaign/CampaignRulesFile.h"
#include "common/ControlId.h"
#include "support/PreviewRequest.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "support/TimeZoneScope.h"
#include "ui/CQuorlinDlg.h"
#include "ui/ControlLookup.h"
#include "ui/DatePicker.h"
#include "ui/DayTimelineView.h"
#include "ui/FrozenColumnTable.h"
#include "ui/GuiTestSupport.h"
#include "ui/PreviewTables.h"
#include "ui/ScriptedPrompts.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

#include <map>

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

// The cells a person sees in a row, in the order shown: those of the columns not hidden.
QStringList Row(const QTableView& table, int row)
{
    QStringList cells;
    for (int column = 0; column < table.model()->columnCount(); ++column) {
        if (!table.isColumnHidden(column))
            cells << table.model()->index(row, column).data().toString();
    }
    return cells;
}

// A column's cells from top to bottom.
QStringList Column(const QTableView& table, int column)
{
    QStringList cells;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        cells << table.model()->index(row, column).data().toString();
    return cells;
}

// As a person clicks it: the first column of a grid through the view that keeps it in sight.
void ClickHeader(QTableView& table, int column)
{
    auto* grid = qobject_cast<FrozenColumnTable*>(&table);
    QHeaderView& header =
        column == 0 && grid ? *grid->Frozen()->horizontalHeader() : *table.horizontalHeader();
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                    header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

class CPreviewDlgTest : public testing::Test {
protected:
    TimeZoneScope m_zone{"Europe/Moscow"};
    TempDir m_dir;
    ScriptedPrompts prompts;
    PreviewSaveFolder saveFolder;
};

TEST_F(CPreviewDlgTest, ShowsTheFirstDayAndTheRunsFigures)
{
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(TwoDays(), messages), prompts, FileSystem::Local(), saveFolder);

    DayTimelineView& picture = *dialog.Picture();
    EXPECT_EQ(picture.AvailCount(), 24);
    EXPECT_EQ(picture.Day().avails[1].offset, 3600);
    EXPECT_EQ(TimeText(picture.Day().avails[23].time), "05:00:00");
    EXPECT_NE(picture.ColourOf("a.ts"), picture.ColourOf("b.ts"));
    EXPECT_EQ(dialog.DayLine()->text(),
              QStringLiteral(
                  "24 avails from 2017-12-05 06:00:00 to 2017-12-06 05:59:59, 80.6 % of the budget filled"));

    // The run's totals come first, in a tab of their own: three ads and all ads, each with its
    // share of the budget filled (960 of 2,880 s for a.ts); no ad has an order, so neither the
    // ordered plays nor the shortfall are shown.
    EXPECT_EQ(dialog.Tabs()->currentWidget(), dialog.Totals());
    const QTableView& totals = *dialog.Totals();
    ASSERT_EQ(totals.model()->rowCount(), 4);
    EXPECT_EQ(Row(totals, 0), (QStringList{"a.ts", "32", "960", "40.0", "33.3"}));
    EXPECT_EQ(Row(totals, 3), (QStringList{"all ads", "80", "2320", "100.0", "80.6"}));
    EXPECT_TRUE(totals.model()->index(3, 0).data(Qt::FontRole).value<QFont>().bold());

    // The ads by days: the run's total, then each day.
    const QTableView& plays = *dialog.Plays();
    ASSERT_EQ(plays.model()->rowCount(), 4);
    EXPECT_EQ(Row(plays, 0), (QStringList{"a.ts", "32", "16", "16"}));
    EXPECT_EQ(Row(plays, 2), (QStringList{"c.ts", "16", "8", "8"}));
    EXPECT_EQ(Row(plays, 3), (QStringList{"all ads", "80", "40", "40"}));
    EXPECT_EQ(plays.model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Tue 2017-12-05"));

    // The days by hours, from 06:00 as the days begin: 50, 50 and 45 of each hour's 60 s.
    const QTableView& inventory = *dialog.Inventory();
    ASSERT_EQ(inventory.model()->rowCount(), 3);
    const QStringList day = Row(inventory, 0);
    EXPECT_EQ(day.mid(0, 4), (QStringList{"Tue 2017-12-05", "83", "83", "75"}));
    EXPECT_EQ(day.mid(InventoryFill), (QStringList{"80.6", "1440", "1160", "280"}));
    EXPECT_EQ(inventory.model()->headerData(InventoryFirstHour, Qt::Horizontal).toString(),
              QStringLiteral("06"));
    EXPECT_EQ(inventory.model()->headerData(InventoryFill - 1, Qt::Horizontal).toString(),
              QStringLiteral("05"));
    EXPECT_EQ(Row(inventory, 2).mid(InventoryFill), (QStringList{"80.6", "2880", "2320", "560"}));
    EXPECT_EQ(Row(inventory, 2).mid(0, 2), (QStringList{"run", "83"}));
    EXPECT_EQ(
        inventory.model()->index(0, InventoryFirstHour + 2).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Tue 2017-12-05, 08:00 to 08:59: 1 avail, 60 s offered, 45 s filled, 15 s unfilled"));
    // The fuller the hour, the darker its cell.
    EXPECT_LT(
        inventory.model()->index(0, InventoryFirstHour).data(Qt::BackgroundRole).value<QColor>().lightness(),
        inventory.model()
            ->index(0, InventoryFirstHour + 2)
            .data(Qt::BackgroundRole)
            .value<QColor>()
            .lightness());
}

// Any day of the run is drawn from the run's own decisions, by the chooser or Alt+Left and
// Alt+Right: here b.ts plays on Wednesdays only, so the days differ.
TEST_F(CPreviewDlgTest, TheDayChooserAndItsKeysDrawAnyDayOfTheRun)
{
    GenerationRequest request = TwoDays();
    request.lastDate = {2017, 12, 7};
    request.rules = AdListRules(CampaignRulesFile("b.ts\tdays=Wed\n").Rules());
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QComboBox& chooser = *dialog.DayChooser();
    ASSERT_EQ(chooser.count(), 3);
    EXPECT_EQ(chooser.itemText(1), QStringLiteral("Wed 2017-12-06"));
    const auto adsShown = [&] { return dialog.Picture()->Day().ads; };
    EXPECT_EQ(adsShown(), (std::vector<std::string>{"a.ts", "c.ts"}));

    QTest::keyClick(dialog.windowHandle(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(dialog.ShownDay(), 1);
    EXPECT_EQ(chooser.currentIndex(), 1);
    EXPECT_EQ(adsShown(), (std::vector<std::string>{"a.ts", "b.ts", "c.ts"}));
    EXPECT_EQ(dialog.PictureCaption(),
              QStringLiteral("Zone ID 0295, broadcast day 2017-12-06, spot budget 60 s"));

    // Past the last day nothing moves; the chooser goes to any day at once.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(dialog.ShownDay(), 2);
    EXPECT_EQ(dialog.Picture()->Day().date, (CalendarDate{2017, 12, 7}));
    chooser.setFocus();
    QTest::keyClick(&chooser, Qt::Key_Up);  // the day before, as a combo box steps
    EXPECT_EQ(dialog.ShownDay(), 1);
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(dialog.ShownDay(), 0);
    EXPECT_EQ(adsShown(), (std::vector<std::string>{"a.ts", "c.ts"}));
}

// Over a run with more rows than Qt measures by default, no number is cut off in any table: the
// run's totals, the widest numbers, used to come last and show as "315...".
TEST_F(CPreviewDlgTest, EveryNumberFitsItsColumn)
{
    GenerationRequest request = TwoDays();
    request.periodText = "600";
    request.lastDate = {2018, 10, 1};  // 301 days
    request.ads = {{"a.ts", 10}, {"b.ts", 10}, {"c.ts", 10}};
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    ASSERT_EQ(dialog.Inventory()->model()->rowCount(), 302);
    for (const QTableView* table : {dialog.Totals(), dialog.Plays(), dialog.Inventory()}) {
        const QAbstractItemModel& model = *table->model();
        const int margins =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (int column = 1; column < model.columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex cell = model.index(row, column);
                const QFont font = cell.data(Qt::FontRole).isValid() ? cell.data(Qt::FontRole).value<QFont>()
                                                                     : table->font();
                const int needed = QFontMetrics(font).horizontalAdvance(cell.data().toString()) + margins;
                ASSERT_GE(table->columnWidth(column), needed)
                    << table->accessibleName().toStdString() << " row " << row << ": "
                    << cell.data().toString().toStdString();
            }
        }
    }
    // 301 days of 144 avails of six spots.
    EXPECT_EQ(dialog.Totals()->model()->index(3, TotalsPlays).data().toString(), QStringLiteral("260064"));
}

// A file name of 250 characters keeps the figures in sight at the dialog's size: the name is cut
// in the middle, keeping its end, and the tool tip has it whole.
TEST_F(CPreviewDlgTest, AVeryLongNameLeavesTheFiguresInSight)
{
    const std::string longName = std::string(250, 'x') + "-v2.ts";
    GenerationRequest request = TwoDays();
    request.ads = {{longName, 30}, {"b.ts", 20}};
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The last column of the totals, the first day's of the plays.
    const std::pair<QTableView*, int> figures[] = {{dialog.Totals(), TotalsFill},
                                                   {dialog.Plays(), PlaysFirstDay}};
    for (const auto& [table, column] : figures) {
        dialog.Tabs()->setCurrentWidget(table);
        QCoreApplication::processEvents();
        EXPECT_LE(table->columnViewportPosition(column) + table->columnWidth(column),
                  table->viewport()->width())
            << table->accessibleName().toStdString();
        const QModelIndexList found =
            table->model()->match(table->model()->index(0, 0), Qt::DisplayRole,
                                  QString::fromStdString(longName), 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QModelIndex name = found.front();
        // A plain tool tip wider than the screen is cut at its edge: the name comes whole, on
        // lines that each fit.
        const QString tip = name.data(Qt::ToolTipRole).toString();
        EXPECT_EQ(QString(tip).remove(QLatin1Char('\n')).toStdString(), longName);
        QToolTip::showText(table->mapToGlobal(QPoint(0, 0)), tip, table);
        const QWidget* label = FindToolTipLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->sizeHint().width(), dialog.screen()->availableGeometry().width());
        QToolTip::hideText();
        const QString shown = table->fontMetrics().elidedText(name.data().toString(), table->textElideMode(),
                                                              table->columnWidth(0) - 30);
        EXPECT_TRUE(shown.contains(QChar(0x2026)) && shown.endsWith(QStringLiteral("ts")))
            << shown.toStdString();
    }
}

// A month of days is wider than the window: as the grids scroll sideways, the names of their rows
// (the ads, the dates) stay where they are.
TEST_F(CPreviewDlgTest, TheNamesOfAGridStayInSightAsItScrolls)
{
    GenerationRequest request = TwoDays();
    request.lastDate = {2018, 1, 4};
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    dialog.resize(960, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const std::pair<QTableView*, QString> grids[] = {{dialog.Plays(), "a.ts"},
                                                     {dialog.Inventory(), "Tue 2017-12-05"}};
    for (const auto& [table, first] : grids) {
        dialog.Tabs()->setCurrentWidget(table);
        QCoreApplication::processEvents();
        QScrollBar& sideways = *table->horizontalScrollBar();
        ASSERT_GT(sideways.maximum(), 0) << table->accessibleName().toStdString();
        sideways.setValue(sideways.maximum());
        QCoreApplication::processEvents();
        const QPoint name(table->frameWidth() + 5,
                          table->horizontalHeader()->height() + table->rowHeight(0) / 2);
        // Whatever view shows the cell at the left of the first row, it is the row's name.
        QWidget* at = table->childAt(name);
        ASSERT_NE(at, nullptr);
        auto* shows = qobject_cast<QTableView*>(at->parentWidget());
        ASSERT_NE(shows, nullptr) << table->accessibleName().toStdString();
        EXPECT_EQ(shows->indexAt(at->mapFrom(table, name)).data().toString(), first)
            << table->accessibleName().toStdString();
    }
}

TEST_F(CPreviewDlgTest, HoveringOverAnAvailTellsItsSpots)
{
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(TwoDays(), messages), prompts, FileSystem::Local(), saveFolder);
    dialog.resize(960, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    DayTimelineView& picture = *dialog.Picture();
    ASSERT_FALSE(picture.DrawsSpans());
    const QPoint at(picture.AvailX(2) + 2, picture.height() / 2);
    EXPECT_EQ(picture.ToolTipAt(at), QStringLiteral("Avail 3 at 08:00:00\nc.ts: 45 s\n45 of 60 s of spots"));
    EXPECT_EQ(picture.ToolTipAt(QPoint(1, 1)), QString());
}

// At a 10 s period the day's 8,640 avails are far too close to draw one by one: each column of
// the picture stands for a span of time and shows its avails' average, in the shares of their
// ads. Here a.ts (10 s) and b.ts (6 s) take turns, so every column holds both, a.ts's part 5/3
// of b.ts's on the whole (a column of an odd number of avails holds one more of either).
TEST_F(CPreviewDlgTest, AShortPeriodIsDrawnInSpansThatShowHowFullTheyAre)
{
    GenerationRequest request = TwoDays();
    request.lastDate = request.firstDate;
    request.periodText = "10";
    request.spotBudgetText = "10";
    request.ads = {{"a.ts", 10}, {"b.ts", 6}};
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    dialog.resize(960, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    DayTimelineView& picture = *dialog.Picture();
    ASSERT_EQ(picture.AvailCount(), 8640);
    ASSERT_TRUE(picture.DrawsSpans());
    const QImage image = picture.grab().toImage();
    const QRgb a = picture.ColourOf("a.ts").rgb();
    const QRgb b = picture.ColourOf("b.ts").rgb();
    int columns = 0;
    double ratios = 0;
    for (int x = picture.AvailX(0); x < picture.AvailX(8639); ++x) {
        int aRows = 0;
        int bRows = 0;
        for (int y = 0; y < image.height(); ++y) {
            aRows += image.pixel(x, y) == a ? 1 : 0;
            bRows += image.pixel(x, y) == b ? 1 : 0;
        }
        ASSERT_GT(aRows, 0) << "x " << x;
        ASSERT_GT(bRows, 0) << "x " << x;
        // Near 5 s against 3 s in each column's average avail: with nine of one and ten of the
        // other between 1.5 and 1.85, and a pixel of rounding either way.
        const double ratio = static_cast<double>(aRows) / bRows;
        EXPECT_GE(ratio, 1.3) << "x " << x;
        EXPECT_LE(ratio, 2.1) << "x " << x;
        ratios += ratio;
        ++columns;
    }
    EXPECT_GT(columns, 400);
    EXPECT_NEAR(ratios / columns, 5.0 / 3.0, 0.1);
    // The tool tip names the avail under the pointer and the span of its column.
    const QString tip = picture.ToolTipAt(QPoint(picture.AvailX(1), picture.height() / 2));
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Avail "))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("This column: "))) << tip.toStdString();
    // Wherever the pointer stands, the avail named is one of the column described, also at a
    // column's left edge, where the nearest avail can stand in the column before.
    const QRegularExpression named(QStringLiteral("^Avail \\d+ at (\\d\\d):(\\d\\d):(\\d\\d)\n"));
    const QRegularExpression column(QStringLiteral(
        "This column: \\d+ avails from (\\d\\d):(\\d\\d):(\\d\\d) to (\\d\\d):(\\d\\d):(\\d\\d)"));
    const auto seconds = [](const QRegularExpressionMatch& match, int group) {
        const int clock = match.captured(group).toInt() * 3600 + match.captured(group + 1).toInt() * 60 +
            match.captured(group + 2).toInt();
        return (clock - 6 * 3600 + 86400) % 86400;  // into the broadcast day, which starts at 06:00
    };
    int outside = 0;
    for (int x = picture.AvailX(0); x <= picture.AvailX(8639); ++x) {
        const QString at = picture.ToolTipAt(QPoint(x, picture.height() / 2));
        const QRegularExpressionMatch avail = named.match(at);
        const QRegularExpressionMatch span = column.match(at);
        ASSERT_TRUE(avail.hasMatch() && span.hasMatch()) << at.toStdString();
        const int time = seconds(avail, 1);
        if (time < seconds(span, 1) || time > seconds(span, 4)) {
            ++outside;
            ADD_FAILURE() << "x " << x << ": " << at.toStdString();
        }
    }
    EXPECT_EQ(outside, 0);

    // At a quarter of an hour each avail is drawn on its own again.
    request.periodText = "900";
    request.spotBudgetText = "60";
    CPreviewDlg quarter(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    quarter.resize(960, 720);
    quarter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&quarter));
    EXPECT_FALSE(quarter.Picture()->DrawsSpans());
}

// An ordered ad shows its plays against its order, day by day, with a day short of it marked;
// the run's totals give the ordered plays and the shortfall. a.ts is ordered 30 plays a day, and
// a day has only 24 avails.
TEST_F(CPreviewDlgTest, PlaysStandAgainstTheirOrdersAndAShortfallIsMarked)
{
    GenerationRequest request = TwoDays();
    request.rules = AdListRules(CampaignRulesFile("a.ts\tdaily=30\n").Rules());
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    const QTableView& totals = *dialog.Totals();
    EXPECT_FALSE(totals.isColumnHidden(TotalsOrdered));
    EXPECT_EQ(Row(totals, 0).mid(0, 4), (QStringList{"a.ts", "48", "60", "12"}));
    EXPECT_EQ(Row(totals, 1).mid(0, 4), (QStringList{"b.ts", Row(totals, 1)[1], "", ""}));
    const QTableView& plays = *dialog.Plays();
    const QModelIndex day = plays.model()->index(0, PlaysFirstDay);
    EXPECT_EQ(day.data().toString(), QStringLiteral("24/30"));
    EXPECT_TRUE(day.data(Qt::BackgroundRole).value<QColor>().isValid());
    EXPECT_EQ(day.data(Qt::ToolTipRole).toString(),
              QStringLiteral("a.ts on Tue 2017-12-05: 24 plays, 720 s; 30 ordered, 6 short"));
    EXPECT_FALSE(plays.model()->index(1, PlaysFirstDay).data(Qt::BackgroundRole).value<QColor>().isValid());
}

// Every table sorts by a click on a header: names as a German reader orders them (not by their
// bytes, which put "Bäckerei" after "Brauerei" and names in lower case last), numbers as numbers
// (9 before 10), and the row of all ads last either way.
TEST_F(CPreviewDlgTest, AClickOnAHeaderSortsNamesAsPeopleReadThemAndNumbersAsNumbers)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    GenerationRequest request = TwoDays();
    request.ads = {{"Brauerei.ts", 10}, {"Bäckerei.ts", 10}, {"apfel.ts", 10},
                   {"ad10.ts", 10},     {"ad2.ts", 10},      {"Zoo.ts", 10}};
    // Plays a day: 9, 10 and 11 for three of them, the rest by the rotation.
    request.rules =
        AdListRules(CampaignRulesFile("ad2.ts\tmax=9\nad10.ts\tmax=10\nZoo.ts\tmax=11\n").Rules());
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(request, messages), prompts, FileSystem::Local(), saveFolder);
    QLocale::setDefault(before);
    dialog.resize(960, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    QTableView& totals = *dialog.Totals();
    const QStringList byName{"ad2.ts",      "ad10.ts", "apfel.ts", "Bäckerei.ts",
                             "Brauerei.ts", "Zoo.ts",  "all ads"};
    EXPECT_EQ(Column(totals, TotalsAd), byName);
    ClickHeader(totals, TotalsAd);
    QStringList reversed(byName.rbegin() + 1, byName.rend());
    reversed << "all ads";
    EXPECT_EQ(Column(totals, TotalsAd), reversed);

    ClickHeader(totals, TotalsPlays);
    const QStringList ascending = Column(totals, TotalsPlays);
    EXPECT_EQ(ascending.mid(0, 3), (QStringList{"18", "20", "22"}));
    EXPECT_EQ(Column(totals, TotalsAd).mid(0, 3), (QStringList{"ad2.ts", "ad10.ts", "Zoo.ts"}));
    EXPECT_EQ(Column(totals, TotalsAd).last(), QStringLiteral("all ads"));
    ClickHeader(totals, TotalsPlays);
    EXPECT_EQ(Column(totals, TotalsAd).mid(3, 4), (QStringList{"Zoo.ts", "ad10.ts", "ad2.ts", "all ads"}));

    // The plays of a day and the inventory's hours sort the same way.
    dialog.Tabs()->setCurrentWidget(dialog.Plays());
    QTableView& plays = *dialog.Plays();
    ClickHeader(plays, PlaysFirstDay);
    EXPECT_EQ(Column(plays, PlaysFirstDay).mid(0, 3), (QStringList{"9", "10", "11"}));
    EXPECT_EQ(Column(plays, PlaysAd).last(), QStringLiteral("all ads"));
    dialog.Tabs()->setCurrentWidget(dialog.Inventory());
    QTableView& inventory = *dialog.Inventory();
    ClickHeader(inventory, InventoryDate);
    EXPECT_EQ(Column(inventory, InventoryDate), (QStringList{"Mi. 2017-12-06", "Di. 2017-12-05", "run"}));
}

TEST_F(CPreviewDlgTest, SavesTheTablesAndThePictureWhereTheUserChoosesNeverInTheScheduleFolder)
{
    m_dir.MakeFolder("out");
    m_dir.MakeFolder("schedule");
    saveFolder.scheduleFolder = QString::fromStdString(m_dir / "schedule");
    test::RecordingMessages messages;
    CPreviewDlg dialog(PreviewRun(TwoDays(), messages), prompts, FileSystem::Local(), saveFolder);
    prompts.saveAnswers = {QString::fromStdString(m_dir / "out/airtime.csv"),
                           QString::fromStdString(m_dir / "out/day.png")};
    dialog.SaveCsv();
    dialog.SavePng();
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    EXPECT_TRUE(prompts.saveRequests[0].confirmOverwrite);
    // Before any save: the user's documents, where a spreadsheet looks; then where the last went.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(prompts.saveRequests[0].initialPath,
              QDir::toNativeSeparators(QDir(first).filePath(QStringLiteral("airtime-0295-20171205.csv"))));
    EXPECT_EQ(prompts.saveRequests[1].initialPath,
              QString::fromStdString(m_dir / "out/airtime-0295-20171205.png"));
    EXPECT_EQ(saveFolder.lastSaved, QString::fromStdString(m_dir / "out"));
    EXPECT_TRUE(test::ReadFile(m_dir / "out/airtime.csv")
                    .starts_with("date,zone,ad,plays,seconds,share %,avails,budget,fill %\r\n"));
    EXPECT_TRUE(test::ReadFile(m_dir / "out/day.png").starts_with("\x89PNG"));
    EXPECT_TRUE(prompts.messages.empty());

    // The picture says what it shows, above it and as the file's title, so that it can be sent on
    // as it is.
    const QImage saved(QString::fromStdString(m_dir / "out/day.png"));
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

    // In the inventory's tab, the inventory is saved: the table quorlin-cli prints.
    dialog.Tabs()->setCurrentWidget(dialog.Inventory());
    prompts.saveAnswers = {QString::fromStdString(m_dir / "out/inventory.csv")};
    dialog.SaveCsv();
    EXPECT_EQ(prompts.saveRequests.back().initialPath,
              QString::fromStdString(m_dir / "out/inventory-0295-20171205.csv"));
    EXPECT_TRUE(test::ReadFile(m_dir / "out/inventory.csv")
                    .starts_with("date,hour,avails,offered,filled,unfilled\r\n2017-12-05,6,1,60,50,10\r\n"));

    // The schedule folder, which the ad insertion system reads, takes nothing: the user is told.
    prompts.saveAnswers = {QString::fromStdString(m_dir / "schedule/airtime.csv")};
    dialog.SaveCsv();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(
        prompts.messages[0].text.startsWith(QStringLiteral("Nothing is saved into the schedule folder")))
        << prompts.messages[0].text.toStdString();
    EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());

    // A folder that does not exist cannot take the file: the user is told.
    prompts.saveAnswers = {QString::fromStdString(m_dir / "missing/airtime.csv")};
    dialog.SaveCsv();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_TRUE(prompts.messages[1].text.startsWith(QStringLiteral("Can't write file")));
    EXPECT_EQ(prompts.messages[1].icon, MessageIcon::Error);
    EXPECT_EQ(saveFolder.lastSaved, QString::fromStdString(m_dir / "out"));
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
    int days = -1;
    int rows = -1;
    QString savedFrom;
    test::WhenModalOpens([&](QWidget* modal) {
        auto* preview = qobject_cast<CPreviewDlg*>(modal);
        ASSERT_NE(preview, nullptr);
        avails = preview->Picture()->AvailCount();
        days = preview->DayChooser()->count();
        rows = preview->Totals()->model()->rowCount() + preview->Plays()->model()->rowCount();
        preview->SaveCsv();  // cancelled: where does it start?
        savedFrom = prompts.saveRequests.empty() ? QString() : prompts.saveRequests.back().initialPath;
        preview->reject();
    });
    QTest::mouseClick(FindControlAs<QPushButton>(&window, kPreviewButton), Qt::LeftButton);
    EXPECT_EQ(avails, 24);
    EXPECT_EQ(days, 2);
    EXPECT_EQ(rows, 8);
    EXPECT_FALSE(savedFrom.isEmpty());
    EXPECT_FALSE(savedFrom.startsWith(QString::fromStdString(m_dir / "schedule"))) << savedFrom.toStdString();
    EXPECT_TRUE(test::ListNames(m_dir / "schedule").empty());
    EXPECT_TRUE(prompts.messages.empty());

    // A week of shortfalls, one a day, and c.ts, which finds no room beside a.ts's 30 s in any
    // avail, would make a box taller than the screen: five notices are told, all eight behind the
    // details.
    m_dir.Write("media/media.rules", "a.ts\tdaily=30\n");
    FindControlAs<DatePicker>(&window, kLastDate)->setDate(QDate(2017, 12, 11));
    prompts.onMessage = [&] { test::WhenModalOpens([](QWidget* modal) { modal->close(); }); };
    QTest::mouseClick(FindControlAs<QPushButton>(&window, kPreviewButton), Qt::LeftButton);
    prompts.onMessage = nullptr;
    ASSERT_EQ(prompts.messages.size(), 1u);
    const QString told = prompts.messages[0].text;
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("The run has 8 notices:\n\n'a.ts' on 2017-12-05: 24 of the 30 plays")))
        << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("\n\nand 3 more (see the details)."))) << told.toStdString();
    EXPECT_EQ(told.count(QStringLiteral("'a.ts' on ")), 5);
    EXPECT_EQ(prompts.messages[0].details.count(QStringLiteral("'a.ts' on ")), 7);
    EXPECT_TRUE(
        prompts.messages[0].details.contains(QStringLiteral("'a.ts' on 2017-12-11: 24 of the 30 plays")));
    EXPECT_TRUE(prompts.messages[0].details.contains(QStringLiteral("'c.ts'")));
    prompts.messages.clear();
    m_dir.Write("media/media.rules", "");

    // A refused value is said as Generate says it, with the focus on its field.
    FindControlAs<QLineEdit>(&window, kPeriodEdit)->setText(QStringLiteral("9"));
    QTest::mouseClick(FindControlAs<QPushButton>(&window, kPreviewButton), Qt::LeftButton);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Period must be > 10 seconds !!!"));
    EXPECT_EQ(window.focusWidget(), FindControl(&window, kPeriodEdit));
}

}  // namespace
}  // namespace quorlin
