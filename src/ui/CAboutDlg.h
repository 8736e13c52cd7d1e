#pragma once

#include <QDialog>

namespace quorlin {

// The About box: the program's icon, name and version, and its rights notice.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace quorlin
