#include "ui/CAboutDlg.h"

#include "app/BuildInfo.h"
#include "ui/DialogUnits.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace quorlin {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Quorlin"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const DialogUnits units(font());
    setFixedSize(units.X(170), units.Y(62));

    auto* icon = new QLabel(this);
    const QRect iconRect = units.Rect(14, 14, 21, 20);
    icon->setGeometry(iconRect);
    const int side = std::min(iconRect.width(), iconRect.height());
    icon->setPixmap(QApplication::windowIcon().pixmap(QSize(side, side)));
    icon->setAccessibleName(QStringLiteral("Quorlin"));

    for (const auto& [text, y] :
         {std::pair{QStringLiteral("Quorlin, Version %1").arg(QLatin1String(kProgramVersion)), 14},
          std::pair{QStringLiteral("Copyright (C) 2017"), 26}}) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);  // ampersands shown as typed
        units.Place(label, 42, y, 114, 8);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    units.Place(ok, 113, 41, 50, 14);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace quorlin
