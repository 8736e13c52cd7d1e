#pragma once

#include <QString>

namespace quorlin {

// Where the preview's save dialogs start, kept by the main window from one preview to the next:
// the folder last saved into, or before any save the user's documents folder, and never the
// schedule folder, which the ad insertion system reads and where nothing but schedules and their
// companions belongs.
struct PreviewSaveFolder {
    QString lastSaved;  // empty before the first save
    QString scheduleFolder;  // the folder of the schedules, which nothing is saved into
};

}  // namespace quorlin
