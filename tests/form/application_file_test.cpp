// The application file: its 69 lines byte for byte, the closing screen, the
// close after Enter, a break on the closing screen, names the file system
// refuses and the stem's encoding in the file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/host_encoding.h"
#include "console/text_file.h"
#include "form/application_file.h"
#include "network_settings.h"
#include "support/console_fixture.h"
#include "support/temporary_directory.h"

namespace zyt::test {
namespace {

// The answers behind tests/form/fixtures/NIGHTOWL.ZYT, which was written from
// the file's layout table by hand: an upper-half character, a bell and the 0
// of an arrow key among them.
ApplicationAnswers nightOwl() {
    ApplicationAnswers a;
    a.handle = "Night Owl";
    a.bbsName = "The Caf\x82 Underground";
    a.bbsPhone = "5555550142";
    a.bbsTheme = "Ham radio & old iron";
    a.bbsClass = "Elite, VGA/ANSI";
    a.storageAndModems = "1.2 Gig online, USR Dual Standard HST 16.8k, v32bis, v42bis!";
    a.mailSoftware = "Renegade, Squish, Intermail";
    a.otherNetworks = "XRQ 9:812/4";
    a.affiliations = "None\x07";
    a.coSysOps = ShortText(std::string("Dusty\0H", 7));
    a.obtainedFrom = "Blue Tin Shack";
    a.warezPuppy = "N";
    a.hpaUser = "Y";
    a.vouchers = "Ann, Bo and Cy";
    a.boardsCalled = {"555-0101 Rusty Gate Farm, Pa Kettle", "555-0102 Blue Tin Shack, Ma",
                      "555-0103 Owl Roost, Hoot"};
    a.stoner = "Nope";
    a.whyJoin = "To carry the echoes";
    a.thcDefinition = "A plant thing";
    a.significance2600 = "A whistle tone";
    a.passwdMeaning = "Unix users file";
    a.unixAccounts = "root, sys, bin";
    a.system75 = "A phone switch";
    a.hpavViews = "Read about it, do not do it";
    a.fullName = "Jo Example";
    a.addressLines = {"12 Elm Road", "Flat 3"};
    a.city = "Millbrook";
    a.state = "OH";
    a.zipCode = "44101";
    a.voicePhone = "5555550177";
    a.dateOfBirth = "01/02/1970";
    a.fileStem = "NIGHTOWL";
    return a;
}

std::string expectedFile() {
    std::string bytes = readWholeFile(ZYT_SOURCE_DIR "/tests/form/fixtures/NIGHTOWL.ZYT");
    const std::string fixturePhone = "555/555-0137";  // the default setting
    bytes.replace(bytes.find(fixturePhone), fixturePhone.size(), networkSettings::hubBoardPhone);
    return bytes;
}

std::vector<std::string> fileLines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t from = 0, end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(bytes.substr(from, end - from));
    return lines;
}

class ApplicationFile : public ConsoleTest {
protected:
    TemporaryDirectory directory;
};

TEST_F(ApplicationFile, WritesTheSixtyNineLinesOverAnExistingFile) {
    writeWholeFile("NIGHTOWL.ZYT", std::string(5000, 'O'));
    platform.type(enter);
    ASSERT_TRUE(createApplicationFile("NIGHTOWL"));
    saveApplication(nightOwl());
    EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), expectedFile());
}

TEST_F(ApplicationFile, TheTwoYesNoLinesBothWays) {
    struct Case {
        const char* warezPuppy;
        const char* hpaUser;
        const char* line29;
        const char* line30;
    };
    const Case cases[] = {
        {"N", "Y", "I am NOT a WareZ Pup", "I LOVE H/P/A/V/C"},
        {"Y", "N", "I AM a WareZ Pup", "I do not support H/P/A/V"},
        {"Y", "Y", "I AM a WareZ Pup", "I LOVE H/P/A/V/C"},
    };
    for (const Case& c : cases) {
        ApplicationAnswers answers = nightOwl();
        answers.warezPuppy = c.warezPuppy;
        answers.hpaUser = c.hpaUser;
        answers.fileStem = "YN";
        platform.type(enter);
        ASSERT_TRUE(createApplicationFile("YN"));
        saveApplication(answers);
        const auto lines = fileLines(readWholeFile("YN.ZYT"));
        ASSERT_EQ(lines.size(), 69u);
        EXPECT_EQ(lines[28], c.line29);
        EXPECT_EQ(lines[29], c.line30);
        EXPECT_EQ(lines[11], "  (555)555-0142");
    }
}

