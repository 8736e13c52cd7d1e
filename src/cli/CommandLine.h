#pragma once

#include <QStringList>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quorlin {

class CommandContext;
struct StoredAdList;
class FileSystem;
class SettingsStore;
struct GenerationRequest;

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
// generate --dry-run: the airtime of the run the request would write, with nothing written. The
// ads are the media files', or without any, the kept list's.
int RunGenerateDryRun(CommandContext& context, const std::vector<std::string>& mediaFiles,
                      const StoredAdList& keptList, GenerationRequest request, std::string mediaPath,
                      std::optional<int> startIndex);

}  // namespace quorlin
