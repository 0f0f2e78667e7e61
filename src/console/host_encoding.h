// Whether the locale's character set is UTF-8: the terminal's glyphs and
// file names are then UTF-8, otherwise raw single bytes (CP437).
#pragma once

namespace zyt {

bool hostUsesUtf8();

}  // namespace zyt
