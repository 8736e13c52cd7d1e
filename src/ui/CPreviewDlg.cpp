#include "ui/CPreviewDlg.h"

#include "app/QtConversion.h"
#include "airtime/AirtimeReport.h"
#include "airtime/RunPreview.h"
#include "common/FileSystem.h"
#include "schedule/ScheduleValueText.h"
#include "ui/DayTimelineView.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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
        m_baseName = QStringLiteral("airtime-%1-%2")
                         .arg(ToQString(root.Value("zoneName")), ToQString(root.Value("broadcastDate")));
        heading = QStringLiteral(
                      "First day, %1: %2 avails from %3 to %4, spot budget %5 s. Run: %6 days, %7 to %8.")
                      .arg(ToQString(DateText(days.front().date)))
                      .arg(days.front().avails)
                      .arg(ToQString(root.Value("begDateTime")), ToQString(root.Value("endDateTime")))
                      .arg(preview.spotBudget)
                      .arg(preview.days)
                      .arg(ToQString(DateText(days.front().date)), ToQString(DateText(days.back().date)));
    } else {
        m_baseName = QStringLiteral("airtime");
        heading = QStringLiteral("The run has no day: the last date comes before the first.");
    }
    auto* summary = new QLabel(heading, this);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    m_picture =
        new DayTimelineView(preview.firstDay.value_or(ScheduleDocument{}), preview.spotBudget, adOrder, this);
    m_picture->setAccessibleName(QStringLiteral("First day"));
    layout->addWidget(m_picture, 3);

    const AirtimeReport report(preview.airtime);
    m_csv = report.Csv();
    const auto& header = AirtimeReport::Header();
    m_table = new QTableWidget(static_cast<int>(report.Rows().size()), static_cast<int>(header.size()), this);
    m_table->setAccessibleName(QStringLiteral("Airtime"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    for (std::size_t c = 0; c < header.size(); ++c)
        m_table->setHorizontalHeaderItem(static_cast<int>(c), new QTableWidgetItem(ToQString(header[c])));
    for (std::size_t r = 0; r < report.Rows().size(); ++r) {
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
            if (c == AirtimeReport::Ad && !report.IsSummary(r))
                item->setData(Qt::DecorationRole, m_picture->ColourOf(row[c]));
            m_table->setItem(static_cast<int>(r), static_cast<int>(c), item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setSectionResizeMode(AirtimeReport::Ad, QHeaderView::Stretch);
    layout->addWidget(m_table, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* saveCsv = buttons->addButton(QStringLiteral("Save &CSV..."), QDialogButtonBox::ActionRole);
    QPushButton* savePng = buttons->addButton(QStringLiteral("Save &PNG..."), QDialogButtonBox::ActionRole);
    saveCsv->setAutoDefault(false);
    savePng->setAutoDefault(false);
    connect(saveCsv, &QPushButton::clicked, this, &CPreviewDlg::SaveCsv);
    connect(savePng, &QPushButton::clicked, this, &CPreviewDlg::SavePng);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(960, 720);
}

void CPreviewDlg::ShowError(const QString& text)
{
    m_prompts.ShowMessage(this, QString::fromLatin1(kCaption), text, MessageIcon::Error);
}

void CPreviewDlg::SaveCsv()
{
    FileDialogRequest request;
    request.initialPath =
        QDir::toNativeSeparators(QDir(m_saveFolder).filePath(m_baseName + QStringLiteral(".csv")));
    request.filters = {QStringLiteral("CSV files (*.csv)")};
    request.defaultSuffix = QStringLiteral("csv");
    request.mustExist = false;
    request.confirmOverwrite = true;
    const QString path = m_prompts.ChooseFileToSave(this, request);
    if (path.isEmpty())
        return;
    // Written whole or not at all, like every file of the program.
    const std::unique_ptr<OutputFile> file = m_fileSystem.CreateOutput(path.toStdString());
    if (!file || !file->Write(m_csv) || !file->Commit())
        ShowError(QStringLiteral("Can't write file '%1'").arg(path));
}

void CPreviewDlg::SavePng()
{
    FileDialogRequest request;
    request.initialPath =
        QDir::toNativeSeparators(QDir(m_saveFolder).filePath(m_baseName + QStringLiteral(".png")));
    request.filters = {QStringLiteral("PNG images (*.png)")};
    request.defaultSuffix = QStringLiteral("png");
    request.mustExist = false;
    request.confirmOverwrite = true;
    const QString path = m_prompts.ChooseFileToSave(this, request);
    if (path.isEmpty())
        return;
    if (!m_picture->grab().save(path, "PNG"))
        ShowError(QStringLiteral("Can't write file '%1'").arg(path));
}

}  // namespace quorlin
