#pragma once

#include "schedule/ScheduleSettings.h"

namespace quorlin {

class SettingsStore;

// Runs the main window modally from the stored settings and hands back its settings when it has
// closed, however it was closed.
class MainWindowRunner {
public:
    virtual ~MainWindowRunner() = default;
    virtual ScheduleSettings Run(const ScheduleSettings& stored) = 0;
};

// The whole run of the desktop program: the settings are read once before the window exists and
// written once after it has gone; nothing is saved while it runs.
class CQuorlinApp {
public:
    // Returns the process's exit status.
    int InitInstance(SettingsStore& store, MainWindowRunner& mainWindow);
};

}  // namespace quorlin
