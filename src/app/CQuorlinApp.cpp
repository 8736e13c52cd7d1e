/*
 * Carries the stored state through one modal run: what Run returns, not what was loaded, is saved.
 */
#include "app/CQuorlinApp.h"

#include "app/SettingsStore.h"

namespace quorlin {

int CQuorlinApp::InitInstance(SettingsStore& store, MainWindowRunner& mainWindow)
{
    const WindowState stored{store.LoadSettings(), store.LoadAdList()};
    const WindowState ended = mainWindow.Run(stored);
    store.SaveSettings(ended.settings);
    store.SaveAdList(ended.adList);
    return 0;
}

}  // namespace quorlin
