/*
 * Draws one day's avails along a time axis as stacks of coloured ad time, with a legend above and
 * the spot budget as a dashed line, and answers tool tips from the same geometry. SetDay takes the
 * day and derives the span, the vertical scale and the ad colours; painting and tool tips only
 * read them. The plot's place depends on how the legend wraps, hence on width and font, so
 * PlotArea works it out anew instead of storing it. Where avails stand too close, DrawsSpans
 * switches both picture and tip from single avails to narrow columns of averages.
 */
#include "ui/DayTimelineView.h"

#include "airtime/DayPicture.h"
#include "airtime/TableText.h"
#include "app/QtConversion.h"

#include "ui/AdColours.h"
#include "ui/PreviewTables.h"
#include "ui/ToolTipText.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace quorlin {
namespace {

constexpr int kMargin = 8;
constexpr int kAxisHeight = 18;
// The plot and the legend both start here; the strip to the left holds the scale and budget texts.
constexpr int kLeftLabels = 44;
// Avails closer than this are drawn in spans: a column of one or two pixels shows neither its
// ads nor the gaps between avails.
constexpr double kNarrowestAvail = 4.0;
// PaintSpans and ToolTipAt must cut the plot into the same columns, or a tip would tell of another
// column than the one under the pointer.
constexpr int kSpanWidth = 2;

QString Name(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// Starts with an empty day, so that m_day is not null before the first SetDay: the other methods
// read it without a check.
DayTimelineView::DayTimelineView(const AdColours& colours, QWidget* parent)
    : QWidget(parent), m_colours(colours), m_day(std::make_unique<DayPicture>())
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Defined where DayPicture is a complete type, which the unique_ptr needs to delete it.
DayTimelineView::~DayTimelineView() = default;

int DayTimelineView::AvailCount() const
{
    return static_cast<int>(m_day->avails.size());
}

// Everything derived from the day is renewed here together. The colours run parallel to the day's
// ads, and a spot's ad number indexes both, so replacing one without the other would paint wrong
// colours or read past the end.
void DayTimelineView::SetDay(DayPicture day)
{
    *m_day = std::move(day);
    // The end counts as the day's last second, hence the + 1: an end 89999 s after the start gives
    // 90000 s, 25 hours. A shorter day still gets 24 hours of axis.
    m_span = std::max<std::int64_t>(std::int64_t{24} * 3600, m_day->end - m_day->start + 1);
    std::int64_t fullest = 0;
    for (const DayPicture::Avail& avail : m_day->avails)
        fullest = std::max(fullest, avail.seconds);
    // The scale covers the fullest avail as well as the budget: with a budget of 120 s and an
    // avail of 150 s it is 150, so the overfull avail rises above the budget line. The 1 keeps Y
    // from dividing by zero on a day with neither.
    m_scale = std::max<std::int64_t>({1, fullest, m_day->spotBudget});
    m_adColours.clear();
    for (const std::string& ad : m_day->ads)
        m_adColours.push_back(m_colours.Of(ad));
    updateGeometry();  // the legend may take another number of lines
    update();
}

QColor DayTimelineView::ColourOf(const std::string& ad) const
{
    return m_colours.Of(ad);
}

QSize DayTimelineView::sizeHint() const
{
    return {900, 260};
}

QSize DayTimelineView::minimumSizeHint() const
{
    return {480, 180};
}

// The top left corner of each legend entry, in the order of the day's ads. An entry is a 12-pixel
// swatch, its label 16 pixels in, and a gap of 14.
std::vector<QPoint> DayTimelineView::LegendPlaces() const
{
    const QFontMetrics metrics(font());
    std::vector<QPoint> places;
    places.reserve(m_day->ads.size());
    int x = kLeftLabels;
    int y = kMargin;
    for (const std::string& ad : m_day->ads) {
        const int w = 16 + metrics.horizontalAdvance(LegendLabel(ad, metrics)) + 14;
        // An entry already at the start of a line stays there even if it is too wide; wrapping it
        // would only leave an empty line.
        if (x + w > width() - kMargin && x > kLeftLabels) {
            x = kLeftLabels;
            y += metrics.height() + 4;
        }
        places.emplace_back(x, y);
        x += w;
    }
    return places;
}

// A name too long for a line of its own is cut in the middle: its end (the extension, a version
// number) is what tells files apart. The tables below the picture and the tool tips show it whole.
QString DayTimelineView::LegendLabel(const std::string& ad, const QFontMetrics& metrics) const
{
    // What a line leaves after the margins, swatch and gap: at a width of 900 that is 818 pixels,
    // and 44 + 16 + 818 + 14 ends exactly at the right margin, 892. The floor of 48 keeps some
    // room for text in a very narrow widget.
    const int room = std::max(48, width() - kMargin - kLeftLabels - 16 - 14);
    return metrics.elidedText(Name(ad), Qt::ElideMiddle, room);
}

// The line count is read back from the last entry's place, so the line step must match the one in
// LegendPlaces. With a step of 19 and a last y of 46, (46 - 8) / 19 + 1 gives 3 lines. An empty
// legend still takes one line.
int DayTimelineView::LegendHeight() const
{
    const int line = QFontMetrics(font()).height() + 4;
    const std::vector<QPoint> places = LegendPlaces();
    const int lines = places.empty() ? 1 : (places.back().y() - kMargin) / line + 1;
    return lines * line + 4;
}

QRect DayTimelineView::PlotArea() const
{
    const int top = kMargin + LegendHeight();
    return QRect(QPoint(kLeftLabels, top), QPoint(width() - kMargin, height() - kMargin - kAxisHeight));
}

// Screen y falls as seconds rise. Four pixels stay free at the top: in a plot 204 high with a
// scale of 120, 60 s lies 100 pixels above the bottom and 120 s lies 200. Values outside the scale
// are held at its ends.
int DayTimelineView::Y(double seconds, const QRect& plot) const
{
    const double share = std::clamp(seconds / static_cast<double>(m_scale), 0.0, 1.0);
    return plot.bottom() - static_cast<int>(std::lround(share * (plot.height() - 4)));
}

int DayTimelineView::Y(std::int64_t seconds, const QRect& plot) const
{
    return Y(static_cast<double>(seconds), plot);
}

// Seconds since the day's start to a pixel, rounded toward zero: with 24 hours over 864 pixels, a
// pixel is 100 s and offset 3600 lies 36 pixels in.
int DayTimelineView::OffsetX(std::int64_t offset, const QRect& plot) const
{
    return plot.left() +
        static_cast<int>(static_cast<double>(offset) * plot.width() / static_cast<double>(m_span));
}

// The index must be below AvailCount(); it is not checked.
int DayTimelineView::AvailX(std::size_t avail) const
{
    return OffsetX(m_day->avails[avail].offset, PlotArea());
}

// The inverse of OffsetX, left unrounded; a plot squeezed to no width counts as one pixel wide.
double DayTimelineView::XOffset(int x, const QRect& plot) const
{
    return static_cast<double>(x - plot.left()) * static_cast<double>(m_span) / std::max(1, plot.width());
}

// The first gap stands for the spacing of the whole day; with fewer than two avails there is none
// to measure.
std::optional<double> DayTimelineView::FirstGapWidth(const QRect& plot) const
{
    if (m_day->avails.size() < 2)
        return std::nullopt;
    const double gap = static_cast<double>(m_day->avails[1].offset - m_day->avails[0].offset);
    return gap * plot.width() / static_cast<double>(m_span);
}

// With 24 hours over 864 pixels, avails 1800 s apart are 18 pixels apart and drawn singly; at 300
// s they are 3 apart and drawn in spans. A day with a single avail is not drawn in spans.
bool DayTimelineView::DrawsSpans(const QRect& plot) const
{
    const std::optional<double> gap = FirstGapWidth(plot);
    return gap && *gap < kNarrowestAvail;
}

bool DayTimelineView::DrawsSpans() const
{
    return DrawsSpans(PlotArea());
}

double DayTimelineView::SecondsPerColumn(const QRect& plot) const
{
    return static_cast<double>(m_span) * kSpanWidth / std::max(1, plot.width());
}

// Indexes of the avails with from <= offset < to, as first and one past the last; equal indexes
// mean none. Both searches are binary, so the avails must be in order of offset.
std::pair<std::size_t, std::size_t> DayTimelineView::AvailsBetween(double from, double to) const
{
    const auto begin = std::lower_bound(
        m_day->avails.begin(), m_day->avails.end(), from,
        [](const DayPicture::Avail& avail, double t) { return static_cast<double>(avail.offset) < t; });
    const auto end =
        std::lower_bound(begin, m_day->avails.end(), to, [](const DayPicture::Avail& avail, double t) {
            return static_cast<double>(avail.offset) < t;
        });
    return {static_cast<std::size_t>(begin - m_day->avails.begin()),
            static_cast<std::size_t>(end - m_day->avails.begin())};
}

std::optional<std::size_t> DayTimelineView::NearestAvail(double offset) const
{
    if (m_day->avails.empty())
        return std::nullopt;
    // An empty interval gives the first avail at or after the offset; the nearest is that one or
    // the one before it.
    const std::size_t after = AvailsBetween(offset, offset).first;
    if (after == 0)
        return 0;
    if (after == m_day->avails.size())
        return after - 1;
    const double toAfter = static_cast<double>(m_day->avails[after].offset) - offset;
    const double toBefore = offset - static_cast<double>(m_day->avails[after - 1].offset);
    // A tie goes to the earlier avail: with avails at 0 and 1800 s, offset 900 gives the first.
    return toBefore <= toAfter ? after - 1 : after;
}

void DayTimelineView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect plot = PlotArea();
    const QFontMetrics metrics(font());
    const QColor text = palette().color(QPalette::Text);
    QColor faint = text;
    faint.setAlpha(50);

    // Legend.
    const std::vector<QPoint> places = LegendPlaces();
    for (std::size_t i = 0; i < m_day->ads.size(); ++i) {
        const QPoint at = places[i];
        painter.fillRect(QRect(at.x(), at.y() + 2, 12, metrics.height() - 4), m_adColours[i]);
        painter.setPen(text);
        painter.drawText(QPoint(at.x() + 16, at.y() + metrics.ascent()), LegendLabel(m_day->ads[i], metrics));
    }

    // Hours: a line every hour, a label where there is room.
    const int hours = static_cast<int>((m_span + 3599) / 3600);
    // The hours one label covers, plus one: a label 30 pixels wide with its gap of 12, over 24
    // hours in 848 pixels, gives 1 + 1, a label every second hour.
    const int labelEvery = std::max(
        1, (metrics.horizontalAdvance(QStringLiteral("00:00")) + 12) * hours / std::max(1, plot.width()) + 1);
    for (int hour = 0; hour <= hours; ++hour) {
        const int hx = OffsetX(std::int64_t{hour} * 3600, plot);
        // A line at the very end of the span falls one pixel past the plot's right edge and is
        // still drawn; a started last hour can lie further out.
        if (hx > plot.right() + 1)
            break;
        painter.setPen(faint);
        painter.drawLine(hx, plot.top(), hx, plot.bottom());
        if (hour % labelEvery == 0) {
            // The label is converted from the instant, not counted from zero, so a day that starts
            // at another time than midnight is labelled from that time.
            const LocalDateTime local = ToLocalDateTime(m_day->start + static_cast<Instant>(hour) * 3600);
            const QString label = QStringLiteral("%1:%2")
                                      .arg(local.time.hour, 2, 10, QLatin1Char('0'))
                                      .arg(local.time.minute, 2, 10, QLatin1Char('0'));
            painter.setPen(text);
            // The last label keeps inside the picture.
            const int left = std::min(hx - 30, width() - 60);
            const Qt::Alignment align = (left == hx - 30 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignTop;
            painter.drawText(QRect(left, plot.bottom() + 2, 60, kAxisHeight), static_cast<int>(align.toInt()),
                             label);
        }
    }
    painter.setPen(text);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawText(QRect(0, Y(m_scale, plot) - metrics.height() / 2, kLeftLabels - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 s").arg(m_scale));

    if (DrawsSpans(plot))
        PaintSpans(painter, plot);
    else
        PaintAvails(painter, plot, faint);

    // The budget, over everything, in the text's colour: no ad has it.
    if (m_day->spotBudget > 0) {
        QPen pen(text);
        pen.setStyle(Qt::DashLine);
        pen.setWidth(2);
        painter.setPen(pen);
        // The scale is never below the budget, so this line stays inside the plot.
        const int by = Y(m_day->spotBudget, plot);
        painter.drawLine(plot.left(), by, plot.right(), by);
        painter.drawText(QRect(0, by - metrics.height() / 2, kLeftLabels - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 s").arg(m_day->spotBudget));
    }
}

void DayTimelineView::PaintAvails(QPainter& painter, const QRect& plot, const QColor& faint) const
{
    const double perAvail = FirstGapWidth(plot).value_or(12.0);
    // About seven tenths of the gap, so that neighbours stay apart: 18 pixels give a column of 12.
    // A lone avail is taken as 12 pixels apart and gets 8.
    const int columnWidth = std::clamp(static_cast<int>(perAvail * 0.7), 1, 14);
    for (const DayPicture::Avail& avail : m_day->avails) {
        const int ax = OffsetX(avail.offset, plot);
        std::int64_t below = 0;
        for (const DayPicture::Spot& spot : m_day->SpotsOf(avail)) {
            if (spot.seconds <= 0)
                continue;
            // The stack is summed in seconds and each edge converted by itself, so rounding does
            // not add up and each spot starts where the last one ended. A very short spot still
            // gets one pixel.
            const int top = Y(below + spot.seconds, plot);
            const int bottom = Y(below, plot);
            painter.fillRect(QRect(ax, top, columnWidth, std::max(1, bottom - top)), m_adColours[spot.ad]);
            below += spot.seconds;
        }
        // A faint tick tells a break without spots from a time without a break.
        if (avail.spotCount == 0) {
            painter.setPen(faint);
            painter.drawLine(ax, plot.bottom() - 3, ax + columnWidth - 1, plot.bottom() - 3);
        }
    }
}

void DayTimelineView::PaintSpans(QPainter& painter, const QRect& plot) const
{
    QColor mark = palette().color(QPalette::Text);
    mark.setAlpha(170);
    std::vector<std::int64_t> seconds(m_day->ads.size());
    const double perColumn = SecondsPerColumn(plot);
    for (int x = plot.left(); x < plot.right(); x += kSpanWidth) {
        const double from = XOffset(x, plot);
        const auto [first, end] = AvailsBetween(from, from + perColumn);
        if (first == end)
            continue;
        std::fill(seconds.begin(), seconds.end(), 0);
        // No avail exceeds the scale, so it serves as the starting value for the minimum.
        std::int64_t emptiest = m_scale;
        for (std::size_t i = first; i < end; ++i) {
            const DayPicture::Avail& avail = m_day->avails[i];
            emptiest = std::min(emptiest, avail.seconds);
            for (const DayPicture::Spot& spot : m_day->SpotsOf(avail))
                seconds[spot.ad] += std::max<std::int64_t>(spot.seconds, 0);
        }
        // The average avail of the span, its ads in the legend's order from the bottom.
        const double count = static_cast<double>(end - first);
        // Shares are summed unrounded. A share too thin for a pixel is left out here, not widened,
        // so that the column's height stays that of the average.
        double below = 0;
        for (std::size_t ad = 0; ad < seconds.size(); ++ad) {
            if (seconds[ad] == 0)
                continue;
            const double share = static_cast<double>(seconds[ad]) / count;
            const int top = Y(below + share, plot);
            const int bottom = Y(below, plot);
            if (bottom > top)
                painter.fillRect(QRect(x, top, kSpanWidth, bottom - top), m_adColours[ad]);
            below += share;
        }
        // Where one of its avails is emptier than the average shows, it is marked: an empty
        // break must not hide among full ones.
        const int emptiestY = Y(emptiest, plot);
        // Lower on screen means emptier. Three avails of 60, 60 and 0 s average 40, so the mark is
        // drawn at 0; a difference of one pixel is taken as rounding and gets no mark.
        if (emptiestY > Y(below, plot) + 1)
            painter.fillRect(QRect(x, emptiestY - 1, kSpanWidth, 2), mark);
    }
}

QString DayTimelineView::ToolTipAt(const QPoint& point) const
{
    const QRect plot = PlotArea();
    if (m_day->avails.empty() || !plot.adjusted(-4, -4, 4, 4).contains(point))
        return {};
    std::optional<std::size_t> nearest = NearestAvail(XOffset(point.x(), plot));
    if (!nearest)
        return {};
    const bool spans = DrawsSpans(plot);
    std::size_t first = 0;
    std::size_t end = 0;
    if (spans) {
        // The column under the pointer, the span of time it stands for. The avail named is one of
        // its own: at the column's left edge the nearest one may stand in the column before.
        const int column = (point.x() - plot.left()) / kSpanWidth;
        const double perColumn = SecondsPerColumn(plot);
        std::tie(first, end) = AvailsBetween(column * perColumn, (column + 1) * perColumn);
        // The clamp needs a column with avails. Example with 200 s a column and avails at 0, 150
        // and 300 s: at offset 200 the nearest is the one at 150, but the second column holds only
        // the one at 300, which is named instead.
        if (first < end)
            nearest = std::clamp(*nearest, first, end - 1);
    }
    const DayPicture::Avail& avail = m_day->avails[*nearest];
    // Between single avails there is nothing to tell; the reach of 16 pixels is counted from the
    // column's left edge.
    if (!spans && std::abs(OffsetX(avail.offset, plot) - point.x()) > 16)
        return {};
    QStringList lines;
    lines << QStringLiteral("Avail %1 at %2")
                 .arg(*nearest + 1)
                 .arg(QString::fromStdString(TimeText(avail.time)));
    for (const DayPicture::Spot& spot : m_day->SpotsOf(avail))
        lines << QStringLiteral("%1: %2 s").arg(Name(m_day->ads[spot.ad])).arg(spot.seconds);
    if (avail.spotCount == 0)
        lines << QStringLiteral("no spots");
    lines << (m_day->spotBudget > 0
                  ? QStringLiteral("%1 of %2 s of spots").arg(avail.seconds).arg(m_day->spotBudget)
                  : QStringLiteral("%1 s of spots").arg(avail.seconds));
    // Only a column of spans that holds avails gets this second part; for single avails both
    // indexes are still 0.
    if (first < end) {
        // How full the column is.
        std::int64_t filled = 0;
        std::int64_t emptiest = m_scale;
        for (std::size_t i = first; i < end; ++i) {
            filled += m_day->avails[i].seconds;
            emptiest = std::min(emptiest, m_day->avails[i].seconds);
        }
        const auto count = static_cast<std::int64_t>(end - first);
        QString line = QStringLiteral("This column: %1 avails from %2 to %3")
                           .arg(count)
                           .arg(QString::fromStdString(TimeText(m_day->avails[first].time)),
                                QString::fromStdString(TimeText(m_day->avails[end - 1].time)));
        // The column's fill is measured against the budgets of all its avails: three avails with a
        // budget of 120 s make 360, so 180 s filled is half. Without a budget there is no total to
        // divide by, and the part is left out.
        if (m_day->spotBudget > 0)
            line += QStringLiteral(", %1 % of their budget filled, the emptiest %2 s")
                        .arg(ToQString(PercentText(filled, count * m_day->spotBudget)))
                        .arg(emptiest);
        lines << QString() << line;
    }
    return ToolTipText(lines.join(QLatin1Char('\n')), this);
}

bool DayTimelineView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Asked anew for each tool tip event, so the text follows the current day and size; an
        // empty text takes away a tip still showing from another place.
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace quorlin
