/*
 * Stands in for the main window during a run: the three message calls pass unchanged to the shared
 * recorder, while showing a day replaces the date and schedule path kept here.
 */
#include "support/FakeGenerationHost.h"

namespace quorlin::test {

FakeGenerationHost::FakeGenerationHost(std::string path) : schedulePath(std::move(path)) {}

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

void FakeGenerationHost::ShowDay(Instant day, const std::string& path)
{
    // Only the local calendar date is kept; the time of day is dropped.
    shownDate = ToLocalDateTime(day).date;
    schedulePath = path;
}

}  // namespace quorlin::test
