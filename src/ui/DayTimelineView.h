#pragma once

#include "schedule/ScheduleDocument.h"

#include <QColor>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QFontMetrics;

namespace quorlin {

// One broadcast day as a picture: a 24-hour axis from the day's beginning, each avail drawn at
// its time as a column of its spots stacked from the bottom, one colour per ad, against a line
// at the spot budget. Hovering over an avail tells its time and spots.
class DayTimelineView : public QWidget {
    Q_OBJECT

public:
    struct Spot {
        std::string ad;
        std::int64_t seconds = 0;
    };
    struct Avail {
        std::int64_t offset = 0;  // seconds from the day's beginning
        QString time;  // the local clock time as written
        std::vector<Spot> spots;
        std::int64_t seconds = 0;
    };

    // ads gives the colour order; an ad of the day missing from it is added behind.
    DayTimelineView(const ScheduleDocument& day, std::optional<std::int64_t> spotBudget,
                    const std::vector<std::string>& ads, QWidget* parent = nullptr);

    int AvailCount() const { return static_cast<int>(m_avails.size()); }
    const std::vector<Avail>& Avails() const { return m_avails; }
    QColor ColourOf(const std::string& ad) const;
    // What hovering at the point tells; empty away from every avail.
    QString ToolTipAt(const QPoint& point) const;
    // The x of an avail's column, for tests and the tooltip.
    int AvailX(const Avail& avail) const;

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
    int Y(std::int64_t seconds) const;
    // The same, for a plot area already worked out (it takes the legend's text measured).
    int Y(std::int64_t seconds, const QRect& plot) const;
    int AvailX(const Avail& avail, const QRect& plot) const;

    std::vector<Avail> m_avails;
    std::vector<std::string> m_ads;
    std::map<std::string, QColor> m_colours;
    std::optional<std::int64_t> m_budget;
    std::int64_t m_span = std::int64_t{24} * 3600;  // the axis: 24 hours, or the day when it is longer
    std::int64_t m_scale = 1;  // seconds of spots at the top of the plot
    std::int64_t m_dayStart = 0;  // the instant the day begins
};

}  // namespace quorlin
