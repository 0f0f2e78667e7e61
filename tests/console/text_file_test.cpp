// Text files: the line reader, buffered writing, the host's errors as I/O
// error numbers and the run-time error line that ends the run.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/host_encoding.h"
#include "console/text_file.h"
#include "support/console_fixture.h"
#include "support/failing_file_system.h"
#include "support/temporary_directory.h"

namespace zyt::test {
namespace {

// The test framework builds a new fixture for each test, so each has its own temporary directory,
// which goes away with the fixture.
class TextFiles : public ConsoleTest {
protected:
    TemporaryDirectory directory;
};

// The end of the file is tested before each read, so an empty file gives no lines at all rather
// than one empty line. A line longer than maxLength is cut, and its rest does not come back as a
// further line.
std::vector<std::string> readAllLines(const std::string& name, std::uint8_t maxLength) {
    TextFile file;
    file.openForReading(ShortText(name));
    std::vector<std::string> lines;
    while (!file.atEndOfFile()) lines.push_back(file.readLine(maxLength).str());
    file.close();
    return lines;
}

TEST_F(TextFiles, LineReaderCases) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uint8_t maxLength;
        std::vector<std::string> lines;
    };
    const std::string hundred(100, 'x');
    const std::string nearBufferEnd(127,
                                    'y');  // its CR is byte 128, its LF the next buffer's first
    // The strings with control bytes are given their lengths, since a zero byte would otherwise
    // end them early. Some literals are split because a hex escape takes in every hex digit that
    // follows: "\x1A" and "b" written together would be one escape.
    const Case cases[] = {
        {"empty file", "", 80, {}},
        {"CR LF lines", "a\r\nb\r\n", 80, {"a", "b"}},
        {"last line without an end", "a\r\nb", 80, {"a", "b"}},
        {"Ctrl-Z after a line",
         std::string("a\r\n\x1A"
                     "b",
                     5),
         80,
         {"a"}},
        {"Ctrl-Z inside a line",
         std::string("ab\x1A"
                     "cd\r\n",
                     7),
         80,
         {"ab"}},
        {"CR CR LF", "a\r\r\n", 80, {"a", ""}},
        {"CR alone ends a line", "a\rb\r", 80, {"a", "b"}},
        {"bare LF is a character", "a\nb\r\n", 80, {"a\nb"}},
        {"100 bytes read with N = 80",
         hundred + "\r\nnext\r\n",
         80,
         {hundred.substr(0, 80), "next"}},
        {"cut line ending in Ctrl-Z",
         hundred + "\x1A"
                   "z",
         80,
         {hundred.substr(0, 80)}},
        {"line end across the buffer's end", nearBufferEnd + "\r\nz", 255, {nearBufferEnd, "z"}},
        {"line longer than the buffer", std::string(200, 'w'), 255, {std::string(200, 'w')}},
        {"control bytes kept",
         std::string("\x00\x07\t\x1B", 4),
         80,
         {std::string("\x00\x07\t\x1B", 4)}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file, so readAllLines must have closed it by the time it
        // returns.
        writeWholeFile("LINES.TXT", c.bytes);
        EXPECT_EQ(readAllLines("LINES.TXT", c.maxLength), c.lines) << c.what;
    }
}

TEST_F(TextFiles, WritingIsBufferedAndCompleteAfterClosing) {
    TextFile file;
    ASSERT_TRUE(file.createNew("OUT.TXT"));
    const ShortText chunk(std::string(26, 'k'));
    // Five chunks of 26 make 130 bytes: 128 fill the buffer and go out, while 2 wait together with
    // the line end. Only closing brings the file to its full 132 bytes.
    for (int i = 0; i < 5; ++i) file.writeText(chunk);  // 130 bytes
    file.writeLineEnd();
    EXPECT_EQ(readWholeFile("OUT.TXT"), std::string(128, 'k'))
        << "a full buffer goes out, the rest waits";
    file.close();
    EXPECT_EQ(readWholeFile("OUT.TXT"), std::string(130, 'k') + "\r\n");
    EXPECT_EQ(file.mode(), TextFile::Mode::closed);
}

TEST_F(TextFiles, ANewFileNeverTakesATakenName) {
    writeWholeFile("OLD.TXT", "kept");
    ASSERT_EQ(::symlink("OLD.TXT", "LINK.TXT"), 0);
    // Opening a FIFO for writing can wait for a reader, so a name of this kind must be refused
    // without such a wait.
    ASSERT_EQ(::mkfifo("FIFO.TXT", 0644), 0);
    for (const char* taken : {"OLD.TXT", "LINK.TXT", "FIFO.TXT"}) {
        TextFile file;
        // A taken name is an ordinary false result, not a run-time error, so the caller can go on
        // to try another name.
        EXPECT_FALSE(file.createNew(taken)) << taken;
        EXPECT_EQ(file.mode(), TextFile::Mode::closed) << taken;
    }
    EXPECT_EQ(readWholeFile("OLD.TXT"), "kept");
}

TEST_F(TextFiles, AFileStillOpenIsWrittenOutWhenTheRunUnwinds) {
    // The file is never closed by hand. endProgram leaves the block by unwinding, and the
    // destructor of the local file has to write out what is still in the buffer.
    const int status = statusOf([] {
        TextFile file;
        file.createNew("HALF.TXT");
        file.writeText("every byte");
        file.writeLineEnd();
        endProgram(255);
    });
    EXPECT_EQ(status, 255);
    EXPECT_EQ(readWholeFile("HALF.TXT"), "every byte\r\n");
}

TEST(IoErrorNumbers, HostErrorsMapOntoTheNumbers) {
    struct Case {
        int hostErrno;
        HostCall call;
        int number;
    };
    // The same host error can give different numbers depending on the call. ENOENT is 2 when
    // opening but 3 when creating, where the missing part can only be the directory; EIO is 160,
    // 161 or 162 for writing, reading or closing.
    const Case cases[] = {
        {ENOENT, HostCall::open, 2},    {ENOENT, HostCall::create, 3},
        {ENOTDIR, HostCall::open, 3},   {ENAMETOOLONG, HostCall::create, 3},
        {EINVAL, HostCall::create, 3},  {EILSEQ, HostCall::create, 3},
        {EMFILE, HostCall::open, 4},    {ENFILE, HostCall::create, 4},
        {EACCES, HostCall::create, 5},  {EPERM, HostCall::open, 5},
        {EISDIR, HostCall::create, 5},  {EROFS, HostCall::create, 5},
        {ENOSPC, HostCall::write, 101}, {EDQUOT, HostCall::close, 101},
        {EFBIG, HostCall::write, 101},  {EIO, HostCall::write, 160},
        {EIO, HostCall::read, 161},     {EIO, HostCall::close, 162},
        {ENXIO, HostCall::open, 152},   {EOVERFLOW, HostCall::read, 162},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ioErrorNumber(c.hostErrno, c.call), c.number) << "errno " << c.hostErrno;

    // Whether another name may succeed where the host refused one.
    for (int onlyThisName :
         {EEXIST, EISDIR, ENOTDIR, ENAMETOOLONG, EINVAL, EILSEQ, ELOOP, EBUSY, EACCES, EPERM})
        EXPECT_TRUE(refusesOnlyThisName(onlyThisName)) << "errno " << onlyThisName;
    // These do not depend on the name chosen, so a caller looking for a free name must give up on
    // them instead of trying on.
    for (int noName : {EROFS, EMFILE, ENFILE, ENOSPC, EDQUOT, EIO, ENXIO})
        EXPECT_FALSE(refusesOnlyThisName(noName)) << "errno " << noName;
}

TEST(HostFileNames, CodePage437BecomesTheLocalesEncoding) {
    // Byte 0x82 is an e with an acute accent in code page 437. With the flag set it becomes the
    // two UTF-8 bytes C3 A9; without it the byte passes through unchanged.
    const ShortText cafe("Caf\x82.ZYT");
    EXPECT_EQ(hostFileName(cafe, true), std::optional<std::string>("Caf\xC3\xA9.ZYT"));
    EXPECT_EQ(hostFileName(cafe, false), std::optional<std::string>("Caf\x82.ZYT"));
    EXPECT_EQ(hostFileName(ShortText("\xE1\xFF"), true),
              std::optional<std::string>("\xC3\x9F\xC2\xA0"));
    // A host file name ends at its first zero byte, so this one would silently become "A". It
    // gives no name at all instead.
    EXPECT_EQ(hostFileName(ShortText(std::string("A\0B", 3)), true), std::nullopt);
}

TEST_F(TextFiles, AMissingFilePrintsTheRunTimeErrorLineAndEndsWithTwo) {
    // The error line starts wherever the cursor stands, here column 7, and takes 31 columns with
    // the number padded to three digits. The cursor then moves to the start of the next row.
    gotoXY(7, 4);
    TextFile file;
    EXPECT_EQ(statusOf([&] { file.openForReading("ZYT.004"); }), 2);
    EXPECT_EQ(screenText(7, 4, 31), "Runtime error 002 at 0000:0B2E.");
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 5);
    EXPECT_EQ(file.mode(), TextFile::Mode::closed);
}

