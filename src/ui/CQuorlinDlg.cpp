#include "ui/CQuorlinDlg.h"

#include "app/QtConversion.h"
#include "common/ControlId.h"
#include "common/PathRules.h"
#include "digest/Md5Companion.h"
#include "schedule/DayOffsetTimes.h"
#include "schedule/ScheduleFileName.h"
#include "schedule/TimeZoneTable.h"
#include "ui/AdListPanel.h"
#include "ui/CAboutDlg.h"
#include "ui/ControlLookup.h"
#include "ui/DatePicker.h"
#include "ui/DialogKeys.h"
#include "ui/DialogUnits.h"
#include "ui/ToolTipText.h"
#include "ui/UserGuide.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimeEdit>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quorlin {
namespace {

// The caption of the window and of its message boxes: the shipped program's name.
constexpr const char* kApplicationName = "Quorlin";

// The items that open the user guide and the About box: in the system menu on Windows, in the
// context menu elsewhere.
constexpr const char* kHelpItemText = "&Help\tF1";
constexpr const char* kAboutItemText = "&About Quorlin...";

#ifdef Q_OS_WIN
// The system-menu commands of the items; the platform keeps the low four bits for itself.
constexpr unsigned kAboutCommand = 0x0010;
constexpr unsigned kHelpCommand = 0x0020;
#endif

// The user's time format with seconds and without a time-zone name.
QString TimeWithSecondsFormat()
{
    // The long format is the one with seconds, yet it also carries the zone as "t". "h:mm:ss AP t"
    // loses that letter and then the blank left at its end, which gives "h:mm:ss AP".
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

// What the list's last row writes, with the offsets of this machine's clock in the year of now
// as the example.
QString ClockOffsetRowNote(Instant now)
{
    const int year = ToLocalDateTime(now).date.year;
    const auto offsetOn = [](const CalendarDate& date) {
        const Instant noon = ToInstant(date, {12, 0, 0});
        return ToQString(OffsetSuffix(static_cast<std::int32_t>(ClockOffsetAt(noon))));
    };
    const QString january = offsetOn({year, 1, 15});
    const QString july = offsetOn({year, 7, 15});
    const QString here = january == july ? QStringLiteral("%1 all year on this computer").arg(january)
                                         : QStringLiteral("%1 and %2 on this computer").arg(january, july);
    return QStringLiteral("The clock's own offset: each date-time with the offset in force at that "
                          "moment (%1).")
        .arg(here);
}

}  // namespace

// settings is const and m_settings is changed from here on, so the caller's object stays as it was
// and later changes have to be read back from the window.
CQuorlinDlg::CQuorlinDlg(const ScheduleSettings& settings, FtpCredentials credentials, UserPrompts& prompts,
                         FileSystem& fileSystem, Clock clock, QWidget* parent)
    : QDialog(parent), m_icon(QApplication::windowIcon()), m_settings(settings),
      m_credentials(std::move(credentials)), m_prompts(prompts), m_fileSystem(fileSystem),
      m_clock(std::move(clock)),
      m_computePreview([](const GenerationRequest& request, MessageSink& messages,
                          ProgressObserver& progress) { return PreviewRun(request, messages, progress); })
{
    // Comes before OnInitDialog, so that the period and spot fields show the adjusted numbers and
    // not the ones passed in.
    RaiseToMinimumSeconds(m_settings);
    CreateControls();
    OnInitDialog();
    ConnectHandlers();
}

CQuorlinDlg::~CQuorlinDlg() = default;

void CQuorlinDlg::CreateControls()
{
    setWindowTitle(QString::fromLatin1(kApplicationName));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    DialogUnits units(font());

    // Children are made in template order, which is also the tab order.
    const auto label = [&](const QString& text, int x, int y, int w, int h, QWidget* buddy = nullptr) {
        auto* l = new QLabel(text, this);
        units.Place(l, x, y, w, h);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    const auto button = [&](const QString& text, int id, int x, int y, int w, int h) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);  // the window has no default button
        SetControlId(b, id, QString(text).remove(QLatin1Char('.')));
        units.Place(b, x, y, w, h);
        return b;
    };
    const auto dropDown = [&](int id, const QString& name, int x, int y, int w, int h) {
        auto* c = new QComboBox(this);
        c->setMaxVisibleItems(30);
        SetControlId(c, id, name);
        units.PlaceDropDown(c, x, y, w, h);
        return c;
    };
    const auto datePicker = [&](int id, const QString& name, int x, int y) {
        auto* d = new DatePicker(this);
        SetControlId(d, id, name);
        units.Place(d, x, y, 64, 15);
        return d;
    };
    const auto timePicker = [&](int id, const QString& name, int x, int y) {
        auto* t = new QTimeEdit(this);
        t->setDisplayFormat(TimeWithSecondsFormat());
        t->setAlignment(Qt::AlignRight);
        t->setEnabled(false);  // shows what the day offset gives, nothing else
        SetControlId(t, id, name);
        // A 12-hour clock ("12:00:00 PM") or a wide script does not fit the template's box, and a
        // wider box would run under its neighbours: such a locale gets the 24-hour clock.
        if (t->minimumSizeHint().width() > units.Rect(x, y, 46, 15).width())
            t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        units.Place(t, x, y, 46, 15);
        return t;
    };
    const auto edit = [&](int id, const QString& name, int x, int y, int w, int h) {
        auto* e = new QLineEdit(this);
        SetControlId(e, id, name);
        units.Place(e, x, y, w, h);
        return e;
    };

