#include "console/io_failure_stop.h"

#include <cerrno>
#include <cstdio>

#include "console/console.h"
#include "console/program_end.h"

namespace zyt {

namespace {

struct CodeLocation {
    std::uint16_t segment;
    std::uint16_t offset;
};

// Where each operation stands in the program's code, as the run-time error
// line names it; one fixed place per operation, in FileOperation's order.
constexpr CodeLocation operationLocations[] = {
    {0x0000, 0x0B2E},  // openForReading
    {0x0000, 0x1C74},  // createForWriting
    {0x0000, 0x0B5D},  // atEndOfFile
    {0x0000, 0x0B8A},  // readLine
    {0x0000, 0x1D9B},  // writeText
    {0x0000, 0x1DC2},  // writeLineEnd
    {0x0000, 0x0BC1},  // closeFile
};

}  // namespace

int ioErrorNumber(int hostErrno, HostCall call) {
    switch (hostErrno) {
    case ENOENT: return call == HostCall::create ? ioError::pathNotFound : ioError::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case ELOOP: return ioError::pathNotFound;
    case EMFILE:
    case ENFILE: return ioError::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EBUSY: return ioError::accessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ioError::diskWriteError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return ioError::deviceNotReady;
    case EIO:
        if (call == HostCall::write) return ioError::deviceWriteFault;
        if (call == HostCall::read) return ioError::deviceReadFault;
        return ioError::deviceFailure;
    default: return ioError::deviceFailure;
    }
}

bool refusesOnlyThisName(int hostErrno) {
    switch (hostErrno) {
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case ELOOP:
    case EBUSY:
    case ETXTBSY:
    // Where a file could be made, a refusal to rename onto a name is that
    // name's: another owner's file in a directory with the sticky bit.
    case EACCES:
    case EPERM: return true;
    default: return false;
    }
}

void ioFailureStop(int errorNumber, FileOperation operation) {
    const CodeLocation at = operationLocations[static_cast<std::size_t>(operation)];
    char line[40];
    std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.", errorNumber % 1000,
                  unsigned{at.segment}, unsigned{at.offset});
    stopWithLine(ShortText(line), errorNumber);
}

}  // namespace zyt
