#pragma once

#include "adlist/StoredAdList.h"
#include "schedule/ScheduleSettings.h"

namespace quorlin {

class SettingsStore;

// What the main window keeps from one run to the next: the eight settings and the ad list.
struct WindowState {
    ScheduleSettings settings;
    StoredAdList adList;
};

// Runs the main window modally from the stored state and hands back its state when it has closed,
// however it was closed.
class MainWindowRunner {
public:
    virtual ~MainWindowRunner() = default;
    virtual WindowState Run(const WindowState& stored) = 0;
};

// The whole run of the desktop program: the settings and the ad list are read once before the
// window exists and written once after it has gone; nothing is saved while it runs.
class CQuorlinApp {
public:
    // Returns the process's exit status.
    int InitInstance(SettingsStore& store, MainWindowRunner& mainWindow);
};

}  // namespace quorlin
