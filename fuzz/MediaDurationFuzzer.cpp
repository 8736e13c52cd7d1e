// media.duration of any content: reading never fails once the file opens, and every record read
// can be looked up again, giving the first record of that name, or refused when that record's
// duration is not positive.
#include "MemoryFileSystem.h"
#include "adlist/MediaDurationCatalogue.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorlin;
    fuzz::MemoryFileSystem disk;
    disk.files["media/media.duration"] = std::string(reinterpret_cast<const char*>(data), size);
    fuzz::SilentMessages messages;
    MediaDurationCatalogue catalogue;
    if (!ReadMediaDurations("media/media.duration", catalogue, messages, disk) || messages.shown != 0)
        std::abort();
    for (const MovieDuration& record : catalogue.records) {
        if (record.Movie.empty() || record.Movie.find('\t') != std::string::npos)
            std::abort();
        const MovieDuration* first = &record;
        for (const MovieDuration& earlier : catalogue.records) {
            if (earlier.Movie == record.Movie) {
                first = &earlier;
                break;
            }
        }
        // A duration no ad can have is refused with one message, never handed out.
        std::int32_t duration = 0;
        const int before = messages.shown;
        const bool found = FindMovieDuration(record.Movie, catalogue, duration, messages);
        if (first->Duration <= 0) {
            if (found || messages.shown != before + 1)
                std::abort();
        } else if (!found || duration != first->Duration || messages.shown != before) {
            std::abort();
        }
    }
    std::int32_t unused = 0;
    const int before = messages.shown;
    if (FindMovieDuration(std::string("\t"), catalogue, unused, messages) || messages.shown != before + 1)
        std::abort();
    return 0;
}
