#include "cli/WildcardArguments.h"

#include <algorithm>

namespace quorlin {
namespace {

bool HasWildcard(const QString& text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// Matches folded texts; a star takes as few characters as it can and gives more when the rest
// does not match, coming back only to the last star seen.
bool MatchFolded(const QString& name, const QString& pattern)
{
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starAt = -1;
    qsizetype nameAtStar = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            nameAtStar = n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++nameAtStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesWildcard(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return true;
    return MatchFolded(name.toCaseFolded(), pattern.toCaseFolded());
}

ExpandedArguments ExpandWildcards(const QStringList& arguments, FileSystem& fileSystem, PathStyle style)
{
    ExpandedArguments expanded;
    for (const QString& argument : arguments) {
        const std::string path = argument.toStdString();
        const QString folder = QString::fromStdString(FolderOf(path, style));
        const QString pattern = QString::fromStdString(FinalComponent(path, style));
        // Only the final component may hold wildcards; one in a folder's name is taken literally
        // and the listing then finds nothing.
        if (!HasWildcard(pattern)) {
            expanded.files.append(argument);
            continue;
        }
        QStringList matches;
        if (const auto names = fileSystem.ListFolder(folder.toStdString())) {
            for (const std::string& name : *names) {
                const QString text = QString::fromStdString(name);
                if (MatchesWildcard(text, pattern))
                    matches.append(text);
            }
        }
        if (matches.isEmpty()) {
            expanded.unmatched.append(argument);
            continue;
        }
        // Case-blind first, as Windows lists a folder, then by code unit so the order is total.
        std::sort(matches.begin(), matches.end(), [](const QString& a, const QString& b) {
            const int folded = a.compare(b, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a < b;
        });
        for (const QString& match : matches)
            expanded.files.append(folder + match);
    }
    return expanded;
}

}  // namespace quorlin
