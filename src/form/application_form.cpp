// Not built yet: returns at once.
#include "form/application_form.h"

namespace zyt {

void runApplicationForm() {}

}  // namespace zyt
