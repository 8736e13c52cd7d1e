#include "ui/CPreviewDlg.h"

#include "app/QtConversion.h"
#include "airtime/AirtimeReport.h"
#include "airtime/RunPreview.h"
#include "common/FileSystem.h"
#include "schedule/ScheduleValueText.h"
#include "ui/DayTimelineView.h"
#include "ui/ToolTipText.h"
#include "ui/WindowPlacement.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorlin {
namespace {

constexpr const char* kCaption = "Preview";

}  // namespace

CPreviewDlg::CPreviewDlg(const RunPreviewResult& preview, const std::vector<std::string>& adOrder,
                         UserPrompts& prompts, FileSystem& fileSystem, QString saveFolder, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_fileSystem(fileSystem), m_saveFolder(std::move(saveFolder))
{
    setWindowTitle(QStringLiteral("Preview"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);

    const std::vector<DayAirtime>& days = preview.airtime.Days();
    QString heading;
    if (preview.firstDay && !days.empty()) {
        const ScheduleNode& root = preview.firstDay->root;
        const QString zone = ToQString(root.Value("zoneName"));
        const QString firstDate = ToQString(DateText(days.front().date));
        const QString from = ToQString(root.Value("begDateTime"));
        const QString to = ToQString(root.Value("endDateTime"));
        m_baseName = QStringLiteral("airtime-%1-%2").arg(zone, ToQString(root.Value("broadcastDate")));
        heading = QStringLiteral(
                      "First day, %1: %2 avails from %3 to %4, spot budget %5 s. Run: %6 days, %7 to %8.")
                      .arg(firstDate)
                      .arg(days.front().avails)
                      .arg(from, to)
                      .arg(preview.spotBudget)
                      .arg(preview.days)
                      .arg(firstDate, ToQString(DateText(days.back().date)));
        m_caption = QStringLiteral("Zone ID %1, broadcast day %2, spot budget %3 s")
                        .arg(zone, firstDate)
                        .arg(preview.spotBudget);
    } else {
        m_baseName = QStringLiteral("airtime");
        heading = QStringLiteral("The run has no day: the last date comes before the first.");
        m_caption = heading;
    }
    auto* summary = new QLabel(heading, this);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    // By reference: a day at a short period is a large document.
    static const ScheduleDocument noDay;
    m_picture =
        new DayTimelineView(preview.firstDay ? *preview.firstDay : noDay, preview.spotBudget, adOrder, this);
    m_picture->setAccessibleName(QStringLiteral("First day"));
    layout->addWidget(m_picture, 3);

    const AirtimeReport report(preview.airtime);
    m_csv = report.Csv();
    m_tabs = new QTabWidget(this);
    // What a salesperson asks for first: the whole run per ad, not the last of a year's day rows.
    m_totals = MakeTable(report, report.FirstTotalRow(), report.Rows().size(), QStringLiteral("Run totals"));
    m_totals->hideColumn(AirtimeReport::Date);  // "total" in every row; the tab says it
    m_days = MakeTable(report, 0, report.FirstTotalRow(), QStringLiteral("Days"));
    m_tabs->addTab(m_totals, QStringLiteral("&Run totals"));
    m_tabs->addTab(m_days, QStringLiteral("&Days"));
    layout->addWidget(m_tabs, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* saveCsv = buttons->addButton(QStringLiteral("Save &CSV..."), QDialogButtonBox::ActionRole);
    QPushButton* savePng = buttons->addButton(QStringLiteral("Save &PNG..."), QDialogButtonBox::ActionRole);
    saveCsv->setAutoDefault(false);
    savePng->setAutoDefault(false);
    connect(saveCsv, &QPushButton::clicked, this, &CPreviewDlg::SaveCsv);
    connect(savePng, &QPushButton::clicked, this, &CPreviewDlg::SavePng);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ResizeWithinScreen(*this, QSize(960, 720));
}

QTableWidget* CPreviewDlg::MakeTable(const AirtimeReport& report, std::size_t firstRow, std::size_t endRow,
                                     const QString& name)
{
    const auto& header = AirtimeReport::Header();
    auto* table =
        new QTableWidget(static_cast<int>(endRow - firstRow), static_cast<int>(header.size()), this);
    table->setAccessibleName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (std::size_t c = 0; c < header.size(); ++c)
        table->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(ToQString(header[c])));
    QHash<QString, QString> toolTips;  // a year has a row per ad and day: each name is broken once
    for (std::size_t r = firstRow; r < endRow; ++r) {
        const auto& row = report.Rows()[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            auto* item = new QTableWidgetItem(ToQString(row[c]));
            if (c >= AirtimeReport::Plays)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (report.IsSummary(r)) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            if (c == AirtimeReport::Ad && !report.IsSummary(r)) {
                item->setData(Qt::DecorationRole, m_picture->ColourOf(row[c]));
                auto tip = toolTips.find(item->text());
                if (tip == toolTips.end())
                    tip = toolTips.insert(item->text(), ToolTipText(item->text(), this));
                item->setToolTip(*tip);
            }
            table->setItem(static_cast<int>(r - firstRow), static_cast<int>(c), item);
        }
    }
    if (!report.HasOrders())
        table->hideColumn(AirtimeReport::Ordered);  // no ad has an order: nothing stands there
    // Every row is measured, not only the first thousand: the widest numbers may come last.
    table->verticalHeader()->setResizeContentsPrecision(-1);
    table->horizontalHeader()->setResizeContentsPrecision(-1);
    table->resizeColumnsToContents();
    // A very long file name would push the figures out of sight: the name column takes the room
    // the figures leave, and cuts names in the middle, whose ends tell files apart; the tool tip
    // shows the whole name.
    table->horizontalHeader()->setSectionResizeMode(AirtimeReport::Ad, QHeaderView::Stretch);
    table->setTextElideMode(Qt::ElideMiddle);
    table->setWordWrap(false);  // a name broken at a hyphen would lose its end below the row
    return table;
}

QImage CPreviewDlg::PictureImage() const
{
    const QPixmap picture = m_picture->grab();
    const qreal ratio = picture.devicePixelRatio();
    const QSize size = picture.deviceIndependentSize().toSize();
    const QFontMetrics metrics(m_picture->font());
    const int band = metrics.height() * 2;
    QImage image(QSize(size.width(), size.height() + band) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(m_picture->palette().color(QPalette::Base));
    QPainter painter(&image);
    painter.setFont(m_picture->font());
    painter.setPen(m_picture->palette().color(QPalette::Text));
    const int margin = metrics.averageCharWidth();
    const QRect line(margin, 0, size.width() - 2 * margin, band);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_caption, Qt::ElideRight, line.width()));
    painter.drawPixmap(0, band, picture);
    painter.end();
    // Also as the file's own title, for a viewer that shows it and for a program that reads it.
    image.setText(QStringLiteral("Title"), m_caption);
    return image;
}

void CPreviewDlg::ShowError(const QString& text)
{
    m_prompts.ShowMessage(this, QString::fromLatin1(kCaption), text, MessageIcon::Error);
}

QString CPreviewDlg::ChooseSavePath(const QString& filter, const QString& suffix)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save %1").arg(suffix.toUpper());
    request.initialPath =
        QDir::toNativeSeparators(QDir(m_saveFolder).filePath(m_baseName + QLatin1Char('.') + suffix));
    request.filters = {filter};
    request.defaultSuffix = suffix;
    request.mustExist = false;
    request.confirmOverwrite = true;
    return m_prompts.ChooseFileToSave(this, request);
}

void CPreviewDlg::SaveCsv()
{
    const QString path = ChooseSavePath(QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // Written whole or not at all, like every file of the program.
    const std::unique_ptr<OutputFile> file = m_fileSystem.CreateOutput(path.toStdString());
    if (!file || !file->Write(m_csv) || !file->Commit())
        ShowError(QStringLiteral("Can't write file '%1'").arg(path));
}

void CPreviewDlg::SavePng()
{
    const QString path = ChooseSavePath(QStringLiteral("PNG images (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    if (!PictureImage().save(path, "PNG"))
        ShowError(QStringLiteral("Can't write file '%1'").arg(path));
}

}  // namespace quorlin
