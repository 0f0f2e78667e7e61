// The application questionnaire behind menu item 1.
#pragma once

namespace zyt {

void runApplicationForm();

}  // namespace zyt
