/*
 * Breaks long tool tip text into lines that fit the screen of the widget it belongs to, or the
 * primary screen without one. ToolTipText picks the width and font, BreakToWidth works through the
 * text's own lines, and FirstPiece finds where to cut each one that is too wide.
 */
#include "ui/ToolTipText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QToolTip>
#include <QWidget>

namespace quorlin {
namespace {

bool IsBreakAfter(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(' ') ||
        c == QLatin1Char('_') || c == QLatin1Char('-');
}

// The length of the first piece of a line too wide for the width: at least one character.
qsizetype FirstPiece(const QString& line, const QFontMetrics& metrics, int width)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    qsizetype fits = 0;
    qsizetype breakAfter = 0;
    // Steps by whole graphemes, so a letter and its combining accent aren't parted.
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        if (fits > 0 && metrics.horizontalAdvance(line.left(end)) > width)
            break;
        fits = end;
        if (IsBreakAfter(line[end - 1]))
            breakAfter = end;
    }
    // A break in the first half would leave a stubby line: with 40 characters fitting, one after
    // 30 is used, one after 12 isn't.
    return breakAfter > fits / 2 ? breakAfter : fits;
}

}  // namespace

QString BreakToWidth(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList pieces;
    for (QString rest : text.split(QLatin1Char('\n'))) {
        while (metrics.horizontalAdvance(rest) > width) {
            const qsizetype piece = FirstPiece(rest, metrics, width);
            // A lone character wider than the width can't be cut further; it is added below as it
            // is.
            if (piece >= rest.size())
                break;
            pieces << rest.left(piece);
            rest.remove(0, piece);
        }
        pieces << rest;
    }
    return pieces.join(QLatin1Char('\n'));
}

QString ToolTipText(const QString& text, const QWidget* over)
{
    const QScreen* screen = over ? over->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return text;
    return BreakToWidth(text, QFontMetrics(QToolTip::font()), screen->availableGeometry().width() * 9 / 10);
}

}  // namespace quorlin
