#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QFontMetrics;
class QPainter;

namespace quorlin {

class AdColours;
struct DayPicture;

// One broadcast day as a picture: a 24-hour axis from the day's beginning (longer on a day the
// clock repeats an hour), each avail drawn at its time as a column of its spots stacked from the
// bottom, one colour per ad, against a dashed line at the spot budget, with a legend of the day's
// ads. Where the avails lie too close to be drawn one by one (a short period), each column of the
// picture stands for a span of time instead and shows how full its avails are on average, in the
// shares of its ads, with a mark at its emptiest avail. Hovering over it tells the nearest avail's
// time and spots, and in a span, how full the span is.
class DayTimelineView : public QWidget {
    Q_OBJECT

public:
    // The colours must outlive the view.
    explicit DayTimelineView(const AdColours& colours, QWidget* parent = nullptr);
    ~DayTimelineView() override;

    void SetDay(DayPicture day);
    const DayPicture& Day() const { return *m_day; }
    int AvailCount() const;
    QColor ColourOf(const std::string& ad) const;

    // Whether the avails are drawn in spans of time, at the view's width.
    bool DrawsSpans() const;
    // What hovering at the point tells; empty away from every avail.
    QString ToolTipAt(const QPoint& point) const;
    // The x at which the avail's column begins.
    int AvailX(std::size_t avail) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect PlotArea() const;
    // The top left of each ad's swatch in the legend, in the order of the ads: one line of
    // swatches, wrapping as the width needs.
    std::vector<QPoint> LegendPlaces() const;
    QString LegendLabel(const std::string& ad, const QFontMetrics& metrics) const;
    int LegendHeight() const;
    int Y(std::int64_t seconds, const QRect& plot) const;
    int Y(double seconds, const QRect& plot) const;
    int OffsetX(std::int64_t offset, const QRect& plot) const;
    // The seconds from the day's start that x stands for: OffsetX the other way.
    double XOffset(int x, const QRect& plot) const;
    // The pixels between the first two avails; none with fewer than two.
    std::optional<double> FirstGapWidth(const QRect& plot) const;
    bool DrawsSpans(const QRect& plot) const;
    // The span of time a column of the picture stands for when it draws spans, in seconds.
    double SecondsPerColumn(const QRect& plot) const;
    // Faint is the colour of the hour lines, which also marks an avail without spots.
    void PaintAvails(QPainter& painter, const QRect& plot, const QColor& faint) const;
    void PaintSpans(QPainter& painter, const QRect& plot) const;
    // The avails whose start lies in [from, to) seconds from the day's start.
    std::pair<std::size_t, std::size_t> AvailsBetween(double from, double to) const;
    // The avail nearest to the offset, in seconds from the day's start.
    std::optional<std::size_t> NearestAvail(double offset) const;

    const AdColours& m_colours;
    std::unique_ptr<DayPicture> m_day;
    std::vector<QColor> m_adColours;  // of m_day.ads
    std::int64_t m_span = std::int64_t{24} * 3600;  // the axis: 24 hours, or the day when it is longer
    std::int64_t m_scale = 1;  // seconds of spots at the top of the plot
};

}  // namespace quorlin