TEST_F(ApplicationFile, ClosingScreenThenTheLineInputThenTheClose) {
    setTextColor(7);
    platform.type("typed away");
    platform.type(backspace);
    platform.type(enter);
    ASSERT_TRUE(createApplicationFile("NIGHTOWL"));
    saveApplication(nightOwl());

    const std::string password = std::string("\"") + networkSettings::newUserPassword + "\"";
    const std::string rows[] = {
        "Okay Great.. Now, all you have to do Now is... Just Call",
        std::string("Call Rusty Gate Farm at ") + networkSettings::hubBoardPhone + ".. Nup is " + password,
        "Apply as new (If you Have to) and upload the application",
        "with your new user Letter... ",
        " After You Apply We Will Send you The Full Info Packet:",
        "   The Nodelist",
        "   A Extened Echo List",
        "   And The Rest Of The Stuff",
        "",
        "Enter To Save",
        "typed awa",
    };
    for (int row = 1; row <= 11; ++row) {
        const std::string& text = rows[row - 1];
        EXPECT_EQ(screenText(1, row, 80), text + std::string(80 - text.size(), ' ')) << "row " << row;
        if (!text.empty()) {
            EXPECT_EQ(screenAttr(1, row), 0x0F) << "row " << row;
        }
    }
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 12);
    EXPECT_EQ(textAttribute(), 11);
    EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), expectedFile());
}

TEST_F(ApplicationFile, ABreakOnTheClosingScreenLeavesTheWholeFile) {
    platform.type("half a li");
    platform.breakAt(5);
    ASSERT_TRUE(createApplicationFile("NIGHTOWL"));
    EXPECT_EQ(statusOf([] { saveApplication(nightOwl()); }), 255);
    EXPECT_EQ(screenText(10, 11, 2), "^C");
    EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), expectedFile());
}

TEST_F(ApplicationFile, WithoutACreatedFileTheStemNamesIt) {
    platform.type(enter);
    saveApplication(nightOwl());
    EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), expectedFile());
}

TEST_F(ApplicationFile, NamesTheFileSystemRefusesAreReportedNotFatal) {
    ASSERT_EQ(::mkdir("TAKEN.ZYT", 0755), 0);
    EXPECT_FALSE(createApplicationFile("TAKEN"));
    // The refusal left nothing behind and wrote nothing on the screen.
    EXPECT_EQ(screenText(1, 1, 20), std::string(20, ' '));
    EXPECT_TRUE(createApplicationFile("FREE"));
    platform.type(enter);
    saveApplication(nightOwl());
    EXPECT_EQ(readWholeFile("FREE.ZYT"), expectedFile());
}

// Runs `refused` in a child process and tells whether it returned true.
template <class F>
bool inChild(F&& refused) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(refused() ? 0 : 1);
    int wait = 0;
    return ::waitpid(child, &wait, 0) == child && WIFEXITED(wait) && WEXITSTATUS(wait) == 0;
}

TEST_F(ApplicationFile, NoPermissionIsARefusedName) {
    EXPECT_TRUE(inChild([] {
        // Root may write anywhere: the child gives up root for nobody instead.
        if (::geteuid() == 0 ? ::setuid(65534) != 0 : ::chmod(".", 0555) != 0) return false;
        return !createApplicationFile("LOCKED");
    }));
}

TEST_F(ApplicationFile, TooManyOpenFilesIsARefusedName) {
    EXPECT_TRUE(inChild([] {
        const int lowest = ::dup(0);  // the lowest free handle, then free it again
        ::close(lowest);
        rlimit files{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        ::setrlimit(RLIMIT_NOFILE, &files);
        return !createApplicationFile("MANY");
    }));
}

TEST_F(ApplicationFile, TheStemIsSpelledInTheLocalesEncoding) {
    platform.type(enter);
    ApplicationAnswers answers = nightOwl();
    answers.fileStem = "Caf\x82";
    ASSERT_TRUE(createApplicationFile(answers.fileStem));
    saveApplication(answers);
    const char* hostName = hostUsesUtf8() ? "Caf\xC3\xA9.ZYT" : "Caf\x82.ZYT";
    EXPECT_EQ(fileLines(readWholeFile(hostName)).size(), 69u);
}

TEST(FileStems, OnlyNamesInTheCurrentDirectory) {
    struct Case {
        std::string stem;
        bool allowed;
    };
    const Case cases[] = {
        {"AB", true},          {"my.app", true},     {"Caf\x82", true},  {"a b", true},
        {"a/b", false},        {"a\\b", false},      {"..\\x", false},   {std::string("a\0b", 3), false},
        {"ab\x1F", false},     {"ab\x7F", false},    {"\x1B[2J", false},
    };
    for (const Case& c : cases) EXPECT_EQ(fileStemAllowed(ShortText(c.stem)), c.allowed) << c.stem;
}

}  // namespace
}  // namespace zyt::test
