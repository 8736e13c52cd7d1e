/*
 * Declares the help of the MD5 command, parses its arguments and passes the files to
 * FillMd5ForFiles, whose result decides the exit status.
 */
#include "cli/CommandContext.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleHost.h"
#include "cli/RawArguments.h"
#include "digest/MakeMd5Command.h"

namespace quorlin {

int RunMd5Command(CommandContext& context, const QStringList& arguments)
{
    QCommandLineParser& parser = context.Parser();
    parser.setApplicationDescription(QStringLiteral(
        "Writes the MD5 companion of each file, as \"Make MD5...\" does: the file's path with\n"
        ".md5 in place of its extension, holding the 32 hexadecimal digits of its digest."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files to write companions for."),
                                 QStringLiteral("FILE..."));
    if (int status = 0; !context.Parse(arguments, status))
        return status;
    const QStringList files = context.FileArguments();
    // Needed because declaring FILE as positional only describes it in the help and does not make
    // the parser demand one.
    if (files.isEmpty())
        return context.NoFilesError(QStringLiteral("no file given"));

    // A file that fails is reported and the others are still done.
    ConsoleHost host(context.Out(), context.Err());
    // Any result above zero gives kExitProblem, even 1 for a hundred files.
    return FillMd5ForFiles(ArgumentBytes(files), host, context.Files()) > 0 ? kExitProblem : kExitOk;
}

}  // namespace quorlin
