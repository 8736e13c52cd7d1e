#pragma once

#include "common/FileSystem.h"
#include "common/MessageSink.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorlin {

// One line of media.duration: a movie file's name and its running time.
struct MovieDuration {
    std::string Movie;  // the text before the line's first tab, exactly as it stands
    std::int32_t Duration = 0;  // seconds
};

// The records of one media.duration file, in file order. Records for the same movie are all
// kept; a lookup takes the first.
struct MediaDurationCatalogue {
    std::vector<MovieDuration> records;
};

inline constexpr std::string_view kMediaDurationFileName = "media.duration";

// Reads the catalogue file into the catalogue. Lines that do not fit the form "name<TAB>seconds"
// are skipped silently. False only when the file cannot be opened, after its message.
bool ReadMediaDurations(const std::string& path, MediaDurationCatalogue& catalogue, MessageSink& messages,
                        FileSystem& fileSystem);

// The duration of a movie by its file name: exact, case-sensitive, first record wins. False,
// after its message, when the catalogue has no record of it, or when its record gives no duration
// that an ad can have (zero, negative or missing); the duration is then left alone.
bool FindMovieDuration(std::string_view fileName, const MediaDurationCatalogue& catalogue,
                       std::int32_t& duration, MessageSink& messages);

}  // namespace quorlin
