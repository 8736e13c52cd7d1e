/*
 * Hands the three kinds of message to a recorder and turns a requested day into a new schedule
 * path, keeping the date and path readable for tests.
 */
#include "support/FakeGenerationHost.h"

#include "schedule/ScheduleFileName.h"

namespace quorlin::test {

FakeGenerationHost::FakeGenerationHost(std::string path, std::string zoneId, int revision,
                                       FileSystem& /*fileSystem*/)
    : schedulePath(std::move(path)), m_zoneId(std::move(zoneId)), m_revision(revision)
{}

void FakeGenerationHost::ShowMessage(const std::string& text)
{
    messages.ShowMessage(text);
}

void FakeGenerationHost::ShowCaptionedMessage(const std::string& caption, const std::string& text,
                                              MessageIcon icon)
{
    messages.ShowCaptionedMessage(caption, text, icon);
}

void FakeGenerationHost::ShowDetailedMessage(const std::string& caption, const std::string& text,
                                             MessageIcon icon, const std::string& details)
{
    messages.ShowDetailedMessage(caption, text, icon, details);
}

std::string FakeGenerationHost::ShowDay(Instant day)
{
    shownDate = ToLocalDateTime(day).date;
    // The stored path is both input and result, so each call starts from the path the previous one
    // left; zone and revision stay as given at construction.
    schedulePath = ScheduleFileNameForDay(schedulePath, shownDate, m_zoneId, m_revision);
    return schedulePath;
}

}  // namespace quorlin::test
