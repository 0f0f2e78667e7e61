/*
 * Moves bytes between one host file and a single buffer that serves either reading or writing, as
 * mode_ says. When reading, position_ up to fill_ are the bytes not yet taken, and peekByte
 * refills once the two meet; when writing, append collects bytes up to fill_ and flushBuffer hands
 * them on. Opening closes the old file first and ends in opened, which resets the buffer. A name
 * or file type the host refuses can come back as false; other errors go to ioFailureStop, except
 * in closeQuietly.
 */
#include "console/text_file.h"

#include <string>
#include <utility>

#include "console/file_system.h"
#include "console/host_encoding.h"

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

}  // namespace

// The member initialisers have made this object closed, so the assignment finds nothing to close
// here.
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
    // The source must end up closed, or its destructor would close the handle that now belongs
    // here.
    other.mode_ = Mode::closed;
    other.handle_ = -1;
    other.position_ = other.fill_ = 0;
    return *this;
}

TextFile::~TextFile() { closeQuietly(); }

// Runs in the destructor, perhaps while the stack unwinds, so an error ends the writing instead of
// going to ioFailureStop.
void TextFile::closeQuietly() noexcept {
    if (mode_ == Mode::closed) return;
    // A short write is continued: with 100 bytes held and 60 taken, the next round offers the 40
    // from offset 60.
    for (std::size_t done = 0; mode_ == Mode::writing && done < fill_;) {
        const FileResult n =
            fileSystem().write(handle_, std::span(buffer_).subspan(done, fill_ - done));
        if (n.error || n.value <= 0) break;
        done += static_cast<std::size_t>(n.value);
    }
    fileSystem().close(handle_);
    mode_ = Mode::closed;
    handle_ = -1;
    position_ = fill_ = 0;
}

void TextFile::opened(int handle, Mode mode) {
    handle_ = handle;
    mode_ = mode;
    position_ = fill_ = 0;
}

int TextFile::peekByte(FileOperation operation) {
    if (mode_ != Mode::reading) ioFailureStop(fileNotOpenForInput, operation);
    if (position_ == fill_) {
        const FileResult n = fileSystem().read(handle_, buffer_);
        if (n.error) ioFailureStop(n.error, operation);
        position_ = 0;
        fill_ = static_cast<std::size_t>(n.value);
        // Both indexes are 0 now, so a further call asks the host again. -1 cannot be mistaken for
        // a byte, which is 0 to 255.
        if (fill_ == 0) return -1;
    }
    return buffer_[position_];
}

// Hands the buffer to the host. A write that stores fewer bytes than it was
// given is a full disk. After a failure the buffer is dropped.
void TextFile::flushBuffer(FileOperation operation) {
    if (fill_ == 0) return;
    const std::size_t wanted = fill_;
    // Emptied before the write, so that if the run ends on an error, closeQuietly does not write
    // these bytes a second time.
    fill_ = 0;
    const FileResult n = fileSystem().write(handle_, std::span(buffer_).first(wanted));
    if (n.error) ioFailureStop(n.error, operation);
    if (static_cast<std::size_t>(n.value) < wanted)
        ioFailureStop(ioError::diskWriteError, operation);
}

void TextFile::append(std::uint8_t byte, FileOperation operation) {
    if (mode_ != Mode::writing) ioFailureStop(fileNotOpenForOutput, operation);
    // There is always room for one byte: the 128th triggers the flush below, which leaves fill_ at
    // 0.
    buffer_[fill_++] = byte;
    if (fill_ == bufferSize) flushBuffer(operation);
}

std::string TextFile::takeName(const ShortText& name, FileOperation operation) {
    if (mode_ != Mode::closed) close();
    name_ = name.first(nameLength);
    auto hostName = hostFileName(name_, hostUsesUtf8());
    if (!hostName) ioFailureStop(ioError::pathNotFound, operation);
    return *hostName;
}

