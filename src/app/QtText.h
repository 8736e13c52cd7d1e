#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace quorlin {

// Texts from Qt as the UTF-8 strings the logic takes, such as the paths a user chose.
inline std::vector<std::string> ToUtf8(const QStringList& texts)
{
    std::vector<std::string> utf8;
    utf8.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        utf8.push_back(text.toStdString());
    return utf8;
}

}  // namespace quorlin
