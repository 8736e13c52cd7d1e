/*
 * Carries command-line arguments from bytes to QString for the Qt parser and back to bytes for
 * file access. ArgumentText and the POSIX branch of ArgumentBytes are inverses that share
 * kEscapeBase, so a change to the escape range in one must be made in the other.
 */
#include "cli/RawArguments.h"

#include "common/Utf8.h"

#ifdef _WIN32
#include <QDir>
#endif

namespace quorlin {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // a byte b >= 0x80 stands as U+DC00 + b

}  // namespace

QString ArgumentText(std::string_view bytes)
{
    QString text;
    for (std::size_t i = 0; i < bytes.size();) {
        // DecodeUtf8 moves i forward, so the start is kept to find the invalid byte again: 0xE9
        // becomes U+DCE9.
        const std::size_t start = i;
        const char32_t c = DecodeUtf8(bytes, i);  // an invalid byte is passed over alone
        if (c == kInvalidCodePoint)
            text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[start])));
        else
            text += QString::fromUcs4(&c, 1);
    }
    return text;
}

QStringList ArgumentTexts(int argc, const char* const* argv)
{
    QStringList texts;
    for (int i = 0; i < argc; ++i)
        texts.append(ArgumentText(argv[i]));
    return texts;
}

std::string ArgumentBytes(const QString& text)
{
#ifdef _WIN32
    return QDir::toNativeSeparators(text).toStdString();
#else
    std::string bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Undoes the escape: U+DCE9 minus 0xDC00 is the byte 0xE9.
        if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Both halves are consumed together. U+1F480 is D83D DC80, and without the skip its
            // low half would be read next as an escaped byte 0x80.
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
#endif
}

std::vector<std::string> ArgumentBytes(const QStringList& texts)
{
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        bytes.push_back(ArgumentBytes(text));
    return bytes;
}

}  // namespace quorlin