    m_zoneIdEdit = edit(kZoneIdEdit, QStringLiteral("Zone ID"), 42, 7, 40, 14);
    label(QStringLiteral("Zone ID:"), 7, 9, 29, 8, m_zoneIdEdit);
    label(QStringLiteral("(HEX)"), 85, 9, 19, 8);
    m_firstDate = datePicker(kFirstDate, QStringLiteral("Date"), 42, 24);
    label(QStringLiteral("Date:"), 17, 26, 19, 8, m_firstDate);
    m_revisionList = dropDown(kRevisionList, QStringLiteral("Revision"), 150, 7, 29, 60);
    label(QStringLiteral("Revision:"), 118, 9, 30, 8, m_revisionList);
    m_scheduleEdit = edit(kScheduleEdit, QStringLiteral("Schedule"), 42, 42, 330, 14);
    m_scheduleEdit->setReadOnly(true);
    label(QStringLiteral("Schedule:"), 7, 44, 32, 8, m_scheduleEdit);
    button(QStringLiteral("..."), kScheduleBrowse, 373, 42, 25, 14)
        ->setAccessibleName(QStringLiteral("Choose schedule location"));
    m_fromTime = timePicker(kFromTime, QStringLiteral("From"), 42, 59);
    label(QStringLiteral("From:"), 19, 61, 20, 8, m_fromTime);
    m_timeZoneList = dropDown(kTimeZoneList, QStringLiteral("Time zone"), 93, 60, 48, 114);
    m_toTime = timePicker(kToTime, QStringLiteral("To"), 42, 76);
    label(QStringLiteral("To:"), 27, 78, 12, 8, m_toTime);
    m_periodEdit = edit(kPeriodEdit, QStringLiteral("Period in seconds"), 42, 93, 40, 14);
    label(QStringLiteral("Period:"), 15, 95, 24, 8, m_periodEdit);
    label(QStringLiteral("sec"), 86, 95, 12, 8);
    m_spotEdit = edit(kSpotEdit, QStringLiteral("Spot in seconds"), 144, 93, 40, 14);
    m_spotEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_spotEdit));
    label(QStringLiteral("Spot:"), 123, 95, 18, 8, m_spotEdit);
    label(QStringLiteral("sec"), 188, 95, 12, 8);
    m_adList = new QListWidget(this);
    SetControlId(m_adList, kAdList, QStringLiteral("AD's list"));
    units.Place(m_adList, 7, 123, 391, 91);
    m_adListPanel = new AdListPanel(m_adList, *this, m_fileSystem);
    m_adListPanel->SetWindowMenuItems([this](QMenu& menu) {
        if (!m_aboutInSystemMenu) {
            menu.addSeparator();
            AddHelpItems(menu);
        }
    });
    label(QStringLiteral("AD's list (one file per avail):"), 7, 110, 88, 8, m_adList);
    button(QStringLiteral("Add..."), kAddButton, 255, 103, 35, 14);
    m_removeButton = button(QStringLiteral("Remove"), kRemoveButton, 294, 103, 35, 14);
    m_upButton = button(QStringLiteral("Up"), kUpButton, 339, 103, 28, 14);
    m_downButton = button(QStringLiteral("Down"), kDownButton, 370, 103, 28, 14);
    m_generateButton = button(QStringLiteral("Generate"), kGenerateButton, 255, 59, 143, 33);
    button(QStringLiteral("Make MD5..."), kMakeMd5Button, 333, 7, 65, 25);
    button(QStringLiteral("Init..."), kInitButton, 265, 7, 34, 14);
    m_dayOffsetList = dropDown(kDayOffsetList, QStringLiteral("Day offset"), 144, 76, 40, 30);
    label(QStringLiteral("Day offset:"), 103, 78, 38, 8, m_dayOffsetList);
    for (int hour = kFirstDayOffset; hour <= kLastDayOffset; ++hour)
        m_dayOffsetList->addItem(QString::number(hour));
    m_lastDate = datePicker(kLastDate, QStringLiteral("Last date"), 115, 24);
    // Beside Generate, in space the template leaves free.
    button(QStringLiteral("Preview..."), kPreviewButton, 200, 59, 50, 14);
    units.SizeWindow(this, 405, 222, DialogUnits::Resizing::Larger);

    // Room beyond the template goes to the list, and the Schedule field takes the width too; the
    // commands at the right keep to the right edge.
    m_stretch.Stretch(m_adList, WindowStretch::Axis::Both);
    m_stretch.Stretch(m_scheduleEdit, WindowStretch::Axis::Width);
    for (const int id : {kScheduleBrowse, kInitButton, kMakeMd5Button, kPreviewButton, kGenerateButton,
                         kAddButton, kRemoveButton, kUpButton, kDownButton})
        m_stretch.Follow(FindControl(this, id), WindowStretch::Axis::Width);
    m_stretch.Settle(this);

    // Tab goes through the controls in the order they stand, line by line, left to right; the
    // template's order is that in which they were added to it.
    const int tabOrder[] = {kZoneIdEdit,    kRevisionList,   kInitButton,     kMakeMd5Button, kFirstDate,
                            kLastDate,      kScheduleEdit,   kScheduleBrowse, kFromTime,      kTimeZoneList,
                            kPreviewButton, kGenerateButton, kToTime,         kDayOffsetList, kPeriodEdit,
                            kSpotEdit,      kAddButton,      kRemoveButton,   kUpButton,      kDownButton,
                            kAdList};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(FindControl(this, tabOrder[i - 1]), FindControl(this, tabOrder[i]));
}

