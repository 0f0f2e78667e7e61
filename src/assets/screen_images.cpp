// Placeholder until the pictures are generated from their sources.
#include "assets/screen_images.h"

namespace zyt {

const CrunchedImage welcomeBackdrop{nullptr, 0};
const CrunchedImage closingBackdrop{nullptr, 0};
const CrunchedImage personalDetailsForm{nullptr, 0};
const CrunchedImage menuBackdrop{nullptr, 0};
const std::array<CrunchedImage, 10> transitionFrames{};

}  // namespace zyt
