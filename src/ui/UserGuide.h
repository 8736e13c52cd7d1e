#pragma once

#include <QString>

namespace quorlin {

// The user guide as installed with the program: user-guide.html beside the executable (the
// Windows installer, the zip and the build tree), or in ../share/doc/quorlin/ from it (the Debian
// package's /usr/bin). Empty when neither is there.
QString FindUserGuide(const QString& programFolder);

// Opens the guide beside the running program in the system's browser. False when there is none or
// nothing would open it; the caller says so.
bool OpenUserGuide();

}  // namespace quorlin
