#pragma once

#include <string>
#include <string_view>

namespace quorlin {

// Text from a file made safe to show on a terminal or in a table: every character that would act
// rather than show (C0 and C1 controls, DEL, the line and paragraph separators, the marks that
// reorder text) is written as an escape, \n, \r and \t or \xNN and \uNNNN, and so is every byte
// that is not UTF-8. Nothing else changes, backslashes included.
std::string EscapedForDisplay(std::string_view text);

// EscapedForDisplay, line by line: a line feed stays one, for a message of several lines whose
// parts may come from files or settings.
std::string EscapedLinesForDisplay(std::string_view text);

// Whether EscapedForDisplay would change the text.
bool NeedsEscapeForDisplay(std::string_view text);

// The text as it stands when it holds at most maxBytes bytes; otherwise its first bytes, cut where a
// character begins so as to hold at most maxBytes, then "...". For a value from a file that a
// message quotes, which would otherwise make each such message as long as the value.
std::string ShortenedForDisplay(std::string_view text, std::size_t maxBytes);

}  // namespace quorlin
