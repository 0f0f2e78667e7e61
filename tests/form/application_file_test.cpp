// The application file: its 69 lines byte for byte, the closing screen, the
// close after Enter, a break on the closing screen, the file put in place
// whole or not at all, the names refused and asked again, the directories
// where no file can be made, and the stem's encoding in the file name.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/file_system.h"
#include "console/host_encoding.h"
#include "form/application_file.h"
#include "form/key_script.h"
#include "network_settings.h"
#include "support/console_fixture.h"
#include "support/failing_file_system.h"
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
    for (std::size_t from = 0, end; (end = bytes.find("\r\n", from)) != std::string::npos;
         from = end + 2)
        lines.push_back(bytes.substr(from, end - from));
    return lines;
}

ApplicationFile started(const ShortText& stem) {
    std::optional<ApplicationFile> file = ApplicationFile::start(stem);
    if (!file) throw std::runtime_error("the name was refused: " + stem.str());
    return std::move(*file);
}

// The names in the current directory, in order.
std::vector<std::string> namesHere() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ApplicationFiles : public ConsoleTest {
protected:
    TemporaryDirectory directory;
};

bool isTemporaryName(const std::string& name) { return name.starts_with(".zyt-"); }

// The file is made without a name, or where the host makes none, under a
// temporary name of its own: seen at the moment it is named, and the whole
// file under its name afterwards, over the operator's own at a terminal and
// under a new name on a connection.
TEST_F(ApplicationFiles, WritesTheSixtyNineLinesUnnamedOrUnderATemporaryName) {
    for (const bool unnamed : {true, false}) {
        for (const bool onConnection : {false, true}) {
            const std::string what = std::string(unnamed ? "unnamed" : "temporary name") +
                                     (onConnection ? ", on a connection" : ", at a terminal");
            std::filesystem::remove("NIGHTOWL.ZYT");
            if (!onConnection) writeWholeFile("NIGHTOWL.ZYT", std::string(5000, 'O'));
            platform.setOnConnection(onConnection);
            FailingFileSystem failing;
            failing.noUnnamedFiles = !unnamed;
            std::optional<std::vector<std::string>> whileNamed;
            failing.beforeNaming = [&] {
                if (!whileNamed) whileNamed = namesHere();
            };
            platform.type(enter);
            saveApplication(nightOwl(), started("NIGHTOWL"));
            EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), expectedFile()) << what;
            EXPECT_EQ(namesHere(), std::vector<std::string>{"NIGHTOWL.ZYT"}) << what;
            ASSERT_TRUE(whileNamed) << what;
            EXPECT_EQ(std::ranges::count_if(*whileNamed, isTemporaryName), unnamed ? 0 : 1) << what;
        }
    }
}

TEST_F(ApplicationFiles, TheTwoYesNoLinesBothWays) {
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
        saveApplication(answers, started("YN"));
        const auto lines = fileLines(readWholeFile("YN.ZYT"));
        ASSERT_EQ(lines.size(), 69u);
        EXPECT_EQ(lines[28], c.line29);
        EXPECT_EQ(lines[29], c.line30);
        EXPECT_EQ(lines[11], "  (555)555-0142");
    }
}

TEST_F(ApplicationFiles, ClosingScreenThenTheLineInputThenTheClose) {
    setTextColor(7);
    platform.type("typed away");
    platform.type(backspace);
    platform.type(enter);
    saveApplication(nightOwl(), started("NIGHTOWL"));

    const std::string password = std::string("\"") + networkSettings::newUserPassword + "\"";
    const std::string rows[] = {
        "Okay Great.. Now, all you have to do Now is... Just Call",
        std::string("Call Rusty Gate Farm at ") + networkSettings::hubBoardPhone + ".. Nup is " +
            password,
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
        EXPECT_EQ(screenText(1, row, 80), text + std::string(80 - text.size(), ' '))
            << "row " << row;
        if (!text.empty()) {
            EXPECT_EQ(screenAttr(1, row), 0x0F) << "row " << row;
        }
    }
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 12);
    EXPECT_EQ(textAttribute(), 11);
    EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), expectedFile());
}

// The file is in place before the closing screen waits: an end there keeps it.
TEST_F(ApplicationFiles, ABreakOnTheClosingScreenLeavesTheWholeFile) {
    platform.type("half a li");
    platform.breakAt(5);
    EXPECT_EQ(statusOf([] { saveApplication(nightOwl(), started("NIGHTOWL")); }), 255);
    EXPECT_EQ(screenText(10, 11, 2), "^C");
    EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), expectedFile());
    EXPECT_EQ(namesHere(), std::vector<std::string>{"NIGHTOWL.ZYT"});
}