void CQuorlinDlg::OnInitDialog()
{
    setWindowIcon(m_icon);
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence::HelpContents);  // F1
    connect(help, &QAction::triggered, this, &CQuorlinDlg::ShowHelp);
    addAction(help);

#ifdef Q_OS_WIN
    // The About item goes at the end of the window's system menu.
    // Only Qt's windows platform gives the window a native one (not its offscreen platform).
    HMENU menu = QGuiApplication::platformName() == QLatin1String("windows")
        ? GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)
        : nullptr;
    if (menu) {
        const QString help = QString::fromLatin1(kHelpItemText);
        const QString text = QString::fromLatin1(kAboutItemText);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kHelpCommand, reinterpret_cast<LPCWSTR>(help.utf16()));
        m_aboutInSystemMenu =
            AppendMenuW(menu, MF_STRING, kAboutCommand, reinterpret_cast<LPCWSTR>(text.utf16())) != FALSE;
    }
#endif

    ChooseDefaultTimeZone(m_settings);
    for (const TimeZoneEntry& row : TimeZoneTable)
        m_timeZoneList->addItem(ToQString(row.label));
    // Last, and never chosen by itself: each date-time with the offset the clock is at then.
    m_timeZoneList->addItem(ToQString(kClockOffsetLabel));
    m_timeZoneList->setItemData(kClockOffsetRow, ClockOffsetRowNote(m_clock()), Qt::ToolTipRole);
    m_timeZoneList->setCurrentIndex(IsTimeZoneListRow(m_settings.TimeOffsetIndex) ? m_settings.TimeOffsetIndex
                                                                                  : -1);

    m_zoneIdEdit->setText(ToQString(m_settings.ZoneID));
    ApplyDayOffset();
    const QDate today = ToQDate(ToLocalDateTime(m_clock()).date);
    m_firstDate->setDate(today);
    m_lastDate->setDate(today);
    m_dayOffsetList->setCurrentIndex(
        IsChoosableDayOffset(m_settings.DayOffset) ? m_settings.DayOffset - kFirstDayOffset : -1);
    for (int revision = kFirstRevision; revision <= kLastRevision; ++revision)
        m_revisionList->addItem(QString::number(revision));
    m_revisionList->setCurrentIndex(0);
    m_periodEdit->setText(QString::number(m_settings.Period));
    m_spotEdit->setText(QString::number(m_settings.SpotDuration));
    RefreshScheduleFileName(m_settings.SchedulePath);
    UpdateButtonStates();
    m_zoneIdEdit->setFocus(Qt::OtherFocusReason);
}

