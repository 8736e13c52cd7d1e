/*
 * Turns instants, dates and second counts into the fixed-width text of a schedule. The Format
 * functions convert an instant to local time where needed, start an empty string and hand it to
 * the matching Append function, which adds to the end of the caller's buffer and leaves what is
 * there alone. Fields go through AppendPadded, except that a date-time whose fields all have their
 * usual width is built in one piece.
 */
#include "schedule/TimeFormat.h"

#include <charconv>

namespace quorlin {

// The width is a minimum, so nothing is cut off: 12345 in width 4 stays "12345", and -5 in width 2
// is "-5" with no zero.
void AppendPadded(std::string& out, std::int64_t value, int width)
{
    if (width == 2 && value >= 0 && value < 100) {  // months, days and clock fields: most calls
        const char pair[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        out.append(pair, 2);
        return;
    }
    char digits[24];
    const bool negative = value < 0;
    // Through unsigned, so that the lowest value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    // The largest 64-bit magnitude has 20 digits, so the buffer always suffices and the error code
    // needs no look. No terminator is written; end marks the length.
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int length = static_cast<int>(end - digits);
    if (negative)
        out += '-';
    const int zeros = width - length - (negative ? 1 : 0);
    if (zeros > 0)
        out.append(static_cast<std::size_t>(zeros), '0');
    out.append(digits, end);
}

void AppendIsoDateTime(std::string& out, const LocalDateTime& local, std::string_view suffix)
{
    const CalendarDate& d = local.date;
    const TimeOfDay& t = local.time;
    const auto twoDigits = [](int v) { return v >= 0 && v < 100; };
    // Values outside these ranges take the field-by-field path below, where a field may grow wider
    // than usual.
    if (d.year >= 0 && d.year < 10000 && twoDigits(d.month) && twoDigits(d.day) && twoDigits(t.hour) &&
        twoDigits(t.minute) && twoDigits(t.second)) {
        // Every field in its usual width: put together at once, as a schedule holds one per avail.
        char text[19];
        // Fills from the last digit back, so the value must be non-negative and fit the width, as
        // the condition above ensures.
        const auto put = [&text](int at, int value, int width) {
            for (int i = at + width - 1; i >= at; --i, value /= 10)
                text[i] = static_cast<char>('0' + value % 10);
        };
        put(0, d.year, 4);
        text[4] = '-';
        put(5, d.month, 2);
        text[7] = '-';
        put(8, d.day, 2);
        text[10] = 'T';
        put(11, t.hour, 2);
        text[13] = ':';
        put(14, t.minute, 2);
        text[16] = ':';
        put(17, t.second, 2);
        out.append(text, sizeof text);
        out += suffix;
        return;
    }
    AppendPadded(out, d.year, 4);
    out += '-';
    AppendPadded(out, d.month, 2);
    out += '-';
    AppendPadded(out, d.day, 2);
    out += 'T';
    AppendPadded(out, t.hour, 2);
    out += ':';
    AppendPadded(out, t.minute, 2);
    out += ':';
    AppendPadded(out, t.second, 2);
    out += suffix;
}

void AppendBroadcastDate(std::string& out, const CalendarDate& date)
{
    AppendPadded(out, date.year, 4);
    AppendPadded(out, date.month, 2);
    AppendPadded(out, date.day, 2);
}

// Each field is the count in its unit less what the next larger unit holds: 90061 seconds is 25
// hours less 24, 1501 minutes less 1500 and 90061 seconds less 90060, giving "01010100".
void AppendDuration(std::string& out, std::int64_t s)
{
    // Divisions truncate toward zero, so negative counts give negative fields.
    AppendPadded(out, s / 3600 - (s / 86400) * 24, 2);
    AppendPadded(out, s / 60 - (s / 3600) * 60, 2);
    AppendPadded(out, s - (s / 60) * 60, 2);
    out += "00";
}

std::string FormatIsoDateTime(Instant instant, std::string_view suffix)
{
    std::string text;
    AppendIsoDateTime(text, ToLocalDateTime(instant), suffix);
    return text;
}

std::string FormatBroadcastDate(Instant instant)
{
    std::string text;
    AppendBroadcastDate(text, ToLocalDateTime(instant).date);
    return text;
}

std::string FormatDuration(std::int64_t seconds)
{
    std::string text;
    AppendDuration(text, seconds);
    return text;
}

}  // namespace quorlin