// Before it is in place, an end of the run leaves no new file, no temporary
// file, and the file that had the name as it was.
TEST_F(ApplicationFiles, AnEndBeforeTheFileIsInPlaceLeavesNothing) {
    struct Case {
        const char* what;
        int FailingFileSystem::*failure;
        int value;
        int status;
        const char* line;  // on row 1
    };
    const Case cases[] = {
        {"a full disk while writing", &FailingFileSystem::writeError, 101, 101,
         "Runtime error 101 at 0000:1D9B."},
        {"a write that stores less", &FailingFileSystem::writeStores, 100, 101,
         "Runtime error 101 at 0000:1D9B."},
        {"a fault when made durable", &FailingFileSystem::flushError, 160, 160,
         "Runtime error 160 at 0000:0BC1."},
        {"a name the disk refuses", &FailingFileSystem::namingError, 101, 101,
         "Runtime error 101 at 0000:0BC1."},
    };
    for (const bool unnamed : {true, false}) {
        for (const Case& c : cases) {
            const std::string what =
                std::string(c.what) + (unnamed ? ", unnamed" : ", under a temporary name");
            writeWholeFile("NIGHTOWL.ZYT", "the file from before");
            gotoXY(1, 1);
            EXPECT_EQ(statusOf([&] {
                          FailingFileSystem failing;
                          failing.noUnnamedFiles = !unnamed;
                          failing.*c.failure = c.value;
                          saveApplication(nightOwl(), started("NIGHTOWL"));
                      }),
                      c.status)
                << what;
            EXPECT_EQ(screenText(1, 1, 31), c.line) << what;
            EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), "the file from before") << what;
            EXPECT_EQ(namesHere(), std::vector<std::string>{"NIGHTOWL.ZYT"}) << what;
        }
    }
    // A break while the name is asked again, the file started.
    EXPECT_EQ(statusOf([] {
                  ApplicationFile file = started("NEW");
                  file.text().writeText("half");
                  endProgram(255);
              }),
              255);
    EXPECT_EQ(namesHere(), std::vector<std::string>{"NIGHTOWL.ZYT"});
}

// Names that another may replace: nothing under them is touched, nothing is
// written anywhere, and the run goes on.
TEST_F(ApplicationFiles, NamesRefusedWhereAnotherMaySucceed) {
    ASSERT_EQ(::mkdir("ADIR.ZYT", 0755), 0);
    ASSERT_EQ(::mkfifo("FIFO.ZYT", 0644), 0);
    ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
    writeWholeFile("elsewhere/target", "not to be written through a link");
    ASSERT_EQ(::symlink("elsewhere/target", "LINK.ZYT"), 0);
    writeWholeFile("CALLER.ZYT", "another caller's application");
    struct Case {
        const char* stem;
        bool onConnection;
        bool refused;
    };
    const Case cases[] = {
        {"ADIR", false, true}, {"FIFO", false, true},  {"LINK", false, true},
        {"a/b", false, true},  {"CALLER", true, true}, {"CALLER", false, false},
    };
    const std::vector<std::string> before = namesHere();
    for (const Case& c : cases) {
        platform.setOnConnection(c.onConnection);
        EXPECT_EQ(!ApplicationFile::start(c.stem), c.refused)
            << c.stem << " on a connection: " << c.onConnection;
        EXPECT_EQ(namesHere(), before) << c.stem;
    }
    EXPECT_EQ(readWholeFile("elsewhere/target"), "not to be written through a link");
    EXPECT_EQ(readWholeFile("CALLER.ZYT"), "another caller's application");
    EXPECT_EQ(screenText(1, 1, 20), std::string(20, ' '))
        << "a refusal writes nothing on the screen";
}

