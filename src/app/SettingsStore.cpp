#include "app/SettingsStore.h"

#include <QStringList>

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
    {"DayOffset", &ScheduleSettings::DayOffset, 6},
};

constexpr TextSetting kTextSettings[] = {
    {"ZoneID", &ScheduleSettings::ZoneID, "0295"},
    {"MediaPath", &ScheduleSettings::MediaPath, ""},
    {"SchedulePath", &ScheduleSettings::SchedulePath, ""},
    {"IP", &ScheduleSettings::IP, QUORLIN_DEFAULT_IP},
};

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

}  // namespace

SettingsStore::SettingsStore(const QString& applicationName)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kOrganization),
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
