#include "ftpcheck/Ipv4Address.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

TEST(Ipv4AddressTest, ReadsAsDottedDecimalScanDoes)
{
    EXPECT_EQ(ReadDottedAddress("10.0.0.7"), (Ipv4Address{{10, 0, 0, 7}}));
    EXPECT_EQ(ReadDottedAddress("300.1"), (Ipv4Address{{44, 1, 0, 0}}));
    EXPECT_EQ(ReadDottedAddress(""), (Ipv4Address{{0, 0, 0, 0}}));
    EXPECT_EQ(ReadDottedAddress("1.x.3.4"), (Ipv4Address{{1, 0, 0, 0}}));
    EXPECT_EQ(FormatDottedAddress({{192, 168, 0, 255}}), "192.168.0.255");
    EXPECT_TRUE(IsDottedAddress("192.168.0.255"));
    for (const char* bad :
         {"192.168.0.256", "1.2.3", "1.2.3.4.", "1..3.4", "a.b.c.d", " 1.2.3.4", "1.2.3.0004"})
        EXPECT_FALSE(IsDottedAddress(bad)) << bad;
}

}  // namespace
}  // namespace quorlin
