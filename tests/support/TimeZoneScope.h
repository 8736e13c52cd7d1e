#pragma once

#include <optional>
#include <string>

namespace quorlin::test {

// Pins the process's local time zone (the TZ variable) for the scope's life.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> m_previous;
};

}  // namespace quorlin::test
