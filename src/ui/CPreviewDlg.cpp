/*
 * Shows the outcome of a previewed run as a picture of one day above three sortable tables, and
 * saves either as PNG or CSV. The constructor takes over the result, builds one colour table from
 * the ads' names for the picture and the tables, lays out the controls and ends by showing the
 * first day. From then on ShowDay brings the picture, the chooser, the arrows, the text line and
 * the caption into step. Both save methods get their path from ChooseSavePath, which refuses the
 * schedule folder, and after a success note the folder in the shared PreviewSaveFolder, where
 * StartFolder looks next time.
 */
#include "ui/CPreviewDlg.h"

#include "airtime/AirtimeReport.h"
#include "airtime/InventoryReport.h"
#include "airtime/RunPreview.h"
#include "airtime/TableText.h"
#include "app/QtConversion.h"
#include "common/PathKey.h"
#include "ui/AdColours.h"
#include "ui/DayTimelineView.h"
#include "ui/FrozenColumnTable.h"
#include "ui/PreviewSortProxy.h"
#include "ui/PreviewTableModel.h"
#include "ui/PreviewTables.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace quorlin {
namespace {

constexpr const char* kCaption = "Preview";

QString LocalText(Instant instant)
{
    const LocalDateTime local = ToLocalDateTime(instant);
    return ToQString(DateText(local.date) + ' ' + TimeText(local.time));
}

// For file names, where hyphens already part the fields: 2024-03-09 becomes 20240309.
QString Compact(const CalendarDate& date)
{
    return ToQString(DateText(date)).remove(QLatin1Char('-'));
}

// Every column as wide as its widest text, a column of names no wider than `widestName`:
// measured here rather than by the view, which asks every cell's delegate and takes long over a
// year's grid.
void FitColumns(QTableView& view, const PreviewTableModel& model, int widestName)
{
    // Summary rows are measured in bold, which runs wider than the plain font; measured plain,
    // their text could be cut.
    QFont bold = view.font();
    bold.setBold(true);
    const QFontMetrics plain(view.font());
    const QFontMetrics strong(bold);
    // Room on both sides of the text: a style margin of 2 gives 2 * (2 + 1) + 8 = 14 pixels.
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 8;
    const int swatch = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view) + 6;
    const int indicator = view.style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &view);
    const QHeaderView& header = *view.horizontalHeader();
    for (int column = 0; column < model.columnCount(); ++column) {
        int widest = 0;
        // The header's text, and room for the sort indicator.
        for (const QString& line :
             model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().split(u'\n'))
            widest = std::max(widest, header.fontMetrics().horizontalAdvance(line) + margin + indicator);
        // Reads the source model rather than the proxy, since the widest text does not depend on
        // the sort order.
        for (int row = 0; row < model.rowCount(); ++row) {
            const PreviewTableModel::Cell& cell = model.At(row, column);
            const int text = (model.IsSummary(row) ? strong : plain).horizontalAdvance(cell.text);
            widest = std::max(widest, text + margin + (cell.swatch.isValid() ? swatch : 0));
        }
        // The first row tells whether a column holds names or numbers, so an empty table is left
        // with its header widths. With a limit of 200, a name column measured at 340 gets 200,
        // while a number column keeps 340.
        const bool names = model.rowCount() > 0 && !model.At(0, column).number;
        view.setColumnWidth(column, names ? std::min(widest, widestName) : widest);
    }
}

}  // namespace

