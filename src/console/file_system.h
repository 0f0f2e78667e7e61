// The host's file calls, behind one small interface. Every failure comes
// back as an I/O error number (0: done), so the rules that turn the host's
// errors into those numbers live in one place, the host's side of it. Tests
// put a file system of their own in its place to make any call fail.
//
// Nothing here blocks: a name that is a FIFO, a device or a socket is
// refused, never opened and waited on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zyt {

// What a call gives back: a handle or a byte count, and the I/O error
// number when it failed.
struct FileResult {
    int value = -1;
    int error = 0;
};

// What stands under a name, seen without following a link.
enum class NameState : std::uint8_t {
    missing,
    writable,  // a regular file that may be written
    readOnly,  // a regular file that may not
    other,     // a directory, a link, a FIFO, a device, a socket
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The existing regular file of that name, for reading.
    virtual FileResult openForReading(const std::string& name) = 0;
    // A new, empty regular file of that name, for writing; fileExists when
    // the name is taken (nothing under it is touched then).
    virtual FileResult createNew(const std::string& name) = 0;
    // A new, empty regular file in the current directory that has no name,
    // for writing: closed before `link` names it, it is gone, as it is when
    // the run is killed. notSupported where the host makes no such files
    // (nothing is made then).
    virtual FileResult createUnnamed() = 0;
    virtual FileResult read(int handle, std::span<std::uint8_t> into) = 0;
    virtual FileResult write(int handle, std::span<const std::uint8_t> bytes) = 0;
    // Makes what was written durable.
    virtual int flushToDisk(int handle) = 0;
    virtual int close(int handle) = 0;

    virtual NameState examine(const std::string& name) = 0;
    // Gives the file `from` the name `to` in one step. Without `replace` a
    // file under `to` is never replaced. nameRefused when the host refused
    // that name alone (taken, a directory, not valid there): another name
    // may still succeed.
    virtual int rename(const std::string& from, const std::string& to, bool replace) = 0;
    // Gives the file that createUnnamed made the name `to`, in one step. A
    // file under `to` is never replaced: nameRefused then, as for rename.
    virtual int link(int handle, const std::string& to) = 0;
    virtual void remove(const std::string& name) = 0;
    // The names in the current directory.
    virtual std::vector<std::string> namesHere() = 0;

    static constexpr int nameRefused = -1;
    static constexpr int notSupported = -2;
};

// The file system in use: the host's, unless a test put another in place.
FileSystem& fileSystem();
// Puts this one in place (nullptr: the host's again).
void useFileSystem(FileSystem* replacement);

}  // namespace zyt
