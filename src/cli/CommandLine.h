#pragma once

#include <QStringList>

#include <iosfwd>

namespace quorlin {

class CommandContext;
class FileSystem;
class SettingsStore;

inline constexpr int kExitOk = 0;
inline constexpr int kExitProblem = 1;  // something was refused, skipped or failed
inline constexpr int kExitUsage = 2;  // the command line itself is wrong

// Runs quorlin-cli with its arguments (the program's name first) on that file system; returns the
// exit status. Nothing here writes the stored settings.
int RunCommandLine(const QStringList& arguments, const SettingsStore& store, FileSystem& fileSystem,
                   std::ostream& out, std::ostream& err);

int RunGenerateCommand(CommandContext& context, const QStringList& arguments, const SettingsStore& store);
int RunMd5Command(CommandContext& context, const QStringList& arguments);
int RunCheckFtpCommand(CommandContext& context, const QStringList& arguments, const SettingsStore& store);
int RunReportCommand(CommandContext& context, const QStringList& arguments);

}  // namespace quorlin
