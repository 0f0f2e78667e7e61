// The host's file system with failures planned by a test: a call given an
// I/O error number fails with it, a write can store fewer bytes than it was
// handed, a hook runs just before a file is given its name (another caller's
// moment), and the host can be one that makes no files without a name.
// In place while the object lives.
#pragma once

#include <functional>

#include "console/file_system.h"

namespace zyt::test {

class FailingFileSystem final : public FileSystem {
public:
    FailingFileSystem() : host_(fileSystem()) { useFileSystem(this); }
    ~FailingFileSystem() override { useFileSystem(nullptr); }
    FailingFileSystem(const FailingFileSystem&) = delete;
    FailingFileSystem& operator=(const FailingFileSystem&) = delete;

    int readError = 0;
    int writeError = 0;
    int writeStores = -1;  // bytes a write stores, when not all
    int flushError = 0;
    int namingError = 0;  // for a rename or a link
    bool noUnnamedFiles = false;
    std::function<void()> beforeNaming;

    FileResult openForReading(const std::string& name) override {
        return host_.openForReading(name);
    }
    FileResult createNew(const std::string& name) override { return host_.createNew(name); }
    FileResult createUnnamed() override {
        if (noUnnamedFiles) return {-1, notSupported};
        return host_.createUnnamed();
    }
    FileResult read(int handle, std::span<std::uint8_t> into) override {
        if (readError) return {-1, readError};
        return host_.read(handle, into);
    }
    FileResult write(int handle, std::span<const std::uint8_t> bytes) override {
        if (writeError) return {-1, writeError};
        if (writeStores >= 0 && static_cast<std::size_t>(writeStores) < bytes.size())
            bytes = bytes.first(static_cast<std::size_t>(writeStores));
        return host_.write(handle, bytes);
    }
    int flushToDisk(int handle) override {
        return flushError ? flushError : host_.flushToDisk(handle);
    }
    int close(int handle) override { return host_.close(handle); }
    NameState examine(const std::string& name) override { return host_.examine(name); }
    int rename(const std::string& from, const std::string& to, bool replace) override {
        if (beforeNaming) beforeNaming();
        return namingError ? namingError : host_.rename(from, to, replace);
    }
    int link(int handle, const std::string& to) override {
        if (beforeNaming) beforeNaming();
        return namingError ? namingError : host_.link(handle, to);
    }
    void remove(const std::string& name) override { host_.remove(name); }
    std::vector<std::string> namesHere() override { return host_.namesHere(); }

private:
    FileSystem& host_;
};

}  // namespace zyt::test
