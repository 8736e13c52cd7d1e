#pragma once

#include "adlist/StoredAdList.h"
#include "clock/LocalTime.h"
#include "schedule/ScheduleSettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <optional>

namespace quorlin {

class SettingsStore;

// What the command starts from when an option is left out: what the desktop program would start
// with from the stored settings.
struct GenerateDefaults {
    ScheduleSettings settings;
    CalendarDate today;
    StoredAdList adList;  // the desktop program's, taken when no media file is given
};

// Nothing when a stop signal came while the kept ad list was read.
std::optional<GenerateDefaults> LoadDefaults(const SettingsStore& store);

// The command's options, each declared once with its help text.
struct GenerateOptions {
    QCommandLineOption schedule;
    QCommandLineOption zoneId;
    QCommandLineOption period;
    QCommandLineOption spot;
    QCommandLineOption dayOffset;
    QCommandLineOption timeZone;
    QCommandLineOption revision;
    QCommandLineOption first;
    QCommandLineOption last;
    QCommandLineOption startIndex;
    QCommandLineOption dryRun;
    QCommandLineOption csv;
    QCommandLineOption inventory;
    QCommandLineOption rules;
    QCommandLineOption noRules;
    QCommandLineOption verbose;
};

// Declares the options and the positional arguments on the parser, their help naming the defaults.
GenerateOptions DeclareOptions(QCommandLineParser& parser, const GenerateDefaults& defaults);

}  // namespace quorlin
