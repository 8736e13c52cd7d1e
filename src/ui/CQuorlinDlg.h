#pragma once

#include "adlist/AdList.h"
#include "adlist/StoredAdList.h"
#include "airtime/RunPreview.h"
#include "common/FileSystem.h"
#include "common/Notice.h"
#include "ftpcheck/FtpCredentials.h"
#include "schedule/GenerationHost.h"
#include "schedule/GenerationRequest.h"
#include "schedule/ScheduleSettings.h"
#include "ui/PreviewSaveFolder.h"
#include "ui/UserPrompts.h"
#include "ui/WindowStretch.h"
#include "ui/WorkProgress.h"

#include <QDialog>
#include <QIcon>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QListWidget;
class QPushButton;
class QTimeEdit;

namespace quorlin {

class AdListPanel;
class DatePicker;

// The program's window: it shows the persisted settings, holds the working copy of them while the
// program runs, hands its ad list control to an AdListPanel that keeps the rows, and binds every
// button to the logic that does the work.
// It ends on Enter (outside a push button), Escape or its close box; whoever ran it then reads
// the settings back with Settings().
class CQuorlinDlg : public QDialog, public GenerationHost {
    Q_OBJECT

public:
    using Clock = std::function<Instant()>;

    // The period and the spot budget are raised to at least 10 seconds here; nothing else is
    // checked until a command needs it. Every file the window and the windows it opens read or
    // write goes through fileSystem.
    CQuorlinDlg(const ScheduleSettings& settings, FtpCredentials credentials, UserPrompts& prompts,
                FileSystem& fileSystem, Clock clock = CurrentInstant, QWidget* parent = nullptr);
    ~CQuorlinDlg() override;

    // The eight persisted values as they stand now; the texts of the fields are not among them.
    const ScheduleSettings& Settings() const { return m_settings; }

    // The ad list of the last run, taken as "Add..." would take its files now, without hashing
    // them; a file refused is said and left out. It replaces the list shown.
    void RestoreAdList(const StoredAdList& stored);
    // The ad list as it is to be kept for the next run. Until a command changes the list, that is
    // the list restored with the files it refused: a share that was offline at the start must not
    // cost the operator the list.
    StoredAdList AdListToStore() const;

    // Rebuilds the schedule file name in the folder of the path from the first date, the zone ID
    // and the revision; an empty path only empties the Schedule field.
    void RefreshScheduleFileName(const std::string& path);
    // The revision the Revision list shows.
    int CurrentRevision() const;
    // Takes the path as the schedule file's and shows it in the Schedule field.
    void ShowScheduleFileName(const std::string& path);
    // Marks the Schedule field, and explains on "Add...", when a stored folder no longer exists.
    void MarkMissingFolders();
    void UpdateButtonStates();
    void ApplyDayOffset();

    // What the logic asks of the window.
    void ShowMessage(const std::string& text) override;
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& details) override;
    void FocusField(int control) override;
    void BeginWait() override;
    void EndWait() override;
    void ShowDay(Instant day, const std::string& path) override;
    void ShowCompleted(const std::string& message, const RunReceipt& receipt) override;
    void ShowProgress(double fraction) override;
    void ShowCurrentFile(const std::string& path) override;
    bool StopRequested() override;

    void ShowAbout();
    // Opens the user guide installed with the program (F1, and the Help item beside About).
    void ShowHelp();

    // What Preview... runs off the window's thread; the real run unless a test puts another.
    void SetPreviewComputation(PreviewComputation computation) { m_computePreview = std::move(computation); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void CreateControls();
    void OnInitDialog();
    void ConnectHandlers();

    void OnEnChangeZoneId();
    void OnDtnDatetimechangeDate();
    void OnCbnSelchangeRevision();
    void OnCbnSelchangeDayOffset();
    void OnBnClickedScheduleBrowse();
    void OnBnClickedAdd();
    void OnBnClickedRemove();
    void OnBnClickedUp();
    void OnBnClickedDown();
    void OnBnClickedGenerate();
    void OnBnClickedMakeMd5();
    void OnBnClickedInit();
    void OnBnClickedPreview();
    // Help and About, where the platform gives the window no system menu of its own.
    void AddHelpItems(QMenu& menu);

    // The campaign rules beside the media, read now for a run; false after the message, with the
    // focus on the ad list.
    bool ReadCampaignRules(GenerationRequest& request);

    // What Generate and Preview take from the window's controls as they stand.
    GenerationRequest CurrentRequest() const;
    // Whether both date fields hold dates; if one does not, says so and puts the focus there.
    bool CheckDates();

    // Notices that must not be missed, in a box that fits the screen: up to five as `whole` says
    // them; more, the heading, the first five and how many more, with `whole` behind the details.
    void ShowNotices(const std::vector<Notice>& notices, const std::string& whole, const std::string& heading,
                     const std::string& separator);

    AdList CurrentAdList() const;
    void ChangeAdList(bool (AdList::*change)());
    void BeginProgress(const QString& label);
    void EndProgress();

    QIcon m_icon;
    bool m_aboutInSystemMenu = false;  // Windows: the About item is in the native system menu
    QLineEdit* m_zoneIdEdit = nullptr;
    DatePicker* m_firstDate = nullptr;
    DatePicker* m_lastDate = nullptr;
    QComboBox* m_revisionList = nullptr;
    QLineEdit* m_scheduleEdit = nullptr;
    QAction* m_missingFolderMark = nullptr;  // on the Schedule field while its folder is missing
    QComboBox* m_timeZoneList = nullptr;
    QComboBox* m_dayOffsetList = nullptr;
    QTimeEdit* m_fromTime = nullptr;
    QTimeEdit* m_toTime = nullptr;
    QLineEdit* m_periodEdit = nullptr;
    QLineEdit* m_spotEdit = nullptr;
    QListWidget* m_adList = nullptr;
    AdListPanel* m_adListPanel = nullptr;  // behind m_adList, which owns it
    QPushButton* m_upButton = nullptr;
    QPushButton* m_downButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_generateButton = nullptr;

    ScheduleSettings m_settings;
    FtpCredentials m_credentials;
    UserPrompts& m_prompts;
    FileSystem& m_fileSystem;
    Clock m_clock;
    PreviewComputation m_computePreview;
    WindowStretch m_stretch;  // where the room goes when the window is made larger
    PreviewSaveFolder m_previewSaves;  // where the preview's save dialogs start

    std::unique_ptr<WorkProgress> m_progress;  // while a command that reports progress runs
};

}  // namespace quorlin