TEST_F(TextFiles, OpenFailuresStopWithTheirNumbers) {
    ASSERT_EQ(::mkdir("ADIR", 0755), 0);
    // A FIFO with no writer would hold an open for reading until one came.
    ASSERT_EQ(::mkfifo("FIFO", 0644), 0);
    // One object serves all the attempts, so every failure must leave it closed and fit for
    // another open.
    TextFile file;
    EXPECT_EQ(statusOf([&] { file.openForReading("ADIR"); }), 5)
        << "a directory is not a text file";
    EXPECT_EQ(statusOf([&] { file.openForReading("FIFO"); }), 5)
        << "nor is a FIFO, and it is not waited on";
    EXPECT_EQ(statusOf([&] { file.openForReading("/dev/null"); }), 5) << "nor a device";
    EXPECT_EQ(statusOf([&] { file.openForReading("ADIR/X"); }), 2);
    // The host reports ENOENT both for a missing file and for a missing directory, so the error
    // table alone cannot separate 2 from 3 here; the opening code has to find out which part is
    // missing.
    EXPECT_EQ(statusOf([&] { file.openForReading("NODIR/X"); }), 3);
    EXPECT_EQ(statusOf([&] { file.createNew("NODIR/X"); }), 3);
    EXPECT_EQ(statusOf([&] { file.createNew(ShortText(std::string("A\0", 2))); }), 3);
    // Seven failures came before this, each printing one line, so the last one's line is in row 7.
    EXPECT_EQ(screenText(1, 7, 31), "Runtime error 003 at 0000:1C74.");
    EXPECT_EQ(file.mode(), TextFile::Mode::closed);
}

