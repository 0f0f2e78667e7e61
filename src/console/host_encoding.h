// Whether the locale's character set is UTF-8: the terminal's glyphs and
// file names are then UTF-8, otherwise raw single bytes (CP437).
#pragma once

#include <optional>
#include <string>

#include "console/short_text.h"

namespace zyt {

bool hostUsesUtf8();

// The name as the host's file system spells it. With utf8 (a UTF-8 locale)
// the CP437 characters of the upper half become their UTF-8 forms, so "Café"
// names "Café"; otherwise the bytes go through as they are. Nothing when the
// name holds a 0 byte, which no host name can.
std::optional<std::string> hostFileName(const ShortText& name, bool utf8);

}  // namespace zyt
