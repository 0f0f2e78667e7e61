// The test platform itself: a wait for a key that the script never types must
// end the test instead of running for ever on the virtual clock.
#include <gtest/gtest.h>

#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using TestPlatformKeys = ConsoleTest;

void pollUntilKey() {
    while (!keyPressed()) delayMs(40);
}

TEST_F(TestPlatformKeys, PollingForAKeyNeverTypedEndsWithKeysExhausted) {
    EXPECT_THROW(pollUntilKey(), KeysExhausted);
    EXPECT_GE(platform.nowMs(), TestPlatform::idleLimitMs);
}

TEST_F(TestPlatformKeys, PollingWaitsForAKeyTypedLaterAndCountsIdleTimeFromIt) {
    const double later = TestPlatform::idleLimitMs * 2;
    platform.typeAt(later, "x");
    pollUntilKey();
    EXPECT_EQ(readKey(), 'x');
    EXPECT_THROW(pollUntilKey(), KeysExhausted);
    EXPECT_GE(platform.nowMs(), later + TestPlatform::idleLimitMs);
}

}  // namespace
}  // namespace zyt::test
