/*
 * Switches the process's local time zone and puts the former one back when the scope ends. The
 * constructor saves the current zone name before SetZone applies the new one, and the destructor
 * applies the saved name. The zone belongs to the whole process, so scopes must end in the reverse
 * order of their start, and threads running meanwhile see the change too.
 */
#include "support/TimeZoneScope.h"

#include <cstdlib>
#include <ctime>

#ifdef _WIN32
#include "clock/LocalTime.h"

#include <gtest/gtest.h>

#include <map>
#endif

namespace quorlin::test {

namespace {

#ifdef _WIN32
// IANA names and the Windows zones that keep the same rules (the pairs of CLDR's windowsZones).
const std::map<std::string, std::wstring>& WindowsZones()
{
    static const std::map<std::string, std::wstring> zones{
        {"UTC", L"UTC"},
        {"Etc/UTC", L"UTC"},
        {"Europe/London", L"GMT Standard Time"},
        {"Europe/Dublin", L"GMT Standard Time"},
        {"Europe/Lisbon", L"GMT Standard Time"},
        {"Europe/Berlin", L"W. Europe Standard Time"},
        {"Europe/Paris", L"Romance Standard Time"},
        {"Europe/Helsinki", L"FLE Standard Time"},
        {"Europe/Moscow", L"Russian Standard Time"},
        {"Asia/Tehran", L"Iran Standard Time"},
        {"Asia/Kolkata", L"India Standard Time"},
        {"Asia/Kathmandu", L"Nepal Standard Time"},
        {"Asia/Bangkok", L"SE Asia Standard Time"},
        {"Asia/Tokyo", L"Tokyo Standard Time"},
        {"Australia/Adelaide", L"Cen. Australia Standard Time"},
        {"Australia/Sydney", L"AUS Eastern Standard Time"},
        {"Australia/Lord_Howe", L"Lord Howe Standard Time"},
        {"Pacific/Auckland", L"New Zealand Standard Time"},
        {"Pacific/Chatham", L"Chatham Islands Standard Time"},
        {"America/St_Johns", L"Newfoundland Standard Time"},
        {"America/Sao_Paulo", L"E. South America Standard Time"},
        {"America/Santiago", L"Pacific SA Standard Time"},
        {"America/New_York", L"Eastern Standard Time"},
        {"America/Chicago", L"Central Standard Time"},
        {"America/Denver", L"Mountain Standard Time"},
        {"America/Los_Angeles", L"Pacific Standard Time"},
        {"Pacific/Honolulu", L"Hawaiian Standard Time"},
    };
    return zones;
}
#endif

// A null zone means no pinned zone: the process goes back to the system's own.
void SetZone(const char* zone)
{
#ifdef _WIN32
    if (!zone) {
        UseWindowsTimeZone(L"");
        return;
    }
    const auto found = WindowsZones().find(zone);
    if (found == WindowsZones().end()) {
        // The test is marked as failed but runs on, with the zone left as it was.
        ADD_FAILURE() << "no Windows time zone is listed for " << zone;
        return;
    }
    if (!UseWindowsTimeZone(found->second))
        ADD_FAILURE() << "this system has no time zone named " << zone;
#else
    if (zone)
        setenv("TZ", zone, 1);
    else
        unsetenv("TZ");
    // Makes the C library take up the changed TZ now; not every conversion function is required to
    // look at it again by itself.
    tzset();
#endif
}

}  // namespace

TimeZoneScope::TimeZoneScope(const char* zone)
{
#ifdef _WIN32
    // Scopes nest: the outer scope's zone comes back at the end. The variable keeps the name.
    if (const char* previous = std::getenv("QUORLIN_TEST_ZONE"))
        m_previous = previous;
    _putenv_s("QUORLIN_TEST_ZONE", zone);
#else
    // Copied into a string, since a later setenv may invalidate the text that getenv points to. An
    // unset TZ leaves m_previous empty, which differs from a TZ set to empty text.
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
#endif
    SetZone(zone);
}

TimeZoneScope::~TimeZoneScope()
{
#ifdef _WIN32
    _putenv_s("QUORLIN_TEST_ZONE", m_previous ? m_previous->c_str() : "");
#endif
    // Without a saved name this passes null, so TZ is removed and not left at the scope's zone.
    SetZone(m_previous ? m_previous->c_str() : nullptr);
}

}  // namespace quorlin::test
