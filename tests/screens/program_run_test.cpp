// One whole run on the test platform, as an operator would go through it:
// the welcome, every information screen from the menu, "Exit To Dos", the
// credits, and the screen and exit status the run ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "shell/program_flow.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

namespace fs = std::filesystem;

// The run looks for the nodelist in the current directory.
class ProgramRun : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        dir = fs::temp_directory_path() / ("zyt-run-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "ZYT.004", std::ios::binary) << "77:7700/10 Rusty Gate Farm\r\n\x1a";
        previous = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
    fs::path dir, previous;
};

TEST_F(ProgramRun, WelcomeEveryScreenAndTheCredits) {
    constexpr Key a{'a', 0};
    // One step every 5 s, each key arriving while its screen waits for it.
    const std::vector<std::vector<Key>> steps = {
        {a},
        {a},  // greeting page, title page
        {downArrow, enter},
        {a},
        {a},  // the rules, two pages
        {downArrow, downArrow, enter},
        {a},
        {a},  // the echo listing, two pages
        {downArrow, downArrow, downArrow, enter},
        {a},               // the nodelist
        {upArrow, enter},  // "Exit To Dos"
        {a},
        {a},  // the thanks page, the staff page
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
        for (Key k : steps[i]) platform.typeAt(5000.0 * static_cast<double>(i + 1), k);

    EXPECT_EQ(statusOf([] { runProgram(); }), 0);
    EXPECT_EQ(platform.keysLeft(), 1u) << "the staff page's key is never read";

    struct Seen {
        double ms;
        int row;
        int column;
        std::string text;
    };
    const Seen seen[] = {
        {4999, 1, 25, "Welcome to ZYT Network"},
        {9999, 11, 29, "ZYT The Net Of The 90's"},
        {19999, 4, 27, "Rules And Regulations"},
        {24999, 8, 6, "Please inform Iron Lotus TorQ"},
        {34999, 5, 7, "General Discussion"},
        {39999, 5, 7, "Hacking"},
        {49999, 1, 1, "77:7700/10 Rusty Gate Farm"},  // the nodelist file
        {54999, 17, 29, "NodeList"},                  // the menu is back after it
        {59999, 1, 1, "Coded By:  TorQ, Milo Quarry"},
        {64999, 12, 35, "The Staƒƒ:"},
    };
    for (const Seen& s : seen) {
        const Frame& frame = platform.frameAt(s.ms);
        int n = static_cast<int>(cp437(s.text).size());
        EXPECT_EQ(frame.text(s.column, s.row, n), s.text) << "at " << s.ms << " ms";
    }
    const Frame& last = platform.frames().back();
    EXPECT_EQ(last.text(35, 1, 6), "Peace!");
    EXPECT_EQ(last.text(72, 1, 9), "11:00:32p") << "the closing backdrop's stamp";
    EXPECT_EQ(last.text(26, 4, 26), "Zephyr Yonder Talkline Net");
    EXPECT_EQ(last.cursorX, 1);
    EXPECT_EQ(last.cursorY, 24);
}

}  // namespace
}  // namespace zyt::test
