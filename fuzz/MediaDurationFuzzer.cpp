// media.duration of any content: reading never fails once the file opens, and every record read
// can be looked up again, giving the first record of that name.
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
        std::int32_t duration = 0;
        if (!FindMovieDuration(record.Movie, catalogue, duration, messages))
            std::abort();
        for (const MovieDuration& earlier : catalogue.records) {
            if (earlier.Movie == record.Movie) {
                if (earlier.Duration != duration)
                    std::abort();
                break;
            }
        }
    }
    std::int32_t unused = 0;
    const int before = messages.shown;
    if (FindMovieDuration(std::string("\t"), catalogue, unused, messages) || messages.shown != before + 1)
        std::abort();
    return 0;
}
