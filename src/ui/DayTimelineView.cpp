#include "ui/DayTimelineView.h"

#include "schedule/AvailInstantReader.h"
#include "schedule/LocalClockInstants.h"
#include "schedule/ScheduleValueText.h"
#include "ui/ToolTipText.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <limits>
#include <utility>

namespace quorlin {
namespace {

constexpr int kMargin = 8;
constexpr int kAxisHeight = 18;
constexpr int kLeftLabels = 44;

// Colours that stay apart from each other and from the budget line, on light and dark themes.
QColor PaletteColour(std::size_t index)
{
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                     QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd),
                                     QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2),
                                     QColor(0x17, 0xbe, 0xcf), QColor(0xbc, 0xbd, 0x22),
                                     QColor(0x7f, 0x7f, 0x7f), QColor(0xd6, 0x27, 0x28)};
    constexpr std::size_t count = sizeof colours / sizeof colours[0];
    QColor colour = colours[index % count];
    // Past the palette, the same hues again, lighter.
    return index < count ? colour : colour.lighter(100 + 30 * static_cast<int>(index / count));
}

QString Name(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

DayTimelineView::DayTimelineView(const ScheduleDocument& day, std::optional<std::int64_t> spotBudget,
                                 const std::vector<std::string>& ads, QWidget* parent)
    : QWidget(parent), m_ads(ads), m_budget(spotBudget)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    // The day's start is the first instant its clock text names, as the writer begins a day.
    const std::vector<Instant> begins = InstantsOfClockText(day.root.Value("begDateTime"));
    m_dayStart = begins.empty() ? 0 : begins.front();
    if (!begins.empty()) {
        const std::vector<Instant> ends = InstantsOfClockText(day.root.Value("endDateTime"));
        if (!ends.empty())
            m_span = std::max<std::int64_t>(m_span, ends.back() - m_dayStart + 1);
    }

    AvailInstantReader reader(m_dayStart);
    std::int64_t fullest = 0;
    day.ForEachAvail([&](const ScheduleWindow& window, const ScheduleAvail& read) {
        const AvailInstantReader::Reading at = reader.Next(window, read);
        if (at.outcome != AvailInstantReader::Outcome::Read)
            return;
        const std::string_view startText = read.node.Value("availStart");
        Avail avail;
        avail.offset = at.start - m_dayStart;
        avail.time = QString::fromStdString(std::string(startText.substr(11, 8)));
        for (const ScheduleSpot& spot : read.spots) {
            const std::int64_t seconds = ParseAdIdSeconds(spot.node.Value("adId")).value_or(0);
            avail.spots.push_back({std::string(spot.node.Value("spotId")), seconds});
            avail.seconds += std::max<std::int64_t>(seconds, 0);
            if (std::find(m_ads.begin(), m_ads.end(), avail.spots.back().ad) == m_ads.end())
                m_ads.push_back(avail.spots.back().ad);
        }
        fullest = std::max(fullest, avail.seconds);
        m_avails.push_back(std::move(avail));
    });
    m_scale = std::max<std::int64_t>({1, fullest, m_budget.value_or(0)});
    for (std::size_t i = 0; i < m_ads.size(); ++i)
        m_colours[m_ads[i]] = PaletteColour(i);
}

QColor DayTimelineView::ColourOf(const std::string& ad) const
{
    const auto it = m_colours.find(ad);
    return it == m_colours.end() ? QColor(Qt::gray) : it->second;
}

QSize DayTimelineView::sizeHint() const
{
    return {900, 260};
}

QSize DayTimelineView::minimumSizeHint() const
{
    return {480, 180};
}

