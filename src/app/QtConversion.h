#pragma once

#include "clock/LocalTime.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <string>
#include <string_view>
#include <vector>

// Between Qt's types and the logic's: the logic's texts are UTF-8, its dates and times plain
// fields. The windows and quorlin-cli convert through these and nowhere else.
namespace quorlin {

inline QString ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Texts from Qt as the UTF-8 strings the logic takes, such as the paths a user chose.
inline std::vector<std::string> ToUtf8(const QStringList& texts)
{
    std::vector<std::string> utf8;
    utf8.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        utf8.push_back(text.toStdString());
    return utf8;
}

inline QDate ToQDate(const CalendarDate& date)
{
    return QDate(date.year, date.month, date.day);
}

inline CalendarDate FromQDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

inline QTime ToQTime(const TimeOfDay& time)
{
    return QTime(time.hour, time.minute, time.second);
}

inline TimeOfDay FromQTime(const QTime& time)
{
    return {time.hour(), time.minute(), time.second()};
}

}  // namespace quorlin