// The host's failures, wherever they come, stop at the operation that met them.
TEST_F(TextFiles, FailuresOfTheHostStopWithTheirNumberAndPlace) {
    struct Case {
        const char* what;
        // Points to the member of FailingFileSystem that the case sets, so one loop can cause
        // every kind of failure. The value is an error number for the error members but a count of
        // bytes for writeStores.
        int FailingFileSystem::*failure;
        int value;
        bool reading;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"a read fault at the end test", &FailingFileSystem::readError, 161, true, 161,
         "Runtime error 161 at 0000:0B5D."},
        {"a failed write at closing", &FailingFileSystem::writeError, 101, false, 101,
         "Runtime error 101 at 0000:0BC1."},
        {"a write that stores less", &FailingFileSystem::writeStores, 10, false, 101,
         "Runtime error 101 at 0000:0BC1."},
        {"a write fault when made durable", &FailingFileSystem::flushError, 160, false, 160,
         "Runtime error 160 at 0000:0BC1."},
    };
    writeWholeFile("IN.TXT", "line\r\n");
    for (const Case& c : cases) {
        ::unlink("OUT.TXT");
        gotoXY(1, 1);
        TextFile file;
        if (c.reading) file.openForReading("IN.TXT");
        else ASSERT_TRUE(file.createNew("OUT.TXT"));
        // These 30 bytes are fewer than the 128 of the buffer, so nothing reaches the host yet and
        // the failure is met only by the flush or close below. With writeStores at 10, 20 of them
        // find no room.
        if (!c.reading) file.writeText("a line that fits in the buffer");
        // Set up only after the file is open and filled, so that those steps succeed. Being
        // declared after the file, it is also destroyed before it.
        FailingFileSystem failing;
        failing.*c.failure = c.value;
        EXPECT_EQ(statusOf([&] {
                      if (c.reading) file.atEndOfFile();
                      else if (c.failure == &FailingFileSystem::flushError) file.flush();
                      else file.close();
                  }),
                  c.status)
            << c.what;
        EXPECT_EQ(screenText(1, 1, 31), c.line) << c.what;
    }
}

