#include "app/SettingsStore.h"

#include "schedule/DayOffsetTimes.h"

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QFile>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#endif

namespace quorlin {
namespace {

// Every value of the store, its kind and its default, in the order they are read and written.
struct IntegerSetting {
    const char* name;
    std::int32_t ScheduleSettings::*member;
    std::int32_t defaultValue;
};
struct TextSetting {
    const char* name;
    std::string ScheduleSettings::*member;
    const char* defaultValue;
};

constexpr IntegerSetting kIntegerSettings[] = {
    {"Period", &ScheduleSettings::Period, 0},
    {"SpotDuration", &ScheduleSettings::SpotDuration, 0},
    {"TimeOffsetIndex", &ScheduleSettings::TimeOffsetIndex, -1},
    {"DayOffset", &ScheduleSettings::DayOffset, kDefaultDayOffset},
};

constexpr TextSetting kTextSettings[] = {
    {"ZoneID", &ScheduleSettings::ZoneID, "0295"},
    {"MediaPath", &ScheduleSettings::MediaPath, ""},
    {"SchedulePath", &ScheduleSettings::SchedulePath, ""},
    {"IP", &ScheduleSettings::IP, QUORLIN_DEFAULT_IP},
};

// The ad list: an array of entries, each with its path, and the selected row.
constexpr const char* kAdList = "AdList";
constexpr const char* kAdListPath = "Path";
constexpr const char* kAdListSelected = "AdListSelected";

constexpr const char* kFtpUserName = "FtpUserName";
constexpr const char* kFtpPassword = "FtpPassword";
constexpr const char* kFtpAccountDefault = "morvant";

std::int32_t ReadInteger(const QSettings& store, const char* name, std::int32_t defaultValue)
{
    const QVariant value = store.value(QString::fromLatin1(name));
    if (!value.isValid())
        return defaultValue;
    // The registry keeps a DWORD, which comes back as an integer; a text file keeps text.
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < INT32_MIN || number > UINT32_MAX)
        return defaultValue;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number));
}

std::string ReadText(const QSettings& store, const char* name, const char* defaultValue)
{
    const QVariant value = store.value(QString::fromLatin1(name));
    if (value.typeId() == QMetaType::QString)
        return value.toString().toStdString();
    // A text file reads an unquoted value with commas as a list; it was one text when typed.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    return defaultValue;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// Whether a settings file is missing or a regular file. QSettings reads each of its files whole
// when it is made, so a FIFO there would block it for ever.
bool IsMissingOrRegular(const QString& path)
{
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode);
}

// The folder in which QSettings keeps the files of the scope, learnt from a store of a name that
// no one uses (which has no file to read), so that QSettings::setPath is heeded.
QString SettingsFolder(QSettings::Scope scope)
{
    const QString probe =
        QSettings(QSettings::NativeFormat, scope, QStringLiteral(".quorlin-probe"), QStringLiteral("probe"))
            .fileName();
    return probe.left(probe.size() - QStringLiteral("/.quorlin-probe/probe.conf").size());
}
#endif

// Whether every file that QSettings would read for the application (its own and the
// organisation's, per user and system-wide) is missing or a regular file. On Windows the store is
// the registry, which holds no such thing.
bool SettingsFilesReadable([[maybe_unused]] const QString& applicationName)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    QStringList folders = {SettingsFolder(QSettings::UserScope), SettingsFolder(QSettings::SystemScope),
                           QLibraryInfo::path(QLibraryInfo::SettingsPath)};
    folders += QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    const QString organization = QString::fromLatin1(SettingsStore::kOrganization);
    for (const QString& folder : folders) {
        if (!IsMissingOrRegular(folder + QLatin1Char('/') + organization + QLatin1Char('/') +
                                applicationName + QStringLiteral(".conf")) ||
            !IsMissingOrRegular(folder + QLatin1Char('/') + organization + QStringLiteral(".conf")))
            return false;
    }
#endif
    return true;
}

// A format that reads nothing and writes nothing, for a store whose file is not a regular file:
// its values are all missing, so they give their defaults, and what is saved goes nowhere.
QSettings::Format StoreFormat(const QString& applicationName)
{
    if (SettingsFilesReadable(applicationName))
        return QSettings::NativeFormat;
    static const QSettings::Format unreadable = QSettings::registerFormat(
        QStringLiteral("quorlin-unreadable"), [](QIODevice&, QSettings::SettingsMap&) { return true; },
        [](QIODevice&, const QSettings::SettingsMap&) { return false; });
    return unreadable;
}

}  // namespace

