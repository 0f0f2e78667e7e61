// A fixture that starts the console on a fresh test platform.
#pragma once

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/program_end.h"
#include "support/test_platform.h"

namespace zyt::test {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { startConsole(platform); }

    // Runs `body`, which must end the program; returns its exit status.
    template <class F>
    int statusOf(F&& body) {
        try {
            body();
        } catch (const ProgramEnd& end) {
            return end.status;
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }

    TestPlatform platform;
};

}  // namespace zyt::test
