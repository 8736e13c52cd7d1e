#pragma once

#include "app/CQuorlinApp.h"
#include "ftpcheck/FtpCredentials.h"

namespace quorlin {

class UserPrompts;

// Runs the real main window.
class DesktopWindowRunner final : public MainWindowRunner {
public:
    DesktopWindowRunner(FtpCredentials credentials, UserPrompts& prompts);
    ScheduleSettings Run(const ScheduleSettings& stored) override;

private:
    FtpCredentials m_credentials;
    UserPrompts& m_prompts;
};

}  // namespace quorlin