SettingsStore::SettingsStore(const QString& applicationName)
    : m_settings(StoreFormat(applicationName), QSettings::UserScope, QString::fromLatin1(kOrganization),
                 applicationName)
{
    // Only the program's own key: neither the organisation-wide store nor the machine-wide one.
    m_settings.setFallbacksEnabled(false);
    m_settings.beginGroup(QString::fromLatin1(kSection));
}

ScheduleSettings SettingsStore::LoadSettings() const
{
    ScheduleSettings settings;
    for (const IntegerSetting& s : kIntegerSettings)
        settings.*s.member = ReadInteger(m_settings, s.name, s.defaultValue);
    for (const TextSetting& s : kTextSettings)
        settings.*s.member = ReadText(m_settings, s.name, s.defaultValue);
    return settings;
}

void SettingsStore::SaveSettings(const ScheduleSettings& settings)
{
    for (const IntegerSetting& s : kIntegerSettings)
        m_settings.setValue(QString::fromLatin1(s.name), static_cast<int>(settings.*s.member));
    for (const TextSetting& s : kTextSettings)
        m_settings.setValue(QString::fromLatin1(s.name), QString::fromStdString(settings.*s.member));
    m_settings.sync();
}

std::optional<StoredAdList> SettingsStore::LoadAdList(const std::function<bool()>& stopRequested) const
{
    // The entries as QSettings lays out an array, AdList/1/Path to AdList/<size>/Path, taken from
    // the groups that are there rather than counted up to the size: a hand-edited size of two
    // thousand million would otherwise keep every command busy for minutes. An entry past the
    // size, or whose number is not written as QSettings writes it, is not one of the array's.
    const auto stop = [&] { return stopRequested && stopRequested(); };
    m_settings.beginGroup(QString::fromLatin1(kAdList));
    const int size = m_settings.value(QStringLiteral("size")).toInt();
    std::vector<std::pair<int, QString>> entries;
    StoredAdList list;
    bool stopped = false;
    for (const QString& group : m_settings.childGroups()) {
        if (stop()) {
            stopped = true;
            break;
        }
        bool ok = false;
        const int number = group.toInt(&ok);
        if (ok && number >= 1 && number <= size && QString::number(number) == group)
            entries.emplace_back(number, group);
    }
    std::sort(entries.begin(), entries.end());
    for (std::size_t i = 0; i < entries.size() && !stopped; ++i) {
        if (stop()) {
            stopped = true;
            break;
        }
        m_settings.beginGroup(entries[i].second);
        std::string path = ReadText(m_settings, kAdListPath, "");
        m_settings.endGroup();
        if (!path.empty())
            list.paths.push_back(std::move(path));
    }
    m_settings.endGroup();
    if (stopped)
        return std::nullopt;
    // A row that is not in the list selects nothing, as the list control would have it.
    const std::int32_t selected = ReadInteger(m_settings, kAdListSelected, -1);
    if (selected >= 0 && static_cast<std::size_t>(selected) < list.paths.size())
        list.selected = static_cast<std::size_t>(selected);
    return list;
}

StoredAdList SettingsStore::LoadAdList() const
{
    return *LoadAdList(nullptr);
}

void SettingsStore::SaveAdList(const StoredAdList& list)
{
    // Entries of a longer list saved before must not outlive it.
    m_settings.remove(QString::fromLatin1(kAdList));
    m_settings.beginWriteArray(QString::fromLatin1(kAdList), static_cast<int>(list.paths.size()));
    for (std::size_t i = 0; i < list.paths.size(); ++i) {
        m_settings.setArrayIndex(static_cast<int>(i));
        m_settings.setValue(QString::fromLatin1(kAdListPath), QString::fromStdString(list.paths[i]));
    }
    m_settings.endArray();
    m_settings.setValue(QString::fromLatin1(kAdListSelected),
                        list.selected ? static_cast<int>(*list.selected) : -1);
    m_settings.sync();
}

FtpCredentials SettingsStore::LoadFtpCredentials() const
{
    return {ReadText(m_settings, kFtpUserName, kFtpAccountDefault),
            ReadText(m_settings, kFtpPassword, kFtpAccountDefault)};
}

QString SettingsStore::DesktopApplicationName()
{
    return QStringLiteral(QUORLIN_DESKTOP_NAME);
}

}  // namespace quorlin
