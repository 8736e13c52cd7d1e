// The manual page of quorlin-cli against what the program itself says in --help: a command or an
// option that the program has and the page does not describe fails here.
#include "cli/CliProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <map>
#include <set>
#include <string>

namespace quorlin {
namespace {

using test::TempDir;

// The long options named in a text, each once.
std::set<std::string> LongOptions(const QString& text)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    std::set<std::string> found;
    for (const QRegularExpressionMatch& match : option.globalMatch(text))
        found.insert(match.captured().toStdString());
    return found;
}

// The text of a page as the reader sees it, without the roff escapes that change only the font
// or stand for a plain hyphen.
QString PlainPage(const std::string& roff)
{
    QString text = QString::fromStdString(roff);
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    return text;
}

// The page's subsections (".SS title") by the first word of their title; the text before the
// first one under "".
std::map<std::string, QString> Subsections(const QString& page)
{
    std::map<std::string, QString> sections;
    std::string current;
    for (const QString& line : page.split(u'\n')) {
        if (line.startsWith(QStringLiteral(".SS ")))
            current = line.mid(4).section(u' ', 0, 0).toStdString();
        else if (line.startsWith(QStringLiteral(".SH ")))
            current.clear();
        sections[current] += line + u'\n';
    }
    return sections;
}

// The commands that the overview lists: "  generate [options] ..." under "Commands:", up to the
// first blank line.
std::set<std::string> Commands(const QString& overview)
{
    static const QRegularExpression command(QStringLiteral("^  ([a-z][a-z0-9-]*) "),
                                            QRegularExpression::MultilineOption);
    const QString list =
        overview.section(QStringLiteral("Commands:"), 1).section(QStringLiteral("\n\n"), 0, 0);
    std::set<std::string> found;
    for (const QRegularExpressionMatch& match : command.globalMatch(list))
        found.insert(match.captured(1).toStdString());
    return found;
}

TEST(ManPageTest, DescribesEveryCommandAndEachOfItsOptionsInItsOwnSection)
{
    const TempDir dir;
    const QString folder = QString::fromStdString(dir.Path().string());
    const QString page = PlainPage(test::ReadFile(QUORLIN_CLI_MAN_PAGE));
    const std::map<std::string, QString> sections = Subsections(page);
    // --help is described once for every command, in a subsection of its own.
    const auto everyCommand = sections.find("Options");
    ASSERT_NE(everyCommand, sections.end()) << "no subsection \"Options of every command\"";
    const std::set<std::string> common = LongOptions(everyCommand->second);

    const test::CliResult overview = test::RunCli(folder, {QStringLiteral("--help")});
    ASSERT_EQ(overview.exitCode, 0);
    const QString overviewText = QString::fromStdString(overview.out);
    for (const std::string& option : LongOptions(overviewText))
        EXPECT_TRUE(LongOptions(page).contains(option)) << option << " of quorlin-cli --help";

    const std::set<std::string> commands = Commands(overviewText);
    EXPECT_TRUE(commands.contains("generate") && commands.contains("report")) << overview.out;
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const auto section = sections.find(command);
        ASSERT_NE(section, sections.end()) << "the page has no subsection for " << command;
        const std::set<std::string> described = LongOptions(section->second);
        const test::CliResult help =
            test::RunCli(folder, {QString::fromStdString(command), QStringLiteral("--help")});
        ASSERT_EQ(help.exitCode, 0);
        const QString options = QString::fromStdString(help.out).section(QStringLiteral("Options:"), 1);
        // Only the options' own column: their descriptions may name other commands' options.
        static const QRegularExpression declared(QStringLiteral("^\\s+(?:-\\w, )?(--[a-z][a-z-]*)"),
                                                 QRegularExpression::MultilineOption);
        int declaredOptions = 0;
        for (const QRegularExpressionMatch& match : declared.globalMatch(options)) {
            ++declaredOptions;
            const std::string option = match.captured(1).toStdString();
            EXPECT_TRUE(described.contains(option) || common.contains(option))
                << option << " of quorlin-cli " << command << " --help is not in its section of the page";
        }
        EXPECT_GT(declaredOptions, 0) << help.out;
    }
}

}  // namespace
}  // namespace quorlin
