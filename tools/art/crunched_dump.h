// A crunched image as a readable listing: one line per command (plain
// characters gathered into one line of text, row breaks counted), with the
// cells each one writes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zyt::art {

std::string dumpCrunched(std::span<const std::uint8_t> bytes);

}  // namespace zyt::art