std::vector<QPoint> DayTimelineView::LegendPlaces() const
{
    const QFontMetrics metrics(font());
    std::vector<QPoint> places;
    places.reserve(m_ads.size());
    int x = kLeftLabels;
    int y = kMargin;
    for (const std::string& ad : m_ads) {
        const int w = 16 + metrics.horizontalAdvance(LegendLabel(ad, metrics)) + 14;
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
// number) is what tells files apart. The table below the picture and the tool tips show it whole.
QString DayTimelineView::LegendLabel(const std::string& ad, const QFontMetrics& metrics) const
{
    const int room = std::max(48, width() - kMargin - kLeftLabels - 16 - 14);
    return metrics.elidedText(Name(ad), Qt::ElideMiddle, room);
}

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

int DayTimelineView::Y(std::int64_t seconds) const
{
    return Y(seconds, PlotArea());
}

int DayTimelineView::Y(std::int64_t seconds, const QRect& plot) const
{
    const double share = std::clamp(static_cast<double>(seconds) / static_cast<double>(m_scale), 0.0, 1.0);
    return plot.bottom() - static_cast<int>(share * (plot.height() - 4));
}

int DayTimelineView::AvailX(const Avail& avail) const
{
    return AvailX(avail, PlotArea());
}

int DayTimelineView::AvailX(const Avail& avail, const QRect& plot) const
{
    return plot.left() +
        static_cast<int>(static_cast<double>(avail.offset) * plot.width() / static_cast<double>(m_span));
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
    for (std::size_t i = 0; i < m_ads.size(); ++i) {
        const QPoint at = places[i];
        painter.fillRect(QRect(at.x(), at.y() + 2, 12, metrics.height() - 4), ColourOf(m_ads[i]));
        painter.setPen(text);
        painter.drawText(QPoint(at.x() + 16, at.y() + metrics.ascent()), LegendLabel(m_ads[i], metrics));
    }

    // Hours: a line every hour, a label where there is room.
    const int hours = static_cast<int>((m_span + 3599) / 3600);
    const int labelEvery = std::max(
        1, (metrics.horizontalAdvance(QStringLiteral("00:00")) + 12) * hours / std::max(1, plot.width()) + 1);
    for (int hour = 0; hour <= hours; ++hour) {
        const int hx = plot.left() +
            static_cast<int>(static_cast<double>(hour) * 3600 * plot.width() / static_cast<double>(m_span));
        if (hx > plot.right() + 1)
            break;
        painter.setPen(faint);
        painter.drawLine(hx, plot.top(), hx, plot.bottom());
        if (hour % labelEvery == 0) {
            const LocalDateTime local = ToLocalDateTime(m_dayStart + static_cast<Instant>(hour) * 3600);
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
    painter.drawText(QRect(0, Y(m_scale) - metrics.height() / 2, kLeftLabels - 4, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 s").arg(m_scale));

    // Avails: columns as wide as the gap to the next allows.
    const double perAvail = m_avails.size() > 1 ? static_cast<double>(plot.width()) *
            static_cast<double>(m_avails[1].offset - m_avails[0].offset) / static_cast<double>(m_span)
                                                : 12.0;
    const int columnWidth = std::clamp(static_cast<int>(perAvail * 0.7), 1, 14);
    // The rows an avail's column covers, as the loop below fills them: from the top of its last
    // spot down to the lowest row any of its spots reaches; empty when it has no spot to fill.
    const auto covered = [&](const Avail& avail) {
        int top = std::numeric_limits<int>::max();
        int end = std::numeric_limits<int>::min();
        std::int64_t below = 0;
        for (const Spot& spot : avail.spots) {
            if (spot.seconds <= 0)
                continue;
            const int spotTop = Y(below + spot.seconds, plot);
            top = std::min(top, spotTop);
            end = std::max(end, spotTop + std::max(1, Y(below, plot) - spotTop));
            below += spot.seconds;
        }
        return std::pair{top, end};
    };
    // At a short period many avails share a column of pixels. The colours are opaque, so an avail
    // whose rows the next avail in the same column covers entirely would be painted over: it is
    // left out, which leaves the picture as it was and spares most of a day's ten thousand avails.
    std::pair<int, int> next = m_avails.empty() ? std::pair{0, 0} : covered(m_avails.front());
    for (std::size_t i = 0; i < m_avails.size(); ++i) {
        const Avail& avail = m_avails[i];
        const int ax = AvailX(avail, plot);
        const std::pair<int, int> rows = next;
        if (i + 1 < m_avails.size()) {
            next = covered(m_avails[i + 1]);
            if (!avail.spots.empty() && AvailX(m_avails[i + 1], plot) == ax && next.first <= rows.first &&
                next.second >= rows.second)
                continue;
        }
        std::int64_t below = 0;
        for (const Spot& spot : avail.spots) {
            if (spot.seconds <= 0)
                continue;
            const int top = Y(below + spot.seconds, plot);
            const int bottom = Y(below, plot);
            painter.fillRect(QRect(ax, top, columnWidth, std::max(1, bottom - top)), ColourOf(spot.ad));
            below += spot.seconds;
        }
        if (avail.spots.empty()) {
            painter.setPen(faint);
            painter.drawLine(ax, plot.bottom() - 3, ax + columnWidth - 1, plot.bottom() - 3);
        }
    }

    // The budget, over everything.
    if (m_budget) {
        QPen pen(QColor(0xd6, 0x27, 0x28));
        pen.setStyle(Qt::DashLine);
        pen.setWidth(2);
        painter.setPen(pen);
        const int by = Y(*m_budget);
        painter.drawLine(plot.left(), by, plot.right(), by);
        painter.drawText(QRect(0, by - metrics.height() / 2, kLeftLabels - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 s").arg(*m_budget));
    }
}

QString DayTimelineView::ToolTipAt(const QPoint& point) const
{
    if (m_avails.empty() || !PlotArea().adjusted(-4, -4, 4, 4).contains(point))
        return {};
    const auto nearest =
        std::min_element(m_avails.begin(), m_avails.end(), [&](const Avail& a, const Avail& b) {
            return std::abs(AvailX(a) - point.x()) < std::abs(AvailX(b) - point.x());
        });
    if (std::abs(AvailX(*nearest) - point.x()) > 16)
        return {};
    QStringList lines;
    lines << QStringLiteral("Avail %1 at %2").arg(nearest - m_avails.begin() + 1).arg(nearest->time);
    for (const Spot& spot : nearest->spots)
        lines << QStringLiteral("%1: %2 s").arg(Name(spot.ad)).arg(spot.seconds);
    if (nearest->spots.empty())
        lines << QStringLiteral("no spots");
    lines << (m_budget ? QStringLiteral("%1 of %2 s of spots").arg(nearest->seconds).arg(*m_budget)
                       : QStringLiteral("%1 s of spots").arg(nearest->seconds));
    return ToolTipText(lines.join(QLatin1Char('\n')), this);
}

bool DayTimelineView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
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
