#include "support/TimeZoneScope.h"

#include <cstdlib>
#include <ctime>

namespace quorlin::test {

TimeZoneScope::TimeZoneScope(const char* zone)
{
    if (const char* previous = std::getenv("TZ"))
        m_previous = previous;
    setenv("TZ", zone, 1);
    tzset();
}

TimeZoneScope::~TimeZoneScope()
{
    if (m_previous)
        setenv("TZ", m_previous->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace quorlin::test
