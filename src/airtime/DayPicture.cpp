/*
 * Builds the picture in two passes over one plan. The first resolves the ad rows that play to a
 * merged ad index and a length in seconds; the second walks the avails in plan order and appends
 * their spots to one flat list, so that an avail holds only where its spots begin and how many
 * there are.
 */
#include "airtime/DayPicture.h"

#include "schedule/ScheduleDocumentWriter.h"

#include <algorithm>

namespace quorlin {

DayPicture PictureOfDay(const ScheduleDocumentParams& params, const DayPlan& plan)
{
    DayPicture picture;
    picture.date = plan.broadcastDate;
    picture.start = plan.frame.start;
    picture.end = plan.frame.end;
    picture.spotBudget = params.spotBudget;
    // The rows that share a name as it reads back are one ad, named in the list's order where it
    // plays on the day.
    const std::size_t rows = params.ads.size();
    std::vector<char> plays(rows, 0);
    for (const std::size_t row : plan.spots)
        plays[row] = 1;
    std::vector<std::size_t> adOfRow(rows, 0);
    std::vector<std::int64_t> rowSeconds(rows, 0);
    for (std::size_t row = 0; row < rows; ++row) {
        if (!plays[row])
            continue;
        const std::string name = XmlAttributeValueAsRead(params.ads[row].FileName);
        const auto named = std::find(picture.ads.begin(), picture.ads.end(), name);
        // Taken before the name is added: for a new name the distance equals the list's size,
        // which is the index it is about to get. With two ads listed, a third name gets 2.
        adOfRow[row] = static_cast<std::size_t>(named - picture.ads.begin());
        if (named == picture.ads.end())
            picture.ads.push_back(name);
        rowSeconds[row] = AdIdSecondsAsRead(params.ads[row].Duration);
    }

    picture.avails.reserve(plan.avails.size());
    picture.spots.reserve(plan.spots.size());
    for (const PlannedAvail& planned : plan.avails) {
        DayPicture::Avail avail;
        avail.offset = planned.start - plan.frame.start;
        avail.time = planned.local.time;
        avail.firstSpot = picture.spots.size();
        for (const std::size_t row : plan.Rows(planned)) {
            picture.spots.push_back({adOfRow[row], rowSeconds[row]});
            // A negative length stays on its spot but takes nothing off the sum: 30 and -5 give
            // 30, not 25.
            avail.seconds += std::max<std::int64_t>(rowSeconds[row], 0);
        }
        avail.spotCount = picture.spots.size() - avail.firstSpot;
        picture.avails.push_back(avail);
    }
    return picture;
}

}  // namespace quorlin
