// The nodelist viewer: the file listed in magenta as the console lays it out,
// the Pause prompt's place, the one key read, and the stop when the file is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "screens/screens.h"
#include "support/console_fixture.h"
#include "support/temporary_directory.h"

namespace zyt::test {
namespace {

class Nodelist : public ConsoleTest {
protected:
    TemporaryDirectory directory;

    // Lists a file of these bytes; a key ends the prompt.
    void show(const std::string& bytes) {
        writeWholeFile("ZYT.004", bytes);
        listHere();
    }
    void listHere() {
        platform.type(enter);
        showNodelist();
    }
};

// The Pause prompt in its place, 30 blanks in.
const std::string prompt = std::string(30, ' ') + ".∙°Pause°∙.";

std::string row(int y) {
    std::string text = screenText(1, y, 80);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

TEST_F(Nodelist, LinesAsTheConsoleLaysThemOut) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> rows;  // from row 1; the rest of the screen is blank
        int promptRow;
    };
    const std::string eighty(80, 'e');
    const std::string hundred = std::string(80, 'h') + std::string(20, 'X');
    const Case cases[] = {
        {"empty file", "", {}, 1},
        {"CR LF lines, the last without an end", "one\r\ntwo\r\nthree", {"one", "two", "three"}, 4},
        {"CR alone", "one\rtwo\r", {"one", "two"}, 3},
        {"exactly 80 wraps, then the line break", eighty + "\r\nnext\r\n", {eighty, "", "next"}, 4},
        {"over 80 cut to 80", hundred + "\r\nnext\r\n", {std::string(80, 'h'), "", "next"}, 4},
        {"bare LF steps down in the same column",
         "abc\ndef\r\nghi\r\n",
         {"abc", "   def", "ghi"},
         4},
        {"tab not expanded", "a\tb\r\n", {"a○b"}, 2},
        {"Ctrl-Z ends the listing", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}, 3},
    };
    for (const Case& c : cases) {
        startConsole(platform);
        show(c.bytes);
        for (int y = 1; y <= 25; ++y) {
            std::string expected = y <= static_cast<int>(c.rows.size()) ? c.rows[y - 1] : "";
            if (y == c.promptRow) expected = prompt;
            EXPECT_EQ(row(y), expected) << c.what << ", row " << y;
        }
        EXPECT_EQ(whereX(), 31) << c.what;
        EXPECT_EQ(whereY(), c.promptRow) << c.what;
        EXPECT_EQ(platform.keysLeft(), 0u) << c.what;
    }
}

TEST_F(Nodelist, ALongFileScrollsAndEndsWithThePromptOnTheLastRow) {
    std::string bytes;
    for (int i = 1; i <= 30; ++i) bytes += "Node " + std::to_string(100 + i) + "\r\n";
    setTextColor(15);
    show(bytes);
    for (int y = 1; y <= 24; ++y) {
        EXPECT_EQ(row(y), "Node " + std::to_string(106 + y)) << "row " << y;
        EXPECT_EQ(screenAttr(1, y), 0x05) << "row " << y;
    }
    EXPECT_EQ(screenAttr(80, 25), 0x05) << "the rows scrolled in are magenta on black";
    EXPECT_EQ(row(25), prompt);
    EXPECT_EQ(screenAttr(41, 25) & 0x70, 0) << "on black";
    EXPECT_EQ(whereX(), 31);
    EXPECT_EQ(whereY(), 25);
}

TEST_F(Nodelist, AnArrowAtThePromptLeavesItsScanCode) {
    writeWholeFile("ZYT.004", "one\r\n");
    platform.type(downArrow);
    showNodelist();
    EXPECT_TRUE(keyPressed());
    EXPECT_EQ(readKey(), 80);
}

TEST_F(Nodelist, AMissingFileStopsWithError2OnTheClearedScreen) {
    gotoXY(40, 12);
    EXPECT_EQ(statusOf([] { showNodelist(); }), 2);
    EXPECT_EQ(row(1), "Runtime error 002 at 0000:0B2E.");
    EXPECT_EQ(screenAttr(1, 1), 0x05);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 2);
}

// A FIFO would hold the open until someone wrote to it; a directory is no
// text. Either ends the run at once with 5.
TEST_F(Nodelist, ANodelistThatIsNoFileStopsAtOnceWith5) {
    for (bool fifo : {true, false}) {
        TemporaryDirectory here;
        ASSERT_EQ(fifo ? ::mkfifo("ZYT.004", 0644) : ::mkdir("ZYT.004", 0755), 0);
        EXPECT_EQ(statusOf([] { showNodelist(); }), 5) << (fifo ? "a FIFO" : "a directory");
        EXPECT_EQ(row(1), "Runtime error 005 at 0000:0B2E.");
    }
}

// DOS names have no case: when "ZYT.004" itself is missing, the name that
// equals it without regard to case is listed, the first in byte order.
TEST_F(Nodelist, TheNameIsFoundWhateverItsCase) {
    struct Case {
        std::vector<std::string> names;  // each file holds its own name
        const char* shown;
    };
    const Case cases[] = {
        {{"zyt.004"}, "zyt.004"},
        {{"zyt.004", "Zyt.004", "ZYt.004"}, "ZYt.004"},
        {{"zyt.004", "ZYT.004"}, "ZYT.004"},
    };
    for (const Case& c : cases) {
        TemporaryDirectory here;
        writeWholeFile("ZYT.0045", "not this one");
        for (const std::string& name : c.names) writeWholeFile(name, name + "\r\n");
        startConsole(platform);
        listHere();
        EXPECT_EQ(row(1), c.shown);
    }
}

TEST_F(Nodelist, TheShippedSampleListsLineByLine) {
    std::filesystem::copy_file(ZYT_SOURCE_DIR "/ZYT.004", "ZYT.004");
    platform.type(enter);
    showNodelist();
    EXPECT_EQ(row(24), ";E End of the ZYT Nodelist, Day number 073.");
    EXPECT_EQ(row(23), ";");
    EXPECT_EQ(whereY(), 25);
}

}  // namespace
}  // namespace zyt::test
