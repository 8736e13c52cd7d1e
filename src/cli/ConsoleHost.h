#pragma once

#include "schedule/GenerationHost.h"

#include <iosfwd>
#include <string>

namespace quorlin {

// The command line's stand-in for the main window: each message box becomes one message on
// standard error, except the success message, which goes to standard output after one line per
// schedule file written, each sent as its day is written. It remembers whether anything was
// reported, for the exit status.
class ConsoleHost final : public GenerationHost {
public:
    ConsoleHost(std::ostream& out, std::ostream& err);

    void ShowMessage(const std::string& text) override;
    void ShowCaptionedMessage(const std::string& caption, const std::string& text, MessageIcon icon) override;
    void ShowDetailedMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                             const std::string& details) override;
    void FocusField(int) override {}
    void BeginWait() override {}
    void EndWait() override {}
    void ShowDay(Instant, const std::string&) override {}
    void DayWritten(const std::string& path) override;
    void ShowCompleted(const std::string& message, const RunReceipt& receipt) override;
    // Standard output is the list of files written, which scripts read: no progress goes there,
    // nor to standard error, where every line is a problem.
    void ShowProgress(double) override {}
    // SIGINT or SIGTERM came (StopSignals.h), or standard output could not be written (a full
    // disk, a pipe whose reader has gone): the list of files would not reach whoever reads it, so
    // the run stops where every file is whole, as on a signal.
    bool StopRequested() override;

    // A message other than the success message was shown.
    bool ReportedProblems() const { return m_problems > 0; }
    bool Completed() const { return m_completed; }
    // The receipt of the run that completed.
    const RunReceipt& Receipt() const { return m_receipt; }

private:
    std::ostream& m_out;
    std::ostream& m_err;
    int m_problems = 0;
    bool m_completed = false;
    RunReceipt m_receipt;
};

}  // namespace quorlin
