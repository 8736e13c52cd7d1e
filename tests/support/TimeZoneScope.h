#pragma once

#include <optional>
#include <string>

namespace quorlin::test {

// Pins the process's local time zone for the scope's life, by its IANA name. Elsewhere this sets
// TZ; on Windows, where TZ does not move the system's zone, it pins the Windows zone of the same
// rules (and a test fails when the name has no Windows zone in the table of TimeZoneScope.cpp).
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
