// The command buttons of the main window.
#include "ui/CQuorlinDlg.h"

#include "adlist/AddMediaFiles.h"
#include "airtime/RunPreview.h"
#include "app/QtConversion.h"
#include "campaign/AdListRules.h"
#include "common/ControlId.h"
#include "digest/MakeMd5Command.h"
#include "ftpcheck/FtpRootPath.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleDocumentWriter.h"
#include "schedule/ScheduleGenerator.h"
#include "common/DeferredMessages.h"
#include "common/ReleaseFreedMemory.h"
#include "ui/AdListPanel.h"
#include "ui/BackgroundWork.h"
#include "ui/CCheckDlg.h"
#include "ui/CPreviewDlg.h"
#include "ui/DatePicker.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QTimeEdit>

namespace quorlin {
void CQuorlinDlg::OnBnClickedScheduleBrowse()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Choose the schedule folder");
    request.initialPath = QString::fromStdString(m_settings.SchedulePath);
    request.defaultSuffix = QStringLiteral("sch");
    request.mustExist = false;
    const QString chosen = m_prompts.ChooseFileToSave(this, request);
    if (!chosen.isEmpty() && FolderOfPathExists(chosen))
        RefreshScheduleFileName(chosen.toStdString());  // only its folder is kept
    UpdateButtonStates();
}

void CQuorlinDlg::OnBnClickedAdd()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Add media files");
    request.initialPath = QString::fromStdString(m_settings.MediaPath);
    request.filters = {QStringLiteral("TS-files (*.ts)"), QStringLiteral("All files (*.*)")};
    request.defaultSuffix = QStringLiteral("ts");
    request.multiple = true;
    const QStringList files = m_prompts.ChooseFilesToOpen(this, request);
    if (!files.isEmpty()) {
        BeginWait();
        BeginProgress(QStringLiteral("Adding media files..."));
        AdList list = CurrentAdList();
        std::vector<std::string> paths = m_adListPanel->Paths();
        std::vector<std::string> added;
        AddMediaFiles(ToUtf8(files), list, m_settings.MediaPath, *this, m_fileSystem, MediaCompanions::Write,
                      &added);
        paths.insert(paths.end(), added.begin(), added.end());
        m_adListPanel->Replace(list, paths);
        EndProgress();
        EndWait();
        MarkMissingFolders();  // the media folder is the one just used
    }
    UpdateButtonStates();
}

void CQuorlinDlg::ChangeAdList(bool (AdList::*change)())
{
    if (m_adListPanel->Change(change))
        UpdateButtonStates();
    // Without a fitting selection nothing at all happens.
}

void CQuorlinDlg::OnBnClickedRemove()
{
    ChangeAdList(&AdList::RemoveSelected);
}

void CQuorlinDlg::OnBnClickedUp()
{
    ChangeAdList(&AdList::MoveSelectedUp);
}

void CQuorlinDlg::OnBnClickedDown()
{
    ChangeAdList(&AdList::MoveSelectedDown);
}

GenerationRequest CQuorlinDlg::CurrentRequest() const
{
    const AdList list = CurrentAdList();
    GenerationRequest request;
    request.zoneId = m_settings.ZoneID;
    request.periodText = m_periodEdit->text().toStdString();
    request.spotBudgetText = m_spotEdit->text().toStdString();
    request.firstPath = m_scheduleEdit->text().toStdString();
    request.revision = CurrentRevision();
    request.firstDate = FromQDate(m_firstDate->date());
    request.lastDate = FromQDate(m_lastDate->date());
    request.fromTime = FromQTime(m_fromTime->time());
    request.toTime = FromQTime(m_toTime->time());
    request.zoneIndex = m_timeZoneList->currentIndex();
    // A stored day offset beyond the list selects nothing; the times shown were made from it.
    request.dayOffset = m_dayOffsetList->currentIndex() >= 0
        ? kFirstDayOffset + m_dayOffsetList->currentIndex()
        : m_settings.DayOffset;
    request.ads = list.Entries();
    request.startIndex = list.Selected();
    return request;
}

bool CQuorlinDlg::ReadCampaignRules(GenerationRequest& request)
{
    if (LoadAdListRules(m_adListPanel->Paths(), RulesLookup::BesideEachFile, {}, request.rules, *this,
                        m_fileSystem))
        return true;
    FocusField(kAdList);
    return false;
}

