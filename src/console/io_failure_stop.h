// The I/O error numbers, the host's errors as those numbers, and the I/O
// failure stop that ends the run with one of them.
#pragma once

#include <cstdint>

namespace zyt {

// The I/O error numbers that a run can end with.
namespace ioError {
inline constexpr int fileNotFound = 2;
inline constexpr int pathNotFound = 3;  // a missing directory, or a name the file system refuses
inline constexpr int tooManyOpenFiles = 4;
inline constexpr int accessDenied = 5;      // no permission, a directory, a read-only file system
inline constexpr int fileExists = 80;       // only ever asked for another name; never ends a run
inline constexpr int diskWriteError = 101;  // the disk is full: a write stored fewer bytes
// 150 + a device error number: a device failed during the operation.
inline constexpr int deviceNotReady = 152;  // the medium or device is gone
inline constexpr int deviceWriteFault = 160;
inline constexpr int deviceReadFault = 161;
inline constexpr int deviceFailure = 162;  // a failure that fits none of the above
}  // namespace ioError

// The file operations, each of which has its own place in the run-time error line.
enum class FileOperation : std::uint8_t {
    openForReading,
    createForWriting,
    atEndOfFile,
    readLine,
    writeText,
    writeLineEnd,
    closeFile,
};

// The host's calls behind the operations.
enum class HostCall : std::uint8_t { open, create, read, write, close, rename };

// The host's errno for a failed call as one of the numbers above.
int ioErrorNumber(int hostErrno, HostCall call);

// True when the host refused a file's name for reasons of that name alone (it
// is taken, is a directory or a link, is too long or not valid there), so
// that another name may well succeed where no file at all could be made
// after any other error (no permission in the directory, a read-only file
// system, no handles or space left, a failing device).
bool refusesOnlyThisName(int hostErrno);

// Writes "Runtime error NNN at SSSS:OOOO." and a line end at the console's
// cursor and ends the run with the error number as exit status. The location
// is a fixed one for each operation.
[[noreturn]] void ioFailureStop(int errorNumber, FileOperation operation);

}  // namespace zyt
