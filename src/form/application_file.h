// The application file: the answers written to "<stem>.ZYT", then the
// closing screen that tells the operator how to reach the hub board.
#pragma once

#include "form/application_answers.h"

namespace zyt {

void saveApplication(const ApplicationAnswers& answers);

}  // namespace zyt
