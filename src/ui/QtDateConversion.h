/*
 * Converts calendar dates and times of day between the program's own structs and Qt's types, field
 * by field.
 */
#pragma once

#include "schedule/LocalTime.h"

#include <QDate>
#include <QTime>

namespace quorlin {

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
    // Milliseconds are dropped: 10:20:30.900 comes back as 10:20:30.
    return {time.hour(), time.minute(), time.second()};
}

}  // namespace quorlin