// Another caller's file took the name between the question and the rename:
// that caller's file stays, the field is drawn afresh and the name asked
// again, and the application goes in place under the name then typed.
TEST_F(ApplicationFiles, ANameTakenMeanwhileIsAskedAgain) {
    platform.setOnConnection(true);
    for (const bool unnamed : {true, false}) {
        const char* what = unnamed ? "unnamed" : "under a temporary name";
        std::filesystem::remove("SAME.ZYT");
        std::filesystem::remove("OTHER.ZYT");
        platform.clearRecord();
        FailingFileSystem failing;
        failing.noUnnamedFiles = !unnamed;
        failing.beforeNaming = [&] {
            if (!std::filesystem::exists("SAME.ZYT"))
                writeWholeFile("SAME.ZYT", "the other caller's");
        };
        gotoXY(36, 3);
        platform.type("OTHER\r\r");
        saveApplication(nightOwl(), started("SAME"));
        EXPECT_EQ(beepsSounded(platform), 1) << what;
        EXPECT_EQ(readWholeFile("SAME.ZYT"), "the other caller's") << what;
        EXPECT_EQ(readWholeFile("OTHER.ZYT"), expectedFile()) << what;
        EXPECT_EQ(applicationAnswers.fileStem.str(), "OTHER") << what;
        EXPECT_EQ(namesHere(), (std::vector<std::string>{"OTHER.ZYT", "SAME.ZYT"})) << what;
        const auto& frames = platform.frames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const Frame& f) {
            return f.text(36, 3, 10) == "[OTHER...]" && f.cursorX == 42 && f.cursorY == 3;
        })) << what;
    }
}

// Runs `body` in a child process and returns its exit status (the status of
// the run it ended), -1 when it did not end the run, -2 when it could not
// set itself up.
template <class F>
int statusInChild(F&& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        int status = -1;
        try {
            status = body() ? -1 : -2;
        } catch (const ProgramEnd& end) {
            status = end.status;
        }
        ::_exit(status & 0xFF);
    }
    int wait = 0;
    if (::waitpid(child, &wait, 0) != child || !WIFEXITED(wait)) return -3;
    return static_cast<std::int8_t>(WEXITSTATUS(wait));
}

// A platform at whose first key read the run is killed outright.
class KilledAtAKeyRead final : public TestPlatform {
public:
    Key takeKey() override {
        ::raise(SIGKILL);
        return {};
    }
};

// A run killed outright (SIGKILL: nothing of the program runs any more, no
// file is closed by it) before the file is in place leaves no new name in
// the directory; once it is in place, the whole file.
TEST_F(ApplicationFiles, ARunKilledOutrightLeavesNothingOrTheWholeFile) {
    const int probe = ::open(".", O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "the host makes no unnamed files here";
    ::close(probe);
    struct Case {
        const char* when;
        bool onConnection;
        bool atTheNaming;     // else at the first key read
        const char* before;   // the file that had the name, if any
        const char* takenBy;  // another caller's file made at the naming, if any
        std::string after;    // what is then under the name
    };
    const Case cases[] = {
        {"as a new file is named", true, true, nullptr, nullptr, ""},
        {"as the operator's file is replaced", false, true, "the file from before", nullptr,
         "the file from before"},
        {"the name taken meanwhile, at the question asked again", true, false, nullptr,
         "the other caller's", "the other caller's"},
        {"on the closing screen, a new file", true, false, nullptr, nullptr, expectedFile()},
        {"on the closing screen, over the operator's file", false, false, "the file from before",
         nullptr, expectedFile()},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("NIGHTOWL.ZYT");
        if (c.before) writeWholeFile("NIGHTOWL.ZYT", c.before);
        const pid_t child = ::fork();
        if (child == 0) {
            KilledAtAKeyRead killing;
            killing.setOnConnection(c.onConnection);
            startConsole(killing);
            FailingFileSystem failing;
            failing.beforeNaming = [&] {
                if (c.atTheNaming) ::raise(SIGKILL);
                if (c.takenBy && !std::filesystem::exists("NIGHTOWL.ZYT"))
                    writeWholeFile("NIGHTOWL.ZYT", c.takenBy);
            };
            try {
                saveApplication(nightOwl(), started("NIGHTOWL"));
            } catch (...) {}
            ::_exit(0);
        }
        int wait = 0;
        ASSERT_EQ(::waitpid(child, &wait, 0), child) << c.when;
        EXPECT_TRUE(WIFSIGNALED(wait) && WTERMSIG(wait) == SIGKILL)
            << c.when << ": not killed where planned";
        if (c.after.empty()) {
            EXPECT_EQ(namesHere(), std::vector<std::string>{}) << c.when;
        } else {
            EXPECT_EQ(namesHere(), std::vector<std::string>{"NIGHTOWL.ZYT"}) << c.when;
            EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), c.after) << c.when;
        }
    }
}

