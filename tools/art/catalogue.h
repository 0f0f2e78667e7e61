// The system's fourteen pictures and the sources they are drawn from, in
// the order the program stores them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "art/art_picture.h"

namespace zyt::art {

constexpr int transitionFrameCount = 10;

struct CatalogueImage {
    std::string name;    // e.g. "menuBackdrop", "transitionFrame3"
    std::string source;  // file name in the art folder
    Picture picture;
};

// The source files, by the names the catalogue gives them.
struct CatalogueSource {
    std::string_view name;
    std::string_view file;
};
inline constexpr std::array<CatalogueSource, 5> catalogueSources{{
    {"welcomeBackdrop", "welcome.art"},
    {"closingBackdrop", "closing.art"},
    {"personalDetailsForm", "form.art"},
    {"menuBackdrop", "menu.art"},
    {"transitionFrames", "transition.frames"},
}};

// Every image of the catalogue from the sources in `folder`; a missing or
// faulty source throws SourceError.
std::vector<CatalogueImage> loadCatalogue(const std::string& folder);

// The C++ source of the named CrunchedImage constants.
std::string imageConstantsSource(const std::vector<CatalogueImage>& images);

}  // namespace zyt::art
