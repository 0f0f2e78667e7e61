// Where a measured run of the program works: a fresh directory under the
// system's temporary one, holding a copy of the shipped nodelist.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace zyt::bench {

// "zyt-NAME-PID" with ZYT.004 in it; the caller removes it when done.
inline std::filesystem::path directoryWithNodelist(const std::string& name) {
    std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("zyt-" + name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    std::filesystem::copy_file(std::filesystem::path(ZYT_SOURCE_DIR) / "ZYT.004",
                               directory / "ZYT.004",
                               std::filesystem::copy_options::overwrite_existing);
    return directory;
}

}  // namespace zyt::bench