// Where /proc is missing an unnamed file could never be named: the lines go
// under a temporary name instead, and the file is whole under its own.
TEST_F(ApplicationFiles, WithoutProcATemporaryNameStandsIn) {
    const int status = statusInChild([] {
        // An empty /proc in a mount namespace of the child's own.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            return false;
        ApplicationFile file = started("NOPROC");
        file.text().writeText("one line");
        file.text().writeLineEnd();
        return file.putInPlace();
    });
    if (status == -2) GTEST_SKIP() << "no mount namespace here to take /proc away";
    EXPECT_EQ(status, -1) << "the run stopped instead of writing the file";
    EXPECT_EQ(namesHere(), std::vector<std::string>{"NOPROC.ZYT"});
    EXPECT_EQ(readWholeFile("NOPROC.ZYT"), "one line\r\n");
}

TEST_F(ApplicationFiles, AFileThatMayNotBeWrittenIsARefusedName) {
    writeWholeFile("THEIRS.ZYT", "not the caller's to replace");
    ASSERT_EQ(::chmod(".", 0777), 0);
    EXPECT_EQ(statusInChild([] {
                  // Root may write any file: the child gives up root for nobody.
                  if (::geteuid() == 0 ? ::setuid(65534) != 0 : ::chmod("THEIRS.ZYT", 0444) != 0)
                      return false;
                  return !ApplicationFile::start("THEIRS") && ApplicationFile::start("MINE");
              }),
              -1)
        << "refused, and another name taken";
    EXPECT_EQ(readWholeFile("THEIRS.ZYT"), "not the caller's to replace");
}

// Where no file can be made in the directory, every name would be refused:
// the run stops with the error's number instead of trapping the operator.
TEST_F(ApplicationFiles, NoFileCanBeMadeStopsTheRun) {
    EXPECT_EQ(statusInChild([] {
                  // Root may write anywhere: the child gives up root for nobody.
                  if (::chmod(".", 0555) != 0 || (::geteuid() == 0 && ::setuid(65534) != 0))
                      return false;
                  ApplicationFile::start("LOCKED");
                  return true;
              }),
              5)
        << "a directory without write permission";
    EXPECT_EQ(statusInChild([] {
                  // The sanitizers' first look at an object's type opens files.
                  fileSystem().examine("MANY.ZYT");
                  presentScreen();
                  callerOnConnection();
                  const int lowest = ::dup(0);  // the lowest free handle, then free it again
                  ::close(lowest);
                  rlimit files{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
                  ::setrlimit(RLIMIT_NOFILE, &files);
                  ApplicationFile::start("MANY");
                  return true;
              }),
              4)
        << "no handle left";
    EXPECT_EQ(statusInChild([] {
                  if (::geteuid() == 0 && (::chown(".", 65534, 65534) != 0 || ::setuid(65534) != 0))
                      return false;
                  std::optional<ApplicationFile> file = ApplicationFile::start("LATE");
                  if (!file || ::chmod(".", 0555) != 0) return false;
                  file->putInPlace();
                  return true;
              }),
              5)
        << "the directory closed to writing while the name was asked";
    const std::string here = directory.path();
    const int readOnly = statusInChild([&] {
        // A read-only file system: the directory bound onto itself read-only,
        // in a mount namespace of the child's own.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(here.c_str(), here.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, here.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                0 ||
            ::chdir(here.c_str()) != 0)
            return false;
        ApplicationFile::start("RDONLY");
        return true;
    });
    if (readOnly == -2) GTEST_SKIP() << "no mount namespace here for a read-only directory";
    EXPECT_EQ(readOnly, 5) << "a read-only file system";
}

TEST_F(ApplicationFiles, TheStemIsSpelledInTheLocalesEncoding) {
    platform.type(enter);
    ApplicationAnswers answers = nightOwl();
    answers.fileStem = "Caf\x82";
    saveApplication(answers, started(answers.fileStem));
    const char* hostName = hostUsesUtf8() ? "Caf\xC3\xA9.ZYT" : "Caf\x82.ZYT";
    EXPECT_EQ(fileLines(readWholeFile(hostName)).size(), 69u);
}

TEST(FileStems, OnlyNamesInTheCurrentDirectory) {
    struct Case {
        std::string stem;
        bool allowed;
    };
    const Case cases[] = {
        {"AB", true},      {"my.app", true},  {"Caf\x82", true},  {"a b", true},
        {"a/b", false},    {"a\\b", false},   {"..\\x", false},   {std::string("a\0b", 3), false},
        {"ab\x1F", false}, {"ab\x7F", false}, {"\x1B[2J", false},
    };
    for (const Case& c : cases) EXPECT_EQ(fileStemAllowed(ShortText(c.stem)), c.allowed) << c.stem;
}

}  // namespace
}  // namespace zyt::test