void CQuorlinDlg::ConnectHandlers()
{
    // The list's keys are its buttons'.
    connect(m_adListPanel, &AdListPanel::removeRequested, this, &CQuorlinDlg::OnBnClickedRemove);
    connect(m_adListPanel, &AdListPanel::moveUpRequested, this, &CQuorlinDlg::OnBnClickedUp);
    connect(m_adListPanel, &AdListPanel::moveDownRequested, this, &CQuorlinDlg::OnBnClickedDown);
    // The clock's own offset says what it writes while it is the row shown, not only in the list.
    const auto noteZoneRow = [this] {
        m_timeZoneList->setToolTip(m_timeZoneList->currentData(Qt::ToolTipRole).toString());
    };
    connect(m_timeZoneList, &QComboBox::currentIndexChanged, this, noteZoneRow);
    noteZoneRow();
    connect(m_zoneIdEdit, &QLineEdit::textChanged, this, &CQuorlinDlg::OnEnChangeZoneId);
    connect(m_firstDate, &DatePicker::dateChanged, this, &CQuorlinDlg::OnDtnDatetimechangeDate);
    // "activated" comes from the user only, as the list's own selection-change notice does.
    connect(m_revisionList, &QComboBox::activated, this, &CQuorlinDlg::OnCbnSelchangeRevision);
    connect(m_dayOffsetList, &QComboBox::activated, this, &CQuorlinDlg::OnCbnSelchangeDayOffset);
    // Remove, Up and Down follow the selection at once, not only at the next command.
    connect(m_adList, &QListWidget::itemSelectionChanged, this, &CQuorlinDlg::UpdateButtonStates);
    const auto onClick = [this](int id, void (CQuorlinDlg::*handler)()) {
        connect(FindControlAs<QPushButton>(this, id), &QPushButton::clicked, this, handler);
    };
    onClick(kScheduleBrowse, &CQuorlinDlg::OnBnClickedScheduleBrowse);
    onClick(kAddButton, &CQuorlinDlg::OnBnClickedAdd);
    onClick(kRemoveButton, &CQuorlinDlg::OnBnClickedRemove);
    onClick(kUpButton, &CQuorlinDlg::OnBnClickedUp);
    onClick(kDownButton, &CQuorlinDlg::OnBnClickedDown);
    onClick(kGenerateButton, &CQuorlinDlg::OnBnClickedGenerate);
    onClick(kMakeMd5Button, &CQuorlinDlg::OnBnClickedMakeMd5);
    onClick(kInitButton, &CQuorlinDlg::OnBnClickedInit);
    onClick(kPreviewButton, &CQuorlinDlg::OnBnClickedPreview);
}

void CQuorlinDlg::RefreshScheduleFileName(const std::string& path)
{
    ShowScheduleFileName(
        ScheduleFileNameForDay(path, FromQDate(m_firstDate->date()), m_settings.ZoneID, CurrentRevision()));
}

int CQuorlinDlg::CurrentRevision() const
{
    return kFirstRevision + m_revisionList->currentIndex();
}

void CQuorlinDlg::ShowScheduleFileName(const std::string& path)
{
    m_settings.SchedulePath = path;
    m_scheduleEdit->setText(QString::fromStdString(m_settings.SchedulePath));
    MarkMissingFolders();
}

