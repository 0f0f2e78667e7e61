// The fourteen pictures of the system.
#pragma once

#include <array>

#include "console/crunched_image.h"

namespace zyt {

extern const CrunchedImage welcomeBackdrop;
extern const CrunchedImage closingBackdrop;
extern const CrunchedImage personalDetailsForm;
extern const CrunchedImage menuBackdrop;
// In playing order: transitionFrames[0] is frame 1.
extern const std::array<CrunchedImage, 10> transitionFrames;

}  // namespace zyt