// A file-size limit in a child process: the host refuses the bytes past it
// (a short write, or EFBIG with SIGXFSZ ignored) and the run ends with 101.
struct LimitResult {
    int status = -1;     // exit status of the child, -1 when it did not exit
    std::string line;    // the run-time error line it printed
    off_t fileSize = 0;  // what reached the disk
};

// The limit holds for a whole process and an ordinary one cannot raise its hard limit again, so
// the writing is done in a child. The pipe brings back the error line and the exit status brings
// back the program's status.
LimitResult writeUnderSizeLimit(rlim_t limit, std::size_t bytes) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        TestPlatform platform;
        startConsole(platform);
        std::signal(SIGXFSZ, SIG_IGN);  // as the program sets it at start
        rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        int status = 0;
        try {
            TextFile file;
            file.createNew("BIG.ZYT");
            // Single bytes make the buffer go out at each 128th, so the limit is met in writeText
            // when a full buffer has no room, or in close when only a remainder is left.
            for (std::size_t i = 0; i < bytes; ++i) file.writeText("z");
            file.close();
        } catch (const ProgramEnd& end) {
            // By now the unwinding has destroyed the file, and the status is passed on by hand
            // because the child must not return into the test framework.
            status = end.status;
        }
        const std::string line = screenText(1, 1, 31);
        (void)!::write(pipeEnds[1], line.data(), line.size());
        ::_exit(status);
    }
    ::close(pipeEnds[1]);
    LimitResult result;
    char buffer[64];
    // The read returns 0 only when no write end is open any more, so the parent has to close its
    // own copy before this loop or it would wait forever.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.line.append(buffer, n);
    ::close(pipeEnds[0]);
    int wait = 0;
    ::waitpid(child, &wait, 0);
    // A child killed by a signal has no exit status and keeps the -1, which no case expects.
    if (WIFEXITED(wait)) result.status = WEXITSTATUS(wait);
    struct stat info {};
    if (::stat("BIG.ZYT", &info) == 0) result.fileSize = info.st_size;
    return result;
}

TEST_F(TextFiles, AFileSizeLimitIsAFullDisk) {
    struct Case {
        const char* what;
        rlim_t limit;
        std::size_t bytes;
        const char* line;
    };
    // With a limit of 200 the first 128 bytes fit and 72 of the second buffer. With 128 the second
    // buffer finds no room. With 130 the 12 bytes left for closing find room for 2. The place in
    // the error line tells a failure in writeText from one in close.
    const Case cases[] = {
        {"short write of a full buffer", 200, 300, "Runtime error 101 at 0000:1D9B."},
        {"no room at all for the next buffer", 128, 300, "Runtime error 101 at 0000:1D9B."},
        {"short write at closing", 130, 140, "Runtime error 101 at 0000:0BC1."},
    };
    // createNew refuses a name in use, so the partial file of the case before has to be removed
    // first.
    for (const Case& c : cases) {
        ::unlink("BIG.ZYT");
        const LimitResult result = writeUnderSizeLimit(c.limit, c.bytes);
        EXPECT_EQ(result.status, 101) << c.what;
        EXPECT_EQ(result.line, c.line) << c.what;
        EXPECT_EQ(result.fileSize, static_cast<off_t>(c.limit))
            << c.what << ": the partial file stays";
    }
}

}  // namespace
}  // namespace zyt::test
