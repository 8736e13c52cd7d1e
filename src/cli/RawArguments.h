#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// Command-line arguments as the parser's texts, with no byte lost. On POSIX an argument is bytes,
// and a file name among them need not be UTF-8 (caf\xe9.ts): each byte that is not part of valid
// UTF-8 stands in the text as the lone code unit U+DC80 to U+DCFF, and ArgumentBytes gives the
// very bytes back. Decoding them as text would turn every such byte into U+FFFD, and another file,
// whose name holds a real U+FFFD, could be taken in its place.
QString ArgumentText(std::string_view bytes);
QStringList ArgumentTexts(int argc, const char* const* argv);

// The bytes of an argument, as the logic takes paths: on POSIX the bytes as given, on Windows
// (where Qt reads the command line as UTF-16) UTF-8 with every slash made a backslash, so that a
// path echoed in a message or a list of files written is in one form ("Z:/x" names Z:\x).
std::string ArgumentBytes(const QString& text);
std::vector<std::string> ArgumentBytes(const QStringList& texts);

}  // namespace quorlin
