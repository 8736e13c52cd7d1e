#pragma once

#include "schedule/ScheduleDocument.h"
#include "schedule/ScheduleDocumentBuilder.h"

#include <array>
#include <string_view>

namespace quorlin {

// Reads the form this program writes a schedule in without a general parser: the declaration
// <?xml version="1.0" encoding="utf-8"?>, then one tag on each line, indented with TABs or blanks,
// every line but the last ended by CR LF; element and attribute names of ASCII letters; attributes
// one blank apart, with double-quoted values that hold no control character, no '<', and no
// reference but &amp; &lt; &gt; &quot; &apos; &#9; &#10; &#13;; nothing after the root's end.
// Every document of that form is well-formed XML, and the builder gets from it exactly the
// elements that a conforming parser would give. False as soon as the bytes leave that form; the
// builder is then of no further use but to take its bytes back.
bool ScanWrittenForm(ScheduleDocumentBuilder& builder);

// The XML declaration of a document in that form, its attributes put into the array given.
ScheduleNode WrittenFormDeclaration(std::string_view bytes, std::array<ScheduleAttribute, 2>& attributes);

}  // namespace quorlin
