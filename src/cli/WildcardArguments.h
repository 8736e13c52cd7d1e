#pragma once

#include "common/FileSystem.h"
#include "common/PathRules.h"

#include <QStringList>

namespace quorlin {

// Windows hands a program its arguments as they were typed: cmd leaves * and ? to the program,
// whose C run-time would expand them. quorlin-cli does that itself, for the file arguments of its
// commands. An argument whose final component holds * (any run of characters) or ? (any one
// character) becomes the names in its folder that match it without regard to case, in the order
// of their names, each behind the folder as typed. "*.*" matches every name, dotted or not, as on
// Windows. An argument whose wildcards match nothing is left out and named among the unmatched,
// which the command reports as such: taken as a file's name, "*" would only be said to be
// unreadable.
struct ExpandedArguments {
    QStringList files;
    QStringList unmatched;  // the patterns that matched nothing, as typed
};
ExpandedArguments ExpandWildcards(const QStringList& arguments, FileSystem& fileSystem,
                                  PathStyle style = PathStyle::Native);

// Whether a name matches a pattern of * and ?, without regard to case.
bool MatchesWildcard(const QString& name, const QString& pattern);

}  // namespace quorlin
