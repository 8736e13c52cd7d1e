/*
 * Reads a schedule's date and time texts back into numbers, and formats dates with dashes. Both
 * parsers take fixed-width fields through one digit reader, then check the calendar, returning
 * nothing on any mismatch.
 */
#include "schedule/ScheduleValueText.h"

#include "schedule/TimeFormat.h"

#include <limits>

namespace quorlin {
namespace {

// On failure value may already hold part of the number, so it counts only after true.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value)
{
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool IsRealDate(const CalendarDate& date)
{
    // The month must be checked first because it indexes kDays below.
    if (date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year but 1900 is not, so 1900-02-29 is refused.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    return date.day <= kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
}

}  // namespace

std::optional<IsoDateTimeText> ParseIsoDateTime(std::string_view text)
{
    IsoDateTimeText parsed;
    LocalDateTime& l = parsed.local;
    // The length test precedes text[4], keeping the direct indexes inside the text.
    if (!Digits(text, 0, 4, l.date.year) || text.size() < 19 || text[4] != '-' ||
        !Digits(text, 5, 2, l.date.month) || text[7] != '-' || !Digits(text, 8, 2, l.date.day) ||
        text[10] != 'T' || !Digits(text, 11, 2, l.time.hour) || text[13] != ':' ||
        !Digits(text, 14, 2, l.time.minute) || text[16] != ':' || !Digits(text, 17, 2, l.time.second))
        return std::nullopt;
    // Digits yields no negatives, so upper limits suffice; second 60 is refused.
    if (!IsRealDate(l.date) || l.time.hour > 23 || l.time.minute > 59 || l.time.second > 59)
        return std::nullopt;
    // The suffix is kept unchecked and may be empty.
    parsed.suffix = text.substr(19);
    return parsed;
}

std::optional<CalendarDate> ParseBroadcastDate(std::string_view text)
{
    CalendarDate date;
    if (text.size() != 8 || !Digits(text, 0, 4, date.year) || !Digits(text, 4, 2, date.month) ||
        !Digits(text, 6, 2, date.day) || !IsRealDate(date))
        return std::nullopt;
    return date;
}

std::string DateText(const CalendarDate& date)
{
    std::string text;
    AppendPadded(text, date.year, 4);
    text += '-';
    AppendPadded(text, date.month, 2);
    text += '-';
    AppendPadded(text, date.day, 2);
    return text;
}

}  // namespace quorlin