// The prompts, the file system and the save folder are held by reference and must outlive the
// dialog. The preview comes by value, so its parts can be moved into the members instead of
// copied.
CPreviewDlg::CPreviewDlg(RunPreviewResult preview, UserPrompts& prompts, FileSystem& fileSystem,
                         PreviewSaveFolder& saveFolder, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_fileSystem(fileSystem), m_saveFolder(saveFolder),
      m_airtime(std::make_unique<Airtime>(std::move(preview.airtime))),
      m_hours(std::make_unique<quorlin::Inventory>(std::move(preview.inventory))),
      m_pictures(std::move(preview.pictures)), m_spotBudget(preview.spotBudget)
{
    setWindowTitle(QStringLiteral("Preview"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    std::vector<std::string> names;
    for (const auto& [name, count] : m_airtime->AdTotals())
        names.push_back(name);
    m_colours = std::make_unique<AdColours>(names);

    const std::vector<DayAirtime>& days = m_airtime->Days();
    // Later code relies on this one test before it calls front() and back() on the days or uses
    // m_pictures, which may be null.
    const bool anyDay = m_pictures && m_pictures->DayCount() > 0 && !days.empty();
    QString heading;
    if (anyDay) {
        // Stays empty when there is no day; the save methods then fall back to a plain file name.
        m_zone = ToQString(days.front().zone);
        const AirtimeCount total = m_airtime->Total();
        // Without a budget the heading says 0 s offered and leaves the percentage out.
        const std::optional<std::int64_t> budget = m_airtime->BudgetSeconds();
        heading =
            QStringLiteral("Zone ID %1, spot budget %2 s. Run: %3 days, %4 to %5; %6 avails, %7 s offered")
                .arg(m_zone)
                .arg(m_spotBudget)
                .arg(days.size())
                .arg(ToQString(DateText(days.front().date)), ToQString(DateText(days.back().date)))
                .arg(m_airtime->Avails())
                .arg(budget.value_or(0));
        // A budget of zero would leave nothing to divide by. With 900 s played of 1200 s offered,
        // three quarters are filled.
        if (budget && *budget > 0)
            heading += QStringLiteral(", %1 % filled").arg(ToQString(PercentText(total.seconds, *budget)));
        heading += QLatin1Char('.');
    } else {
        heading = QStringLiteral("The run has no day: the last date comes before the first.");
        // ShowDay never gets past its range check in this case, so the heading serves as the
        // caption of a saved picture.
        m_caption = heading;
    }
    auto* summary = new QLabel(heading, this);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    // The day chooser: the run's dates, a day before and after.
    auto* dayRow = new QHBoxLayout;
    auto* dayLabel = new QLabel(QStringLiteral("&Day:"), this);
    m_previousDay = new QToolButton(this);
    m_previousDay->setArrowType(Qt::LeftArrow);
    m_previousDay->setToolTip(QStringLiteral("The day before (Alt+Left)"));
    m_previousDay->setAccessibleName(QStringLiteral("The day before"));
    m_dayChooser = new QComboBox(this);
    m_dayChooser->setAccessibleName(QStringLiteral("Day shown"));
    m_dayChooser->setMaxVisibleItems(16);
    dayLabel->setBuddy(m_dayChooser);
    m_nextDay = new QToolButton(this);
    m_nextDay->setArrowType(Qt::RightArrow);
    m_nextDay->setToolTip(QStringLiteral("The day after (Alt+Right)"));
    m_nextDay->setAccessibleName(QStringLiteral("The day after"));
    m_dayLine = new QLabel(this);
    m_dayLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_dayLine->setWordWrap(true);  // a narrow screen takes it on two lines
    if (anyDay) {
        QStringList dates;
        for (std::int64_t day = 0; day < m_pictures->DayCount(); ++day)
            dates << DayLabel(m_pictures->DateOf(day));
        // Added in day order from 0, so a row's number is the day's index and can go to ShowDay
        // unchanged.
        m_dayChooser->addItems(dates);
    }
    dayRow->addWidget(dayLabel);
    dayRow->addWidget(m_previousDay);
    dayRow->addWidget(m_dayChooser);
    dayRow->addWidget(m_nextDay);
    dayRow->addSpacing(8);
    dayRow->addWidget(m_dayLine, 1);
    layout->addLayout(dayRow);
    // The Alt shortcuts stay enabled without a day; ShowDay ignores them then.
    for (QWidget* control : std::initializer_list<QWidget*>{m_previousDay, m_dayChooser, m_nextDay})
        control->setEnabled(anyDay);
    // activated comes from the user's choice alone, so the setCurrentIndex call in ShowDay does
    // not lead back here.
    connect(m_dayChooser, &QComboBox::activated, this, [this](int index) { ShowDay(index); });
    // No limit is tested here: on the first day this passes -1, which ShowDay turns away.
    connect(m_previousDay, &QToolButton::clicked, this, [this] { ShowDay(m_shownDay - 1); });
    connect(m_nextDay, &QToolButton::clicked, this, [this] { ShowDay(m_shownDay + 1); });
    auto* before = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    auto* after = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(before, &QShortcut::activated, this, [this] { ShowDay(m_shownDay - 1); });
    connect(after, &QShortcut::activated, this, [this] { ShowDay(m_shownDay + 1); });

    m_picture = new DayTimelineView(*m_colours, this);
    m_picture->setAccessibleName(QStringLiteral("Day shown"));
    // Spare height is shared three parts to the picture and two to the tables.
    layout->addWidget(m_picture, 3);

    m_tabs = new QTabWidget(this);
    // What a salesperson asks for first: the whole run per ad, then the ads by days, then what is
    // left to sell.
    m_totals = MakeView(RunTotalsTable(*m_airtime, *m_colours, this), QStringLiteral("Run totals"), TotalsAd);
    if (!m_airtime->HasOrders()) {
        // Hiding leaves the columns in the model, so the column numbers stay valid.
        m_totals->hideColumn(TotalsOrdered);  // no ad has an order: nothing stands there
        m_totals->hideColumn(TotalsShort);
    }
    // The -1 names no stretch column and makes MakeView build a grid with a frozen name column.
    m_plays = MakeView(PlaysTable(*m_airtime, *m_colours, this), QStringLiteral("Plays by day"), -1);
    m_inventory = MakeView(InventoryTable(*m_hours, this), QStringLiteral("Inventory"), -1);
    m_tabs->addTab(m_totals, QStringLiteral("&Run totals"));
    m_tabs->addTab(m_plays, QStringLiteral("P&lays by day"));
    m_tabs->addTab(m_inventory, QStringLiteral("&Inventory"));
    layout->addWidget(m_tabs, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* saveCsv = buttons->addButton(QStringLiteral("Save &CSV..."), QDialogButtonBox::ActionRole);
    QPushButton* savePng = buttons->addButton(QStringLiteral("Save &PNG..."), QDialogButtonBox::ActionRole);
    // Otherwise Enter could press a save button in a dialog that is mostly read.
    saveCsv->setAutoDefault(false);
    savePng->setAutoDefault(false);
    connect(saveCsv, &QPushButton::clicked, this, &CPreviewDlg::SaveCsv);
    connect(savePng, &QPushButton::clicked, this, &CPreviewDlg::SavePng);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ResizeWithinScreen(*this, QSize(960, 720));
    // Comes last because ShowDay writes to the chooser, the arrows, the day line and the picture,
    // which must all exist.
    if (anyDay)
        ShowDay(0);
    else
        m_picture->SetDay(DayPicture{});
}

// Defaulted here, where the types held by the unique_ptr members are complete and can be deleted.
CPreviewDlg::~CPreviewDlg() = default;

// A stretchColumn of 0 or more names the column that takes the spare width; a negative one asks
// for the grid. The proxy sorts between model and view, so the model keeps its own row order and a
// row number in the view is not one in the model.
QTableView* CPreviewDlg::MakeView(PreviewTableModel* model, const QString& name, int stretchColumn)
{
    auto* proxy = new PreviewSortProxy(this);
    proxy->setSourceModel(model);
    // A grid of days or hours keeps its names in sight while its figures scroll sideways.
    FrozenColumnTable* grid = stretchColumn < 0 ? new FrozenColumnTable(this) : nullptr;
    QTableView* view = grid ? grid : new QTableView(this);
    view->setModel(proxy);
    view->setAccessibleName(name);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    // Fixed heights spare the view from measuring rows, which counts in long tables.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    // The frozen part has a vertical header of its own; with another row height its names would
    // drift away from their figures.
    if (grid)
        grid->Frozen()->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->setSortingEnabled(true);
    // Enabling sorting sorts at once by whatever the indicator says, so the first column,
    // ascending, is set afterwards.
    view->sortByColumn(0, Qt::AscendingOrder);
    view->horizontalHeader()->setSortIndicatorShown(true);
    // In a grid the figures come after the names: a very long name is cut rather than pushing
    // them out of sight.
    FitColumns(*view, *model,
               stretchColumn >= 0 ? std::numeric_limits<int>::max()
                                  : 28 * view->fontMetrics().averageCharWidth());
    // A very long file name would push the figures out of sight: the name column takes the room
    // the figures leave, and cuts names in the middle, whose ends tell files apart; the tool tip
    // shows the whole name.
    if (stretchColumn >= 0)
        view->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    view->setTextElideMode(Qt::ElideMiddle);
    view->setWordWrap(false);  // a name broken at a hyphen would lose its end below the row
    return view;
}

// The chooser, the arrows and the shortcuts all come here. An index outside the run changes
// nothing, which lets the callers add or subtract one blindly.
void CPreviewDlg::ShowDay(std::int64_t index)
{
    if (!m_pictures || index < 0 || index >= m_pictures->DayCount())
        return;
    m_shownDay = index;
    m_picture->SetDay(m_pictures->Picture(index));
    // Read back from the view, so SetDay has to come first or the figures below would belong to
    // the previous day.
    const DayPicture& day = m_picture->Day();
    m_dayChooser->setCurrentIndex(static_cast<int>(index));
    m_previousDay->setEnabled(index > 0);
    // With 3 days, index 2 gives 3 < 3, which is false, and the right arrow is disabled.
    m_nextDay->setEnabled(index + 1 < m_pictures->DayCount());
    std::int64_t filled = 0;
    for (const DayPicture::Avail& avail : day.avails)
        filled += avail.seconds;
    const auto avails = static_cast<std::int64_t>(day.avails.size());
    QString line =
        QStringLiteral("%1 avails from %2 to %3").arg(avails).arg(LocalText(day.start), LocalText(day.end));
    // A day without avails or budget has nothing to divide by and shows no share. Four avails of
    // 120 s offer 480 s, so 360 s filled are three quarters.
    if (avails > 0 && day.spotBudget > 0)
        line += QStringLiteral(", %1 % of the budget filled")
                    .arg(ToQString(PercentText(filled, avails * day.spotBudget)));
    m_dayLine->setText(line);
    m_caption = QStringLiteral("Zone ID %1, broadcast day %2, spot budget %3 s")
                    .arg(m_zone, ToQString(DateText(day.date)))
                    .arg(m_spotBudget);
}

// Takes the picture at its present size on screen and puts a band with the caption above it, so
// the file tells which day it shows.
QImage CPreviewDlg::PictureImage() const
{
    const QPixmap picture = m_picture->grab();
    const qreal ratio = picture.devicePixelRatio();
    const QSize size = picture.deviceIndependentSize().toSize();
    const QFontMetrics metrics(m_picture->font());
    const int band = metrics.height() * 2;
    // Size and band are in logical units, the image in device pixels: 600 by 200 with a band of 40
    // at ratio 2 makes 1200 by 480.
    QImage image(QSize(size.width(), size.height() + band) * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that all the drawing below can use logical units.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, and the band is not covered by the picture.
    image.fill(m_picture->palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.setFont(m_picture->font());
    painter.setPen(m_picture->palette().color(QPalette::Text));
    const int margin = metrics.averageCharWidth();
    const QRect line(margin, 0, size.width() - 2 * margin, band);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_caption, Qt::ElideRight, line.width()));
    painter.drawPixmap(0, band, picture);
    // The painter has to let go of the image before its text is set and it is returned.
    painter.end();
    // Also as the file's own title, for a viewer that shows it and for a program that reads it.
    image.setText(QStringLiteral("Title"), m_caption);
    return image;
}

void CPreviewDlg::ShowError(const QString& text)
{
    m_prompts.ShowMessage(this, QString::fromLatin1(kCaption), text, MessageIcon::Error);
}

bool CPreviewDlg::IsScheduleFolder(const QString& folder) const
{
    // With no schedule folder known, no folder is refused.
    if (m_saveFolder.scheduleFolder.isEmpty())
        return false;
    // Through links too: the folder the ad insertion system reads, under whatever name.
    const auto key = [](const QString& path) {
        const QFileInfo info(path);
        // Empty for a path that does not exist; the absolute path then stands in, so the
        // comparison still has something to work on.
        const QString canonical = info.canonicalFilePath();
        return PathKey(QDir::toNativeSeparators(canonical.isEmpty() ? info.absoluteFilePath() : canonical)
                           .toStdString());
    };
    // Only the folder itself matches; one below it has a different key.
    return key(folder) == key(m_saveFolder.scheduleFolder);
}

// Tries the folder last saved to, then the documents folder, then home.
QString CPreviewDlg::StartFolder() const
{
    QString last = m_saveFolder.lastSaved;
    // Tested anew each time, since the folder may have been deleted since the last save.
    if (!last.isEmpty() && QFileInfo(last).isDir() && !IsScheduleFolder(last))
        return last;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir() && !IsScheduleFolder(documents))
        return documents;
    // Home is not compared with the schedule folder here; ChooseSavePath tests whatever folder is
    // chosen in the end.
    return QDir::homePath();
}

// Returns an empty path both when the user cancels and when the folder is refused. The refusal has
// been explained by then, so callers just stop.
QString CPreviewDlg::ChooseSavePath(const QString& baseName, const QString& filter, const QString& suffix)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save %1").arg(suffix.toUpper());
    request.initialPath =
        QDir::toNativeSeparators(QDir(StartFolder()).filePath(baseName + QLatin1Char('.') + suffix));
    request.filters = {filter};
    request.defaultSuffix = suffix;
    request.mustExist = false;
    request.confirmOverwrite = true;
    QString path = m_prompts.ChooseFileToSave(this, request);
    if (path.isEmpty())
        return {};
    // The answer is tested, not the proposal, because the user can move to another folder in the
    // file dialog.
    const QString folder = QFileInfo(path).absolutePath();
    if (IsScheduleFolder(folder)) {
        ShowError(
            QStringLiteral("Nothing is saved into the schedule folder '%1': the ad insertion system reads "
                           "it, and only schedules and their MD5 files belong there. Choose another folder.")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(m_saveFolder.scheduleFolder))));
        return {};
    }
    return path;
}

