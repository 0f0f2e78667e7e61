// Not built yet.
#include "form/application_file.h"

namespace zyt {

void saveApplication(const ApplicationAnswers&) {}

}  // namespace zyt
