#pragma once

namespace quorlin::test {

// The byte-exact schedule of one day that the writer's output is compared with; what it is and
// where its bytes came from is in tests/data/README.md.
inline constexpr const char* kGoldenSchedulePath =
    QUORLIN_TEST_DATA "/20171205-0295-moscow-offset6-period3600-spot60.sch";

}  // namespace quorlin::test
