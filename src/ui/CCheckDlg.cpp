/*
 * Keeps three strings, the address, the root path and the program, in step with the controls that
 * show them. Construction makes the controls, fills them from the strings and connects the signals
 * last, so that filling them is not taken for an edit. The handlers write the strings as the user
 * acts, so nothing is gathered when the dialog closes. A check hands the address and the root to
 * CheckFtpFolder, refills the program list from the report and then shows the report's text.
 */
#include "ui/CCheckDlg.h"

#include "app/QtConversion.h"
#include "common/ControlId.h"
#include "ftpcheck/FtpFolderCheck.h"
#include "ftpcheck/FtpRootPath.h"
#include "ui/ControlLookup.h"
#include "ui/DialogKeys.h"
#include "ui/DialogUnits.h"
#include "ui/Ipv4AddressEdit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace quorlin {

// The prompts and the file system are held by reference and must outlive the dialog.
CCheckDlg::CCheckDlg(QString ip, QString ftpRootPath, QString currentProgram, FtpCredentials credentials,
                     UserPrompts& prompts, FileSystem& fileSystem, QWidget* parent)
    : QDialog(parent), m_ip(std::move(ip)), m_ftpRootPath(std::move(ftpRootPath)),
      m_currentProgram(std::move(currentProgram)), m_credentials(std::move(credentials)), m_prompts(prompts),
      m_fileSystem(fileSystem)
{
    // OnInitDialog uses the control pointers that CreateControls sets, so this order is fixed.
    CreateControls();
    OnInitDialog();
    connect(m_address, &Ipv4AddressEdit::fieldChanged, this, &CCheckDlg::OnIpnFieldchangedAddress);
    connect(FindControlAs<QPushButton>(this, kScheduleBrowse), &QPushButton::clicked, this,
            &CCheckDlg::OnBnClickedBrowse);
    connect(FindControlAs<QPushButton>(this, kCheckButton), &QPushButton::clicked, this,
            &CCheckDlg::OnBnClickedCheck);
    // Only a choice the user makes in the list hands a program back.
    connect(m_programList, &QComboBox::activated, this, &CCheckDlg::OnCbnSelchangeProgram);
    // Enter in the field, or the field losing the focus, would make the list pick a program that
    // matches the typed text (ignoring case, or completed) and report it as chosen. Enter acts on
    // the window instead, and the list does not follow the end of an edit.
    m_programList->installEventFilter(this);
    // A filter sees just the events of the object it is installed on, and the list and its line
    // edit are two objects.
    m_programList->lineEdit()->installEventFilter(this);
    // The line edit exists only since setEditable(true); replacing it later would bring the
    // connection back.
    disconnect(m_programList->lineEdit(), &QLineEdit::editingFinished, nullptr, nullptr);
}

void CCheckDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Dialog"));
    // With CustomizeWindowHint the title bar gets what is listed here and no default extras.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    DialogUnits units(font());

    const auto label = [&](const QString& text, int x, int y, int w, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        units.Place(l, x, y, w, 8);
        l->setBuddy(buddy);
    };
    const auto button = [&](const QString& text, int id, int x, int y, int w, int h) {
        auto* b = new QPushButton(text, this);
        // QDialog would otherwise let Enter press a button by itself; here HandleEnterKey decides.
        b->setAutoDefault(false);
        // The dots go from the name, so "Browse..." is registered as "Browse".
        SetControlId(b, id, QString(text).remove(QLatin1Char('.')));
        units.Place(b, x, y, w, h);
    };

    m_address = new Ipv4AddressEdit(this);
    SetControlId(m_address, kAddressControl, QStringLiteral("Splicer IP address"));
    units.Place(m_address, 70, 7, 100, 15);
    label(QStringLiteral("Splicer IP address:"), 7, 9, 60, m_address);
    m_pathEdit = new QLineEdit(this);
    label(QStringLiteral("FTP root folder (FTP server local path):"), 7, 27, 126, m_pathEdit);
    button(QStringLiteral("Browse..."), kScheduleBrowse, 252, 22, 50, 14);
    // Browse is the one way to change the path, which keeps the field equal to m_ftpRootPath.
    m_pathEdit->setReadOnly(true);
    SetControlId(m_pathEdit, kFtpRootEdit, QStringLiteral("FTP root folder"));
    units.Place(m_pathEdit, 7, 39, 295, 14);
    m_programList = new QComboBox(this);
    m_programList->setEditable(true);
    m_programList->setInsertPolicy(QComboBox::NoInsert);  // typed text is never handed back
    m_programList->setMaxVisibleItems(30);
    SetControlId(m_programList, kProgramList, QStringLiteral("Current program"));
    units.PlaceDropDown(m_programList, 70, 63, 56, 66);
    label(QStringLiteral("Current program:"), 10, 64, 57, m_programList);
    button(QStringLiteral("Check"), kCheckButton, 7, 87, 295, 35);
    units.SizeWindow(this, 309, 129);

    // Template order is the tab order, but the labels are made after their controls.
    setTabOrder(m_address->Field(3), FindControl(this, kScheduleBrowse));
    // Each call puts its second widget right after its first, so the calls must follow the chain:
    // address, Browse, path, list, Check.
    setTabOrder(FindControl(this, kScheduleBrowse), m_pathEdit);
    setTabOrder(m_pathEdit, m_programList);
    setTabOrder(m_programList, FindControl(this, kCheckButton));
}

