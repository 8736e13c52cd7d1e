#pragma once

#include "common/FileSystem.h"
#include "ftpcheck/FtpCredentials.h"
#include "ui/UserPrompts.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace quorlin {

class Ipv4AddressEdit;

// Where the operator enters the ad insertion system's address, picks a file inside the FTP root,
// checks that root and chooses one of the programs found. Whoever opened it reads IP() and
// CurrentProgram() back after it has closed, however it was closed.
class CCheckDlg : public QDialog {
    Q_OBJECT

public:
    CCheckDlg(QString ip, QString ftpRootPath, QString currentProgram, FtpCredentials credentials,
              UserPrompts& prompts, FileSystem& fileSystem, QWidget* parent = nullptr);

    const QString& IP() const { return m_ip; }
    const QString& FtpRootPath() const { return m_ftpRootPath; }
    const QString& CurrentProgram() const { return m_currentProgram; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void OnInitDialog();
    void OnIpnFieldchangedAddress();
    void OnBnClickedBrowse();
    void OnCbnSelchangeProgram(int index);
    void OnBnClickedCheck();

    Ipv4AddressEdit* m_address = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QComboBox* m_programList = nullptr;

    QString m_ip;
    QString m_ftpRootPath;
    QString m_currentProgram;
    FtpCredentials m_credentials;
    UserPrompts& m_prompts;
    FileSystem& m_fileSystem;
};

}  // namespace quorlin