bool CQuorlinDlg::CheckDates()
{
    // The first date is checked before the last, and only the first fault found is reported, so
    // the operator corrects one field at a time.
    for (DatePicker* picker : {m_firstDate, m_lastDate}) {
        if (picker->hasAcceptableInput())
            continue;
        const QString typed = picker->currentText().trimmed();
        // The example shows the picker's own current date in both accepted forms, so it can be
        // copied as it stands.
        const QString example = QStringLiteral("type it as %1 or as %2.")
                                    .arg(QLocale().toString(picker->date(), picker->DisplayFormat()),
                                         picker->date().toString(QStringLiteral("yyyy-MM-dd")));
        ShowMessage((typed.isEmpty() ? QStringLiteral("A date is missing: ") + example
                                     : QStringLiteral("'%1' is not a date: ").arg(typed) + example)
                        .toStdString());
        picker->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, the next key typed replaces the faulty entry.
        picker->lineEdit()->selectAll();
        return false;
    }
    return true;
}

void CQuorlinDlg::OnBnClickedGenerate()
{
    if (!CheckDates())
        return;
    // The dates and rules are settled before BeginProgress, so an early return leaves no progress
    // window open.
    GenerationRequest request = CurrentRequest();
    if (!ReadCampaignRules(request))
        return;
    BeginProgress(QStringLiteral("Writing schedules..."));
    GenerateSchedules(request, m_settings, *this, m_fileSystem);
    EndProgress();
}

void CQuorlinDlg::OnBnClickedMakeMd5()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Make MD5 files");
    request.initialPath = QString::fromStdString(MakeMd5StartPattern(m_settings.MediaPath));
    request.filters = {QStringLiteral("All files (*.*)")};
    request.multiple = true;
    const QStringList files = m_prompts.ChooseFilesToOpen(this, request);
    if (files.isEmpty())
        return;
    BeginProgress(QStringLiteral("Writing MD5 files..."));
    FillMd5ForFiles(ToUtf8(files), *this, m_fileSystem);
    EndProgress();
}

void CQuorlinDlg::OnBnClickedInit()
{
    // The check window starts with the zone ID as typed in the field, so the field is read into
    // the settings first.
    m_settings.ZoneID = m_zoneIdEdit->text().toStdString();
    CCheckDlg check(QString::fromStdString(m_settings.IP),
                    QString::fromStdString(InitialFtpRootPath(m_settings.MediaPath)),
                    QString::fromStdString(m_settings.ZoneID), m_credentials, m_prompts, m_fileSystem, this);
    check.exec();
    // However the check window was closed, its address and its chosen program come back.
    m_settings.IP = check.IP().toStdString();
    m_settings.ZoneID = check.CurrentProgram().toStdString();
    m_zoneIdEdit->setText(check.CurrentProgram());
    // The zone ID is part of the schedule file name, so the name must follow the program chosen.
    RefreshScheduleFileName(m_settings.SchedulePath);
}

void CQuorlinDlg::OnBnClickedPreview()
{
    if (!CheckDates())
        return;
    GenerationRequest request = CurrentRequest();
    if (!ReadCampaignRules(request))
        return;
    // The run is made off this thread, so that the windows paint and the progress window's Cancel
    // can be pressed; its messages wait until it has ended.
    auto preview = std::make_unique<RunPreviewResult>();
    DeferredMessages messages;
    BeginProgress(QStringLiteral("Preparing the preview..."));
    BackgroundWork(*m_progress).Run([&](ProgressObserver& progress) {
        *preview = m_computePreview(request, messages, progress);
    });
    const bool stopped = m_progress->StopRequested() || preview->stopped;
    EndProgress();
    if (stopped)
        return;  // the person who pressed Cancel needs no message
    messages.Replay(*this);
    if (!preview->accepted) {
        if (preview->refusedField)
            FocusField(*preview->refusedField);
        return;
    }
    // Before the picture: an order short of its plays, an ad that never airs, is what the operator
    // must not miss. A month of shortfalls would make a box taller than the screen, its OK button
    // out of reach: the first few, and the whole list behind the details.
    if (!preview->notices.empty()) {
        std::string all;
        for (const Notice& notice : preview->notices)
            all += (all.empty() ? "" : "\n\n") + notice.text;
        ShowNotices(preview->notices, all,
                    "The run has " + std::to_string(preview->notices.size()) + " notices:", "\n\n");
    }
    for (const AdEntry& ad : request.ads) {
        // The window shows every ad of the list, one that never plays with no plays, under the
        // name the documents hold.
        preview->airtime.DeclareAd(XmlAttributeValueAsRead(ad.FileName));
    }
    m_previewSaves.scheduleFolder = QString::fromStdString(FolderOf(m_settings.SchedulePath));
    {
        // The window takes what it shows; a year's run need not stay twice.
        CPreviewDlg dialog(std::move(*preview), m_prompts, m_fileSystem, m_previewSaves, this);
        preview.reset();
        dialog.exec();
    }
    ReleaseFreedMemory();
}

}  // namespace quorlin
