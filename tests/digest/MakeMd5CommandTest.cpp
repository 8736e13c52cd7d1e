#include "digest/MakeMd5Command.h"

#include <gtest/gtest.h>

namespace quorlin {
namespace {

TEST(MakeMd5CommandTest, StartPatternOpensInTheMediaFolder)
{
    EXPECT_EQ(MakeMd5StartPattern("/srv/ads/*.ts"), "/srv/ads/*.*");
    EXPECT_EQ(MakeMd5StartPattern(""), "*.*");
}

}  // namespace
}  // namespace quorlin
