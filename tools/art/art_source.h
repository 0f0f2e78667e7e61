// The .art picture source: a [palette] of colour keys, a [glyphs] layer and a
// [colours] layer aligned with it cell by cell (see src/assets/art/README.md).
#pragma once

#include <string>
#include <string_view>

#include "art/art_picture.h"

namespace zyt::art {

// Any fault is a SourceError "file:line: what".
Picture parseArt(std::string_view utf8, const std::string& file);
Picture loadArt(const std::string& path);

}  // namespace zyt::art
