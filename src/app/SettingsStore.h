#pragma once

#include "app/BuildInfo.h"
#include "adlist/StoredAdList.h"
#include "ftpcheck/FtpCredentials.h"
#include "schedule/ScheduleSettings.h"

#include <QSettings>
#include <QString>

#include <functional>
#include <optional>

namespace quorlin {

// The per-user store of the persisted settings: on Windows the registry key
// HKEY_CURRENT_USER\Software\Tavicor-ORX\<application name>\Quorlin, elsewhere the same layout in
// the platform's per-user configuration file. A value that is missing, or that cannot be read as
// its kind, gives its default.
class SettingsStore {
public:
    // The store of the named application; the desktop program passes its executable's name.
    explicit SettingsStore(const QString& applicationName);

    ScheduleSettings LoadSettings() const;
    void SaveSettings(const ScheduleSettings& settings);

    // The ad list of the last run, beside the eight values and apart from them: the key AdList
    // holds one Path per entry, AdListSelected the selected row (-1 for none). A list that cannot
    // be read is an empty one. Only the entries that are there are read, however large a size the
    // array claims; stopRequested is asked before each, and nothing is given once it says yes.
    std::optional<StoredAdList> LoadAdList(const std::function<bool()>& stopRequested) const;
    StoredAdList LoadAdList() const;
    void SaveAdList(const StoredAdList& list);

    // Read only: the program never writes the FTP account.
    FtpCredentials LoadFtpCredentials() const;

    // The name the desktop program stores its settings under when started as shipped.
    static QString DesktopApplicationName();

    static constexpr const char* kOrganization = kCompanyName;
    static constexpr const char* kSection = "Quorlin";

private:
    mutable QSettings m_settings;
};

}  // namespace quorlin
