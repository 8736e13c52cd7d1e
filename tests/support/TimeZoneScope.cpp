#include "support/TimeZoneScope.h"

#include <cstdlib>
#include <ctime>

namespace quorlin::test {

namespace {

void SetZone(const char* zone)
{
#ifdef _WIN32
    _putenv_s("TZ", zone ? zone : "");
    _tzset();
#else
    if (zone)
        setenv("TZ", zone, 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}

}  // namespace

TimeZoneScope::TimeZoneScope(const char* zone)
{
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
    SetZone(zone);
}

TimeZoneScope::~TimeZoneScope()
{
    SetZone(m_previous ? m_previous->c_str() : nullptr);
}

}  // namespace quorlin::test
