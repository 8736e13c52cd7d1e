#include "schedule/ScheduleSizeLimit.h"

#include "schedule/ScheduleDocumentWriter.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

std::size_t WrittenBytes(const ScheduleDocumentParams& params)
{
    std::string bytes;
    StringSink sink(bytes);
    EXPECT_TRUE(WriteScheduleDocument(sink, params));
    return bytes.size();
}

// The writer at its most: avails at the period floor, each filled by the ten passes with an ad of
// one second whose name is 255 characters the writer must escape each as six bytes. A day of them
// as long as any day can be fits the bound.
TEST(ScheduleSizeLimitTest, HoldsTheLargestDayTheWriterWrites)
{
    const std::vector<AdEntry> ads{{std::string(255, '"'), 1}};
    ScheduleDocumentParams params;
    params.zoneId = "0295";
    params.networkName = "VORN";
    params.zoneSuffix = "+03:00";
    params.dayStart = 1512442800;
    params.period = kMinimumSeconds;
    params.spotBudget = kMinimumSeconds;
    params.ads = ads;
    params.dayEnd = params.dayStart + params.period;
    const std::size_t oneAvail = WrittenBytes(params);
    params.dayEnd = params.dayStart + Instant{2} * params.period;
    const std::size_t perAvail = WrittenBytes(params) - oneAvail;
    // By the end of the longest day availNum has grown by four digits and trafficId by five.
    const std::size_t lastAvail = perAvail + 4 + kAvailFillPasses * 5;

    EXPECT_GE(schedulesize::kMostAvails * kMinimumSeconds, 48 * 3600);
    EXPECT_LE(oneAvail - perAvail + schedulesize::kMostAvails * lastAvail,
              static_cast<std::size_t>(kLargestScheduleBytes));
}

}  // namespace
}  // namespace quorlin
