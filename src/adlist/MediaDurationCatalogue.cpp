#include "adlist/MediaDurationCatalogue.h"

#include "common/LeadingInteger.h"
#include "common/LineReader.h"
#include "common/SystemError.h"
#include "common/Utf8.h"

namespace quorlin {
namespace {

// The reading buffer of the catalogue's format: 511 bytes and a terminator.
constexpr std::size_t kPieceLength = 511;

// Windows editors save "UTF-8 with BOM" by default; the mark opens the file, not its first name.
void DropByteOrderMark(std::string& firstPiece)
{
    constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
    if (firstPiece.starts_with(kUtf8ByteOrderMark))
        firstPiece.erase(0, kUtf8ByteOrderMark.size());
}

}  // namespace

bool ReadMediaDurations(const std::string& path, MediaDurationCatalogue& catalogue, MessageSink& messages,
                        FileSystem& fileSystem)
{
    const std::unique_ptr<InputFile> file = fileSystem.OpenInput(path, OpenMode::Read);
    if (!file) {
        messages.ShowDetailedMessage({},
                                     "There is no file with movie durations\n" + path +
                                         "\n\nFile format:\nmovie.ts\\tN\nwhere N = duration of the movie "
                                         "'movie.ts' in seconds.",
                                     MessageIcon::None, FileFailureDetails(path, fileSystem.FailureReason()));
        return false;
    }
    LineReader reader(*file);
    bool first = true;
    for (std::string piece; reader.NextPiece(piece, kPieceLength); first = false) {
        if (first)
            DropByteOrderMark(piece);
        // A piece is text up to its first NUL byte, as a C string would be.
        if (const std::size_t nul = piece.find('\0'); nul != std::string::npos)
            piece.resize(nul);
        const std::string text = DecodeEightBitText(piece);
        const std::size_t tab = text.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        catalogue.records.push_back(
            {text.substr(0, tab), LeadingInteger(std::string_view(text).substr(tab + 1))});
    }
    return true;
}

bool FindMovieDuration(std::string_view fileName, const MediaDurationCatalogue& catalogue,
                       std::int32_t& duration, MessageSink& messages)
{
    for (const MovieDuration& record : catalogue.records) {
        if (record.Movie != fileName)
            continue;
        // A schedule has no length of zero or less: such an ad would fill every avail with spots
        // of no time, or make room for more than the budget.
        if (record.Duration <= 0) {
            messages.ShowMessage("File 'media.duration' gives movie '" + std::string(fileName) +
                                 "' a duration of " + std::to_string(record.Duration) +
                                 " seconds, which no ad can have!!!");
            return false;
        }
        duration = record.Duration;
        return true;
    }
    messages.ShowMessage("File 'media.duration' has not info about movie '" + std::string(fileName) + "'!!!");
    return false;
}

}  // namespace quorlin
