// Sequential text files with a 128-byte buffer, the console's line input and
// the I/O failure stop.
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
#include <optional>
#include <string>

#include "console/short_text.h"

namespace zyt {

// The I/O error numbers that a run can end with.
namespace ioError {
inline constexpr int fileNotFound = 2;
inline constexpr int pathNotFound = 3;  // a missing directory, or a name the file system refuses
inline constexpr int tooManyOpenFiles = 4;
inline constexpr int accessDenied = 5;  // no permission, a directory, a read-only file system
inline constexpr int diskWriteError = 101;  // the disk is full: a write stored fewer bytes
// 150 + a device error number: a device failed during the operation.
inline constexpr int deviceNotReady = 152;   // the medium or device is gone
inline constexpr int deviceWriteFault = 160;
inline constexpr int deviceReadFault = 161;
inline constexpr int deviceFailure = 162;    // a failure that fits none of the above
}  // namespace ioError

// The file operations, each of which has its own place in the run-time error line.
enum class FileOperation : std::uint8_t {
    openForReading,
    createForWriting,
    atEndOfFile,
    readLineFrom,
    writeTextTo,
    writeLineEndTo,
    closeTextFile,
};

// The host's calls behind the operations.
enum class HostCall : std::uint8_t { open, create, read, write, close };

// The host's errno for a failed call as one of the numbers above:
// ENOENT 2 (3 when creating: only a directory part can be missing then);
// ENOTDIR, ENAMETOOLONG, EINVAL, EILSEQ, ELOOP 3; EMFILE, ENFILE 4;
// EACCES, EPERM, EISDIR, EROFS, ETXTBSY, EBUSY 5; ENOSPC, EDQUOT, EFBIG 101;
// ENXIO, ENODEV, ENOMEDIUM 152 (not ready); EIO 160 in a write (write fault),
// 161 in a read (read fault), 162 otherwise; anything else 162 (general failure).
int ioErrorNumber(int hostErrno, HostCall call);

// The name as the host's file system spells it. With utf8 (a UTF-8 locale)
// the CP437 characters of the upper half become their UTF-8 forms, so "Café"
// names "Café"; otherwise the bytes go through as they are. Nothing when the
// name holds a 0 byte, which no host name can.
std::optional<std::string> hostFileName(const ShortText& name, bool utf8);

// One sequential text file. Starts closed. A file that is still open when it
// is destroyed (the run unwinding after a break, a hangup or another file's
// failure) is written out and closed quietly, so what was written reaches the
// disk.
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

private:
    friend void openForReading(TextFile&, const ShortText&);
    friend int tryCreateForWriting(TextFile&, const ShortText&);
    friend bool atEndOfFile(TextFile&);
    friend ShortText readLineFrom(TextFile&, std::uint8_t);
    friend void writeTextTo(TextFile&, const ShortText&);
    friend void writeLineEndTo(TextFile&);
    friend void closeTextFile(TextFile&);

    void closeQuietly() noexcept;
    // The next byte without taking it, -1 at the end of the file.
    int peekByte(FileOperation operation);
    void append(std::uint8_t byte, FileOperation operation);
    void flushBuffer(FileOperation operation);

    ShortText name_;
    Mode mode_ = Mode::closed;
    int handle_ = -1;
    std::array<std::uint8_t, bufferSize> buffer_{};
    std::size_t position_ = 0;  // next byte to read
    std::size_t fill_ = 0;      // bytes held (read ahead, or waiting to be written)
};

// Opens the existing file of that name in the current directory for reading
// from its first byte. A file still open is closed first.
void openForReading(TextFile& file, const ShortText& name);
// Creates the file of that name in the current directory, empty; an existing
// file of that name is emptied. A file still open is closed first.
void createForWriting(TextFile& file, const ShortText& name);
// The same, for a caller that can offer another name: returns 0 when the file
// is open, otherwise the I/O error number (the file stays closed and the run
// goes on).
int tryCreateForWriting(TextFile& file, const ShortText& name);
// True when no byte is left or the next byte is 26.
bool atEndOfFile(TextFile& file);
// The bytes up to the line end, a 26 or the end of the file, but at most
// maxLength of them; the rest of the line and its line end are skipped.
ShortText readLineFrom(TextFile& file, std::uint8_t maxLength);
void writeTextTo(TextFile& file, const ShortText& text);
void writeLineEndTo(TextFile& file);
// Writes out what is buffered and closes the file.
void closeTextFile(TextFile& file);

// One line typed at the console, echoed at the cursor and ended by Enter; the
// text is thrown away.
void readKeyboardLine();

// Writes "Runtime error NNN at SSSS:OOOO." and a line end at the console's
// cursor and ends the run with the error number as exit status. The location
// is a fixed one for each operation.
[[noreturn]] void ioFailureStop(int errorNumber, FileOperation operation);

}  // namespace zyt
