#include "console/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "console/io_failure_stop.h"

namespace zyt {

namespace {

// A call that a signal interrupted is made again, unless the break key or
// an end of the run (a hangup, SIGTERM) came meanwhile: the run ends then.
template <class Call>
auto retried(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) {
        stopIfInterrupted();
        result = call();
    }
    return result;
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

// An open file as a name that a link may follow, without the privilege
// that linking the handle itself needs.
std::string handlePath(int handle) { return "/proc/self/fd/" + std::to_string(handle); }

// A name that could not be given: refused alone, or every name alike.
int namingError(int hostErrno) {
    // No permission here any more (the directory changed under the run)
    // refuses every name alike.
    if ((hostErrno == EACCES || hostErrno == EPERM) &&
        ::faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS) != 0)
        return ioError::accessDenied;
    return refusesOnlyThisName(hostErrno) ? FileSystem::nameRefused
                                          : ioErrorNumber(hostErrno, HostCall::rename);
}

class HostFileSystem final : public FileSystem {
public:
    // Opened without waiting (a FIFO would wait for a writer), then made an
    // ordinary blocking handle once it is known to be a regular file.
    FileResult openForReading(const std::string& name) override {
        const int fd =
            retried([&] { return ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); });
        if (fd < 0) return {-1, openError(errno, name)};
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return {-1, ioError::accessDenied};
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return {fd, 0};
    }

    FileResult createNew(const std::string& name) override {
        const int fd = retried([&] {
            return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        });
        if (fd >= 0) return {fd, 0};
        return {-1, errno == EEXIST ? ioError::fileExists : ioErrorNumber(errno, HostCall::create)};
    }

    FileResult createUnnamed() override {
        const int fd = retried([] { return ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
        if (fd < 0) {
            // A file system that has no unnamed files, or a kernel that
            // does not know them (it takes the flag for a directory's).
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
                return {-1, notSupported};
            return {-1, ioErrorNumber(errno, HostCall::create)};
        }
        // Without /proc (a sandbox may lack it) the file could never be named.
        struct stat info {};
        if (::lstat(handlePath(fd).c_str(), &info) != 0) {
            ::close(fd);
            return {-1, notSupported};
        }
        return {fd, 0};
    }

    FileResult read(int handle, std::span<std::uint8_t> into) override {
        const ssize_t n = retried([&] { return ::read(handle, into.data(), into.size()); });
        if (n < 0) return {-1, ioErrorNumber(errno, HostCall::read)};
        return {static_cast<int>(n), 0};
    }

    FileResult write(int handle, std::span<const std::uint8_t> bytes) override {
        const ssize_t n = retried([&] { return ::write(handle, bytes.data(), bytes.size()); });
        if (n < 0) return {-1, ioErrorNumber(errno, HostCall::write)};
        return {static_cast<int>(n), 0};
    }

    int flushToDisk(int handle) override {
        if (retried([&] { return ::fsync(handle); }) == 0 || errno == EINVAL) return 0;
        return ioErrorNumber(errno, HostCall::write);
    }

    // Linux releases the handle even when close is interrupted: no retry.
    int close(int handle) override {
        if (::close(handle) == 0 || errno == EINTR) return 0;
        return ioErrorNumber(errno, HostCall::close);
    }

    NameState examine(const std::string& name) override {
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0) {
            // A name the host cannot even look up is refused; any other
            // trouble (no permission here, a failing disk) shows when a
            // file is made.
            const bool badName = errno == ENAMETOOLONG || errno == EILSEQ || errno == EINVAL ||
                                 errno == ENOTDIR || errno == ELOOP;
            return badName ? NameState::other : NameState::missing;
        }
        if (!S_ISREG(info.st_mode)) return NameState::other;
        return ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0 ? NameState::writable
                                                                          : NameState::readOnly;
    }

    int rename(const std::string& from, const std::string& to, bool replace) override {
        int done =
            replace ? ::rename(from.c_str(), to.c_str())
                    : ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (done != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without the no-replace rename: a second link
            // fails just as surely when the name is taken.
            done = ::link(from.c_str(), to.c_str());
            if (done == 0) ::unlink(from.c_str());
            // Nor links: a look first, then the rename.
            if (done != 0 && (errno == EPERM || errno == EOPNOTSUPP)) {
                struct stat info {};
                if (::lstat(to.c_str(), &info) == 0) errno = EEXIST;
                else done = ::rename(from.c_str(), to.c_str());
            }
        }
        return done == 0 ? 0 : namingError(errno);
    }

    // A link never replaces what stands under its name.
    int link(int handle, const std::string& to) override {
        const int done = retried([&] {
            return ::linkat(AT_FDCWD, handlePath(handle).c_str(), AT_FDCWD, to.c_str(),
                            AT_SYMLINK_FOLLOW);
        });
        return done == 0 ? 0 : namingError(errno);
    }

    void remove(const std::string& name) override { ::unlink(name.c_str()); }

    std::vector<std::string> namesHere() override {
        std::vector<std::string> names;
        DIR* directory = ::opendir(".");
        if (!directory) return names;
        while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
        ::closedir(directory);
        return names;
    }
};

HostFileSystem hostFileSystem;
FileSystem* current = &hostFileSystem;

}  // namespace

FileSystem& fileSystem() { return *current; }

void useFileSystem(FileSystem* replacement) {
    current = replacement ? replacement : &hostFileSystem;
}

}  // namespace zyt