void CQuorlinDlg::MarkMissingFolders()
{
    // A stored folder that has gone (a renamed share, a drive not mapped today) is shown as such,
    // not silently kept: Generate would only say that it cannot create the file.
    const auto missing = [&](const std::string& path) {
        const std::string folder = FolderOf(path);
        return !folder.empty() && !m_fileSystem.IsFolder(folder) ? QString::fromStdString(folder) : QString();
    };
    const QString scheduleFolder = missing(m_settings.SchedulePath);
    if (scheduleFolder.isEmpty() == (m_missingFolderMark != nullptr)) {
        if (m_missingFolderMark) {
            m_scheduleEdit->removeAction(m_missingFolderMark);
            delete m_missingFolderMark;
            m_missingFolderMark = nullptr;
        } else {
            m_missingFolderMark = m_scheduleEdit->addAction(
                style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
        }
    }
    const QString scheduleNote = scheduleFolder.isEmpty()
        ? QString()
        : QStringLiteral("The folder '%1' does not exist.").arg(scheduleFolder);
    const QString scheduleTip = ToolTipText(scheduleNote, this);
    m_scheduleEdit->setToolTip(scheduleTip);
    m_scheduleEdit->setAccessibleDescription(scheduleNote);
    if (m_missingFolderMark)
        m_missingFolderMark->setToolTip(scheduleTip);

    const QString mediaFolder = missing(m_settings.MediaPath);
    auto* add = FindControlAs<QPushButton>(this, kAddButton);
    const QString mediaNote = mediaFolder.isEmpty()
        ? QString()
        : QStringLiteral("The media folder '%1' does not exist; Add... starts elsewhere.").arg(mediaFolder);
    add->setToolTip(ToolTipText(mediaNote, this));
    add->setAccessibleDescription(mediaNote);
}

void CQuorlinDlg::UpdateButtonStates()
{
    // The states are worked out anew from the rows, the selection and the schedule field. Nothing
    // is remembered between calls, so an extra call does no harm, but a change that raises no
    // selection signal needs a call of its own.
    const ButtonStates states = ComputeButtonStates(CurrentAdList(), !m_scheduleEdit->text().isEmpty());
    m_removeButton->setEnabled(states.remove);
    m_upButton->setEnabled(states.up);
    m_downButton->setEnabled(states.down);
    m_generateButton->setEnabled(states.generate);
}

void CQuorlinDlg::ApplyDayOffset()
{
    // Goes by m_settings and not by the list, so the setting has to be updated first, as
    // OnCbnSelchangeDayOffset does.
    const DayOffsetTimes times = TimesForDayOffset(m_settings.DayOffset);
    m_fromTime->setTime(ToQTime(times.from));
    m_toTime->setTime(ToQTime(times.to));
}

void CQuorlinDlg::OnEnChangeZoneId()
{
    // Stored before the refresh, which reads the zone ID from m_settings. This runs at each
    // keystroke, so the file name follows a half-typed ID as well.
    m_settings.ZoneID = m_zoneIdEdit->text().toStdString();
    RefreshScheduleFileName(m_settings.SchedulePath);
}

void CQuorlinDlg::OnDtnDatetimechangeDate()
{
    RefreshScheduleFileName(m_settings.SchedulePath);
}

void CQuorlinDlg::OnCbnSelchangeRevision()
{
    RefreshScheduleFileName(m_settings.SchedulePath);
}

void CQuorlinDlg::OnCbnSelchangeDayOffset()
{
    // activated reports an item the user has chosen, so the index is not -1 here.
    m_settings.DayOffset = kFirstDayOffset + m_dayOffsetList->currentIndex();
    ApplyDayOffset();
}

AdList CQuorlinDlg::CurrentAdList() const
{
    return m_adListPanel->Current();
}

void CQuorlinDlg::RestoreAdList(const StoredAdList& stored)
{
    m_adListPanel->Restore(stored);
    UpdateButtonStates();
}

StoredAdList CQuorlinDlg::AdListToStore() const
{
    return m_adListPanel->ToStore();
}

// --- What the logic asks of the window --------------------------------------------------------

void CQuorlinDlg::ShowMessage(const std::string& text)
{
    ShowCaptionedMessage(kApplicationName, text, MessageIcon::None);
}

void CQuorlinDlg::ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon)
{
    // The shorter forms end in ShowDetailedMessage, so the pause and the cursor change apply to
    // them too.
    ShowDetailedMessage(caption, text, icon, {});
}

void CQuorlinDlg::ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                                      const std::string& details)
{
    // The box must be the window that takes input: a progress window shown over it would leave
    // it unanswerable.
    if (m_progress)
        m_progress->Pause();
    // The wait cursor of a running command must not hang over the box the user has to answer.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow is laid over the wait cursor and taken off again
    // after the box. The answer is saved beforehand because the arrow is an override cursor too,
    // and a second query would find it.
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    m_prompts.ShowMessage(this,
                          QString::fromStdString(caption.empty() ? std::string(kApplicationName) : caption),
                          QString::fromStdString(text), icon, QString::fromStdString(details));
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
}

void CQuorlinDlg::FocusField(int control)
{
    // An ID that matches no control leaves the focus where it is.
    if (QWidget* widget = FindControl(this, control))
        widget->setFocus(Qt::OtherFocusReason);
}

