#pragma once

#include <QIcon>

namespace quorlin {

// The program's icon in every size built in, for the windows and the task bar.
QIcon ApplicationIcon();

}  // namespace quorlin
