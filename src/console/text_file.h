// One sequential text file with a 128-byte buffer.
//
// Text is single bytes in code page 437, passed through unchanged. Writing
// ends a line with 13, 10. Reading ends a line at 13 (a 10 right after it
// belongs to the line end; a 10 anywhere else is an ordinary character), and a
// 26 (Ctrl-Z) is the end of the text wherever it stands.
//
// Every operation either succeeds or ends the run through ioFailureStop with
// the error's number: callers never see a failure.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/io_failure_stop.h"
#include "console/short_text.h"

namespace zyt {

// Starts closed. Opening or creating while open closes first. A file that is
// still open when it is destroyed (the run unwinding after a break, a hangup
// or another file's failure) is written out and closed quietly, so what was
// written reaches the disk.
class TextFile {
public:
    enum class Mode : std::uint8_t { closed, reading, writing };
    static constexpr std::size_t bufferSize = 128;
    static constexpr std::size_t nameLength = 79;

    TextFile() = default;
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    Mode mode() const { return mode_; }
    const ShortText& name() const { return name_; }

    // The existing file of that name in the current directory, for reading
    // from its first byte.
    void openForReading(const ShortText& name);
    // A new, empty file of that name in the current directory, for writing.
    // False when the name is taken: what stands under it is not touched and
    // the file stays closed.
    bool createNew(const ShortText& name);
    // A new, empty file in the current directory that has no name yet, for
    // writing: linkAs names it, and closed without a name it is gone. False
    // where the host makes no such files: nothing is made then.
    bool createUnnamed();
    // Gives the file open for writing this name too, as the host spells it;
    // what stands under a name is never replaced. False when the name is
    // refused (taken, among others) but another may do.
    bool linkAs(const std::string& hostName);

    // True when no byte is left or the next byte is 26.
    bool atEndOfFile();
    // The bytes up to the line end, a 26 or the end of the file, but at most
    // maxLength of them; the rest of the line and its line end are skipped.
    ShortText readLine(std::uint8_t maxLength);

    void writeText(const ShortText& text);
    void writeLineEnd();
    // Hands what is buffered to the host and makes it durable; the file
    // stays open.
    void flush();

    // Writes out what is buffered and closes the file.
    void close();

private:
    void closeQuietly() noexcept;
    // The next byte without taking it, -1 at the end of the file.
    int peekByte(FileOperation operation);
    void append(std::uint8_t byte, FileOperation operation);
    void flushBuffer(FileOperation operation);
    void opened(int handle, Mode mode);
    // Closes what is open and takes the name; returns it as the host spells
    // it (a name no host can spell stops the run).
    std::string takeName(const ShortText& name, FileOperation operation);

    ShortText name_;
    Mode mode_ = Mode::closed;
    int handle_ = -1;
    std::array<std::uint8_t, bufferSize> buffer_{};
    std::size_t position_ = 0;  // next byte to read
    std::size_t fill_ = 0;      // bytes held (read ahead, or waiting to be written)
};

}  // namespace zyt