void TextFile::openForReading(const ShortText& name) {
    constexpr FileOperation here = FileOperation::openForReading;
    const FileResult fd = fileSystem().openForReading(takeName(name, here));
    if (fd.error) ioFailureStop(fd.error, here);
    opened(fd.value, Mode::reading);
}

bool TextFile::createNew(const ShortText& name) {
    constexpr FileOperation here = FileOperation::createForWriting;
    const FileResult fd = fileSystem().createNew(takeName(name, here));
    // A taken name is an answer, not a failure. takeName has already closed the earlier file and
    // stored the new name.
    if (fd.error == ioError::fileExists) return false;
    if (fd.error) ioFailureStop(fd.error, here);
    opened(fd.value, Mode::writing);
    return true;
}

bool TextFile::createUnnamed() {
    constexpr FileOperation here = FileOperation::createForWriting;
    if (mode_ != Mode::closed) close();
    name_ = ShortText();
    const FileResult fd = fileSystem().createUnnamed();
    if (fd.error == FileSystem::notSupported) return false;
    if (fd.error) ioFailureStop(fd.error, here);
    opened(fd.value, Mode::writing);
    return true;
}

bool TextFile::linkAs(const std::string& hostName) {
    constexpr FileOperation here = FileOperation::closeFile;
    // Linking does not flush: bytes still in the buffer reach the file with a later flush or
    // close.
    if (mode_ != Mode::writing) ioFailureStop(fileNotOpenForOutput, here);
    const int error = fileSystem().link(handle_, hostName);
    if (error == FileSystem::nameRefused) return false;
    if (error) ioFailureStop(error, here);
    return true;
}

bool TextFile::atEndOfFile() {
    const int next = peekByte(FileOperation::atEndOfFile);
    // The 26 is only peeked at, so asking again gives the same answer.
    return next < 0 || next == endOfText;
}

ShortText TextFile::readLine(std::uint8_t maxLength) {
    constexpr FileOperation here = FileOperation::readLine;
    ShortText line;
    // The length is tested first, so a full line takes no further byte. With maxLength 3, "ABCDE"
    // gives "ABC", and the loop below skips "DE" and the line end.
    for (int next; line.size() < maxLength && (next = peekByte(here)) >= 0 &&
                   next != carriageReturn && next != endOfText;) {
        line += static_cast<std::uint8_t>(next);
        ++position_;
    }
    // The rest of the line and its line end; never past a Ctrl-Z.
    for (int next; (next = peekByte(here)) >= 0 && next != endOfText;) {
        ++position_;
        if (next == carriageReturn) {
            // Peeking refills the buffer if needed, so a 13 in its last place still finds its 10
            // in the next block.
            if (peekByte(here) == lineFeed) ++position_;
            break;
        }
    }
    return line;
}

void TextFile::writeText(const ShortText& text) {
    for (std::size_t i = 0; i < text.size(); ++i) append(text.at(i), FileOperation::writeText);
}

void TextFile::writeLineEnd() {
    append(carriageReturn, FileOperation::writeLineEnd);
    append(lineFeed, FileOperation::writeLineEnd);
}

void TextFile::flush() {
    constexpr FileOperation here = FileOperation::closeFile;
    if (mode_ != Mode::writing) ioFailureStop(fileNotOpenForOutput, here);
    // The buffer must reach the host first, since flushToDisk only knows what the host holds.
    flushBuffer(here);
    if (const int error = fileSystem().flushToDisk(handle_)) ioFailureStop(error, here);
}

void TextFile::close() {
    constexpr FileOperation here = FileOperation::closeFile;
    if (mode_ == Mode::closed) ioFailureStop(fileNotOpen, here);
    // A failed flush drops the buffer; the file, closed on the way out, stays
    // as the host holds it.
    if (mode_ == Mode::writing) flushBuffer(here);
    const int error = fileSystem().close(handle_);
    // Marked closed before the error is looked at, so the destructor does not close the handle
    // again.
    opened(-1, Mode::closed);
    if (error) ioFailureStop(error, here);
}

}  // namespace zyt
