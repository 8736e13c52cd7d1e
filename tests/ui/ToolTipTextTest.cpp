// Tool tip lines broken to a width: measured in the test application's own font, so the widths
// below are those of the texts they name.
#include "ui/ToolTipText.h"

#include "ui/GuiTestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace quorlin {
namespace {

QString Repeated(const QString& piece, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct BreakCase {
    const char* name;
    QString text;
    QString widthOf;  // the width: that of this text
    QString expected;  // empty: only the properties every case has are checked
};

void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << c.name;
}

class BreakToWidthTest : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakToWidthTest, BreaksOnlyWhatDoesNotFit)
{
    const BreakCase& c = GetParam();
    const QFontMetrics metrics(QApplication::font());
    const int width = metrics.horizontalAdvance(c.widthOf);
    const QString broken = BreakToWidth(c.text, metrics, width);
    if (!c.expected.isEmpty()) {
        EXPECT_EQ(broken, c.expected);
    }
    // Without the breaks it added, the text is whole; a line wider than the width is a single
    // character; no line starts inside a character.
    EXPECT_EQ(QString(broken).remove(QLatin1Char('\n')), QString(c.text).remove(QLatin1Char('\n')));
    for (const QString& line : broken.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) > width) {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
            EXPECT_EQ(characters.toNextBoundary(), line.size()) << line.toStdString();
        }
        if (!line.isEmpty()) {
            EXPECT_FALSE(line.front().isLowSurrogate()) << line.toStdString();
            EXPECT_NE(line.front().category(), QChar::Mark_NonSpacing) << line.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BreakToWidthTest,
    testing::Values(BreakCase{"short", QStringLiteral("spring-promo.ts"), QStringLiteral("spring-promo.ts"),
                              QStringLiteral("spring-promo.ts")},
                    BreakCase{"own lines kept", QStringLiteral("Avail 1 at 06:00\nspot.ts: 30 s"),
                              QStringLiteral("Avail 1 at 06:00 and more"),
                              QStringLiteral("Avail 1 at 06:00\nspot.ts: 30 s")},
                    // Broken after the last separator that fits, which lies in the second half.
                    BreakCase{"after a separator", QStringLiteral("aaaa/bbbb/cccc"),
                              QStringLiteral("aaaa/bbbb/c"), QStringLiteral("aaaa/bbbb/\ncccc")},
                    BreakCase{"a Windows path", QStringLiteral("D:\\ftp\\files\\spot.ts"),
                              QStringLiteral("D:\\ftp\\files\\sp"),
                              QStringLiteral("D:\\ftp\\files\\\nspot.ts")},
                    // A separator in the first half would leave a short line: broken where it stops fitting.
                    BreakCase{"no separator late enough", QStringLiteral("a/bbbbbbbbbbbb"),
                              QStringLiteral("a/bbbbbbb"), QStringLiteral("a/bbbbbbb\nbbbbb")},
                    BreakCase{"narrower than a character", QStringLiteral("xyz"), QStringLiteral(""),
                              QStringLiteral("x\ny\nz")},
                    // A file name as long as a name can be, with nowhere to break.
                    BreakCase{"a name without breaks",
                              Repeated(QStringLiteral("x"), 252) + QStringLiteral(".ts"),
                              Repeated(QStringLiteral("x"), 80),
                              {}},
                    BreakCase{"accents on their letters",
                              Repeated(QStringLiteral("e\u0301"), 120),
                              Repeated(QStringLiteral("e"), 33),
                              {}},
                    BreakCase{"characters outside the basic plane",
                              Repeated(QStringLiteral("\U0001F4FA"), 100),
                              Repeated(QStringLiteral("x"), 41),
                              {}}));

}  // namespace
}  // namespace quorlin
