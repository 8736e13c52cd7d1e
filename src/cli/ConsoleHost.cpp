#include "cli/ConsoleHost.h"

#include "cli/StopSignals.h"
#include "common/DisplayText.h"

#include <ostream>

namespace quorlin {

ConsoleHost::ConsoleHost(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

// Messages name files, ads and values from files and settings: none of their characters may drive
// the terminal (EscapedLinesForDisplay).
void ConsoleHost::ShowMessage(const std::string& text)
{
    ++m_problems;
    m_err << EscapedLinesForDisplay(text) << std::endl;
}

void ConsoleHost::ShowCaptionedMessage(const std::string&, const std::string& text, MessageIcon)
{
    ++m_problems;
    m_err << EscapedLinesForDisplay(text) << std::endl;
}

void ConsoleHost::ShowDetailedMessage(const std::string&, const std::string& text, MessageIcon,
                                      const std::string& details)
{
    ++m_problems;
    // Indented, so that a script can tell a message from its details: on a line of their own.
    m_err << EscapedLinesForDisplay(text) << '\n' << "  " << EscapedForDisplay(details) << std::endl;
}

bool ConsoleHost::StopRequested()
{
    return StopSignal() != 0 || m_out.fail();
}

void ConsoleHost::DayWritten(const std::string& path)
{
    // Sent now, not when the run ends: a script sees each day as it comes, and a failed write is
    // seen before the next day is begun.
    m_out << path << '\n' << std::flush;
}

void ConsoleHost::ShowCompleted(const std::string& message, const RunReceipt& receipt)
{
    m_completed = true;
    m_receipt = receipt;
    m_out << message << std::endl;
}

}  // namespace quorlin