// The text is built from the run's data, not from the table, so neither sorting nor the day shown
// alters it.
void CPreviewDlg::SaveCsv()
{
    // The inventory tab saves the inventory; the other two tabs both save the airtime report.
    const bool byHour = m_tabs->currentWidget() == m_inventory;
    const QString firstDate = m_airtime->Days().empty() ? QString() : Compact(m_airtime->Days().front().date);
    // For zone 5 this gives a name such as inventory-5-20240309; without a zone it is just
    // airtime.
    const QString baseName = m_zone.isEmpty()
        ? QStringLiteral("airtime")
        : QStringLiteral("%1-%2-%3")
              .arg(byHour ? QStringLiteral("inventory") : QStringLiteral("airtime"), m_zone, firstDate);
    const QString path = ChooseSavePath(baseName, QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    const std::string csv = byHour ? InventoryReport(*m_hours).Csv() : AirtimeReport(*m_airtime).Csv();
    // Written whole or not at all, like every file of the program.
    const std::unique_ptr<OutputFile> file = m_fileSystem.CreateOutput(path.toStdString());
    // Tested left to right: a file that could not be created is not written to, and one that
    // failed in writing is not committed.
    if (!file || !file->Write(csv) || !file->Commit()) {
        ShowError(QStringLiteral("Can't write file '%1'").arg(path));
        return;
    }
    // Noted only after a success, so a folder that failed is not proposed next time.
    m_saveFolder.lastSaved = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

void CPreviewDlg::SavePng()
{
    // Named after the day shown, whereas the CSV carries the run's first date.
    const QString baseName = m_zone.isEmpty()
        ? QStringLiteral("airtime")
        : QStringLiteral("airtime-%1-%2").arg(m_zone, Compact(m_picture->Day().date));
    const QString path =
        ChooseSavePath(baseName, QStringLiteral("PNG images (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    // The format is given outright, so another extension typed by the user still yields a PNG.
    if (!PictureImage().save(path, "PNG")) {
        ShowError(QStringLiteral("Can't write file '%1'").arg(path));
        return;
    }
    m_saveFolder.lastSaved = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

}  // namespace quorlin
