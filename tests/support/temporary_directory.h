// A fresh directory made for one test and made the current directory while
// the test runs; the previous current directory comes back and the directory
// goes, with everything in it, when the object is destroyed.
#pragma once

#include <string>

namespace zyt::test {

class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// Whole files as bytes.
std::string readWholeFile(const std::string& name);
void writeWholeFile(const std::string& name, const std::string& bytes);

}  // namespace zyt::test
