#pragma once

#include "app/CQuorlinApp.h"
#include "ftpcheck/FtpCredentials.h"

namespace quorlin {

class FileSystem;
class UserPrompts;

// Runs the real main window on that file system.
class DesktopWindowRunner final : public MainWindowRunner {
public:
    DesktopWindowRunner(FtpCredentials credentials, UserPrompts& prompts, FileSystem& fileSystem);
    WindowState Run(const WindowState& stored) override;

private:
    FtpCredentials m_credentials;
    UserPrompts& m_prompts;
    FileSystem& m_fileSystem;
};

}  // namespace quorlin