void CQuorlinDlg::BeginWait()
{
    // Adds a cursor to the application's stack, so each call needs exactly one EndWait, on failure
    // paths too, or the wait cursor stays.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQuorlinDlg::EndWait()
{
    QGuiApplication::restoreOverrideCursor();
}

void CQuorlinDlg::ShowCompleted(const std::string& message, const RunReceipt& receipt)
{
    // Every day is written, but an order short of its plays is what the operator must not miss:
    // one message before the last.
    const std::vector<Notice> shortfalls = receipt.NoticesOf(NoticeKind::Shortfall);
    if (!shortfalls.empty()) {
        ShowNotices(shortfalls, ShortfallsMessage(receipt),
                    std::to_string(shortfalls.size()) + " orders did not get all their plays:", "\n");
    }
    ShowDetailedMessage({}, message, MessageIcon::None, ReceiptText(receipt));
}

void CQuorlinDlg::ShowNotices(const std::vector<Notice>& notices, const std::string& whole,
                              const std::string& heading, const std::string& separator)
{
    constexpr std::size_t kShown = 5;
    if (notices.size() <= kShown) {
        ShowMessage(whole);
        return;
    }
    std::string text = heading;
    for (std::size_t i = 0; i < kShown; ++i)
        text += separator + notices[i].text;
    text += separator + "and " + std::to_string(notices.size() - kShown) + " more (see the details).";
    ShowDetailedMessage({}, text, MessageIcon::None, whole);
}

void CQuorlinDlg::ShowDay(Instant day, const std::string& path)
{
    {
        const QSignalBlocker quiet(m_firstDate);  // the run names the day's file itself
        m_firstDate->setDate(ToQDate(ToLocalDateTime(day).date));
    }
    ShowScheduleFileName(path);
}

void CQuorlinDlg::ShowProgress(double fraction)
{
    // Outside BeginProgress and EndProgress there is no m_progress. This call and the next one
    // then do nothing and StopRequested answers false, so the same work can run without a progress
    // display.
    if (m_progress)
        m_progress->ShowProgress(fraction);
}

void CQuorlinDlg::ShowCurrentFile(const std::string& path)
{
    if (m_progress)
        m_progress->ShowCurrentFile(path);
}

bool CQuorlinDlg::StopRequested()
{
    return m_progress && m_progress->StopRequested();
}

void CQuorlinDlg::BeginProgress(const QString& label)
{
    m_progress = std::make_unique<WorkProgress>(this, label);
}

void CQuorlinDlg::EndProgress()
{
    // Destroys the display and leaves the pointer null, which is what the progress calls and
    // ShowDetailedMessage test.
    m_progress.reset();
}

// --- Window events ---------------------------------------------------------------------------

void CQuorlinDlg::keyPressEvent(QKeyEvent* event)
{
    // Keys that HandleEnterKey does not take go on to QDialog, which closes the window on Escape.
    if (!HandleEnterKey(*this, *event))
        QDialog::keyPressEvent(event);
}

void CQuorlinDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    m_stretch.Apply(size());
}

void CQuorlinDlg::AddHelpItems(QMenu& menu)
{
    menu.addAction(QString::fromLatin1(kHelpItemText), this, &CQuorlinDlg::ShowHelp);
    menu.addAction(QString::fromLatin1(kAboutItemText), this, &CQuorlinDlg::ShowAbout);
}

void CQuorlinDlg::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_aboutInSystemMenu) {
        QDialog::contextMenuEvent(event);
        return;
    }
    // Without a system menu of the application's own, the Help and About items sit here.
    QMenu menu(this);
    AddHelpItems(menu);
    menu.exec(event->globalPos());
}

bool CQuorlinDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result)
{
#ifdef Q_OS_WIN
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SYSCOMMAND &&
        ((msg->wParam & 0xFFF0) == kAboutCommand || (msg->wParam & 0xFFF0) == kHelpCommand)) {
        if ((msg->wParam & 0xFFF0) == kAboutCommand)
            ShowAbout();
        else
            ShowHelp();
        *result = 0;
        return true;
    }
#endif
    return QDialog::nativeEvent(eventType, message, result);
}

void CQuorlinDlg::ShowHelp()
{
    if (!OpenUserGuide())
        ShowMessage("The user guide could not be opened.");
}

void CQuorlinDlg::ShowAbout()
{
    // exec() waits until the box is closed, so it can live on the stack.
    CAboutDlg about(this);
    about.exec();
}

}  // namespace quorlin
