#include "ui/DesktopWindowRunner.h"

#include "ui/CQuorlinDlg.h"

#include <QTimer>

namespace quorlin {

DesktopWindowRunner::DesktopWindowRunner(FtpCredentials credentials, UserPrompts& prompts,
                                         FileSystem& fileSystem)
    : m_credentials(std::move(credentials)), m_prompts(prompts), m_fileSystem(fileSystem)
{}

WindowState DesktopWindowRunner::Run(const WindowState& stored)
{
    CQuorlinDlg dialog(stored.settings, m_credentials, m_prompts, m_fileSystem);
    // Once the window is up, so that what restoring the list has to say is said over it.
    QTimer::singleShot(0, &dialog, [&dialog, &stored] { dialog.RestoreAdList(stored.adList); });
    dialog.exec();  // how it ended makes no difference
    return {dialog.Settings(), dialog.AdListToStore()};
}

}  // namespace quorlin