void CCheckDlg::OnInitDialog()
{
    // m_ip keeps the text it was given until a field changes or Check is pressed.
    m_address->SetAddress(ReadDottedAddress(m_ip.toStdString()));
    m_pathEdit->setText(m_ftpRootPath);
    m_programList->setEditText(m_currentProgram);
    m_address->setFocus(Qt::OtherFocusReason);
}

void CCheckDlg::OnIpnFieldchangedAddress()
{
    m_ip = QString::fromStdString(FormatDottedAddress(m_address->Address()));
}

void CCheckDlg::OnBnClickedBrowse()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Choose a file in the FTP root");
    request.initialPath = m_ftpRootPath;
    request.filters = {QStringLiteral("XML files (*.xml)"), QStringLiteral("All files (*.*)")};
    request.defaultSuffix = QStringLiteral("xml");
    request.mustExist = false;  // any name in an existing folder
    const QStringList chosen = m_prompts.ChooseFilesToOpen(this, request);
    // Cancelling gives an empty list, tested first because front() needs an element. Either
    // failure leaves the old path standing.
    if (chosen.isEmpty() || !FolderOfPathExists(chosen.front()))
        return;
    // The chosen file's whole path is kept; FtpRootOf derives the root from it at each check.
    m_ftpRootPath = chosen.front();
    m_pathEdit->setText(m_ftpRootPath);
}

void CCheckDlg::OnCbnSelchangeProgram(int index)
{
    if (index >= 0)
        m_currentProgram = m_programList->itemText(index);
}

void CCheckDlg::OnBnClickedCheck()
{
    const Ipv4Address address = m_address->Address();
    // Stored again so that IP() gives the address checked even when no field was edited.
    m_ip = QString::fromStdString(FormatDottedAddress(address));
    const FtpCheckReport report =
        CheckFtpFolder(FtpRootOf(m_ftpRootPath.toStdString()), address, m_credentials, m_fileSystem);

    // The list is refilled before the report is shown. It is sorted without regard to case.
    QStringList names;
    for (const std::string& name : report.programNames)
        names << QString::fromStdString(name);
    // Stable, so names that differ only in case keep the report's order: b, A, a becomes A, a, b.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_programList->clear();
    m_programList->addItems(names);
    // clear() emptied the edit text too, so the current program is put back when nothing was
    // found. Otherwise the first name is shown, but m_currentProgram stays as it was:
    // setCurrentIndex does not emit activated.
    if (names.isEmpty())
        m_programList->setEditText(m_currentProgram);
    else
        m_programList->setCurrentIndex(0);

    m_prompts.ShowMessage(this, ToQString(kFtpCheckCaption), QString::fromStdString(report.text),
                          report.error ? MessageIcon::Error : MessageIcon::None);
}

// While the list is dropped down its keys pass through, so Enter can still pick the highlighted
// entry.
bool CCheckDlg::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_programList || watched == m_programList->lineEdit()) &&
        event->type() == QEvent::KeyPress && !m_programList->view()->isVisible())
        return HandleEnterKey(*this, *static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// Keys that HandleEnterKey does not take, such as Escape, keep QDialog's own behaviour.
void CCheckDlg::keyPressEvent(QKeyEvent* event)
{
    if (!HandleEnterKey(*this, *event))
        QDialog::keyPressEvent(event);
}

}  // namespace quorlin
