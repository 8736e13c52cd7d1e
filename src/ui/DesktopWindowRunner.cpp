#include "ui/DesktopWindowRunner.h"

#include "ui/CQuorlinDlg.h"

namespace quorlin {

DesktopWindowRunner::DesktopWindowRunner(FtpCredentials credentials, UserPrompts& prompts,
                                         FileSystem& fileSystem)
    : m_credentials(std::move(credentials)), m_prompts(prompts), m_fileSystem(fileSystem)
{}

ScheduleSettings DesktopWindowRunner::Run(const ScheduleSettings& stored)
{
    CQuorlinDlg dialog(stored, m_credentials, m_prompts, m_fileSystem);
    dialog.exec();  // how it ended makes no difference
    return dialog.Settings();
}

}  // namespace quorlin
