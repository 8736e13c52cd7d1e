#include "app/CQuorlinApp.h"

#include "app/SettingsStore.h"

namespace quorlin {

int CQuorlinApp::InitInstance(SettingsStore& store, MainWindowRunner& mainWindow)
{
    const ScheduleSettings stored = store.LoadSettings();
    store.SaveSettings(mainWindow.Run(stored));
    return 0;
}

}  // namespace quorlin
