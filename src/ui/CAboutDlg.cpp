/*
 * Builds the whole About box in its constructor: DialogUnits, made from the dialog's font, places
 * each child at set positions, and the window icon is drawn last, at the size its label was given.
 */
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
    // CustomizeWindowHint drops the default title-bar hints, so the title, system menu and close
    // button have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    DialogUnits units(font());

    auto* icon = new QLabel(this);
    units.Place(icon, 14, 14, 21, 20);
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
    units.SizeWindow(this, 170, 62);

    // The shorter side keeps the pixmap square and inside a box of 21 by 20 units.
    const int side = std::min(icon->width(), icon->height());  // the icon's box is settled now
    icon->setPixmap(QApplication::windowIcon().pixmap(QSize(side, side)));
}

}  // namespace quorlin
