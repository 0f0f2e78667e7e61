#include "console/text_file.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/cp437.h"
#include "console/host_encoding.h"
#include "console/utf8.h"

namespace zyt {

namespace {

constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t lineFeed = 10;
constexpr std::uint8_t endOfText = 26;  // Ctrl-Z

// Misuse of a file by the program itself, numbered as the run-time library
// of the PC numbers it.
constexpr int fileNotOpen = 103;
constexpr int fileNotOpenForInput = 104;
constexpr int fileNotOpenForOutput = 105;

int openRetrying(const std::string& name, int flags) {
    int fd;
    do fd = ::open(name.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A missing file is 2, but a missing directory on its way is 3.
int openError(int hostErrno, const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (hostErrno == ENOENT && slash != std::string::npos && slash > 0) {
        struct stat info {};
        if (::stat(name.substr(0, slash).c_str(), &info) != 0) return ioError::pathNotFound;
    }
    return ioErrorNumber(hostErrno, HostCall::open);
}

}  // namespace

std::optional<std::string> hostFileName(const ShortText& name, bool utf8) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint8_t byte = name.at(i);
        if (byte == 0) return std::nullopt;
        if (byte < 128 || !utf8) out.push_back(static_cast<char>(byte));
        else appendUtf8(out, byte == 255 ? U'\u00A0' : cp437ToUnicode[byte]);
    }
    return out;
}

TextFile::TextFile(TextFile&& other) noexcept { *this = std::move(other); }

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this == &other) return *this;
    closeQuietly();
    name_ = other.name_;
    mode_ = other.mode_;
    handle_ = other.handle_;
    buffer_ = other.buffer_;
    position_ = other.position_;
    fill_ = other.fill_;
    other.mode_ = Mode::closed;
    other.handle_ = -1;
    other.position_ = other.fill_ = 0;
    return *this;
}

TextFile::~TextFile() { closeQuietly(); }

void TextFile::closeQuietly() noexcept {
    if (mode_ == Mode::closed) return;
    if (mode_ == Mode::writing && fill_ > 0) {
        std::size_t done = 0;
        while (done < fill_) {
            const ssize_t n = ::write(handle_, buffer_.data() + done, fill_ - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(handle_);
    mode_ = Mode::closed;
    handle_ = -1;
    position_ = fill_ = 0;
}

int TextFile::peekByte(FileOperation operation) {
    if (mode_ != Mode::reading) ioFailureStop(fileNotOpenForInput, operation);
    if (position_ == fill_) {
        ssize_t n;
        do n = ::read(handle_, buffer_.data(), bufferSize);
        while (n < 0 && errno == EINTR);
        if (n < 0) ioFailureStop(ioErrorNumber(errno, HostCall::read), operation);
        position_ = 0;
        fill_ = static_cast<std::size_t>(n);
        if (n == 0) return -1;
    }
    return buffer_[position_];
}

// Hands the buffer to the host. A write that stores fewer bytes than it was
// given is a full disk. After a failure the buffer is dropped, so the file is
// left as the host holds it.
void TextFile::flushBuffer(FileOperation operation) {
    if (fill_ == 0) return;
    ssize_t n;
    do n = ::write(handle_, buffer_.data(), fill_);
    while (n < 0 && errno == EINTR);
    const std::size_t wanted = fill_;
    fill_ = 0;
    if (n < 0) ioFailureStop(ioErrorNumber(errno, HostCall::write), operation);
    if (static_cast<std::size_t>(n) < wanted) ioFailureStop(ioError::diskWriteError, operation);
}

void TextFile::append(std::uint8_t byte, FileOperation operation) {
    if (mode_ != Mode::writing) ioFailureStop(fileNotOpenForOutput, operation);
    buffer_[fill_++] = byte;
    if (fill_ == bufferSize) flushBuffer(operation);
}

void openForReading(TextFile& file, const ShortText& name) {
    constexpr FileOperation here = FileOperation::openForReading;
    if (file.mode_ != TextFile::Mode::closed) closeTextFile(file);
    file.name_ = name.first(TextFile::nameLength);
    const auto hostName = hostFileName(file.name_, hostUsesUtf8());
    if (!hostName) ioFailureStop(ioError::pathNotFound, here);
    const int fd = openRetrying(*hostName, O_RDONLY | O_CLOEXEC);
    if (fd < 0) ioFailureStop(openError(errno, *hostName), here);
    // The host opens a directory for reading; the PC refuses it.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        ioFailureStop(ioError::accessDenied, here);
    }
    file.handle_ = fd;
    file.mode_ = TextFile::Mode::reading;
    file.position_ = file.fill_ = 0;
}

int tryCreateForWriting(TextFile& file, const ShortText& name) {
    if (file.mode_ != TextFile::Mode::closed) closeTextFile(file);
    // A file-size limit must arrive as a failed write (a full disk), not as
    // the signal that would kill the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    file.name_ = name.first(TextFile::nameLength);
    const auto hostName = hostFileName(file.name_, hostUsesUtf8());
    if (!hostName) return ioError::pathNotFound;
    const int fd = openRetrying(*hostName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return ioErrorNumber(errno, HostCall::create);
    file.handle_ = fd;
    file.mode_ = TextFile::Mode::writing;
    file.position_ = file.fill_ = 0;
    return 0;
}

void createForWriting(TextFile& file, const ShortText& name) {
    if (const int error = tryCreateForWriting(file, name))
        ioFailureStop(error, FileOperation::createForWriting);
}

bool atEndOfFile(TextFile& file) {
    const int next = file.peekByte(FileOperation::atEndOfFile);
    return next < 0 || next == endOfText;
}

ShortText readLineFrom(TextFile& file, std::uint8_t maxLength) {
    constexpr FileOperation here = FileOperation::readLineFrom;
    ShortText line;
    for (int next; line.size() < maxLength && (next = file.peekByte(here)) >= 0 &&
                   next != carriageReturn && next != endOfText;) {
        line += static_cast<std::uint8_t>(next);
        ++file.position_;
    }
    // The rest of the line and its line end; never past a Ctrl-Z.
    for (int next; (next = file.peekByte(here)) >= 0 && next != endOfText;) {
        ++file.position_;
        if (next == carriageReturn) {
            if (file.peekByte(here) == lineFeed) ++file.position_;
            break;
        }
    }
    return line;
}

void writeTextTo(TextFile& file, const ShortText& text) {
    for (std::size_t i = 0; i < text.size(); ++i) file.append(text.at(i), FileOperation::writeTextTo);
}

void writeLineEndTo(TextFile& file) {
    file.append(carriageReturn, FileOperation::writeLineEndTo);
    file.append(lineFeed, FileOperation::writeLineEndTo);
}

void closeTextFile(TextFile& file) {
    constexpr FileOperation here = FileOperation::closeTextFile;
    if (file.mode_ == TextFile::Mode::closed) ioFailureStop(fileNotOpen, here);
    int error = 0;
    // A failed flush drops the buffer; the file, closed on the way out, stays
    // as the host holds it.
    if (file.mode_ == TextFile::Mode::writing) file.flushBuffer(here);
    // Linux releases the handle even when close is interrupted: no retry.
    if (::close(file.handle_) < 0 && errno != EINTR) error = ioErrorNumber(errno, HostCall::close);
    file.mode_ = TextFile::Mode::closed;
    file.handle_ = -1;
    file.position_ = file.fill_ = 0;
    if (error) ioFailureStop(error, here);
}

}  // namespace zyt
