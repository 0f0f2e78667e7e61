// The application file: the answers written to "<stem>.ZYT", then the
// closing screen that tells the operator how to reach the hub board.
//
// The questionnaire names the file in three steps: fileStemAllowed, then
// createApplicationFile (both may send the operator back to the name), then
// saveApplication, which writes into the file created last.
#pragma once

#include "console/short_text.h"
#include "form/application_answers.h"

namespace zyt {

// True when the stem may name the application file in the current directory: no "/" or "\",
// no byte below 32 and no 127.
bool fileStemAllowed(const ShortText& stem);

// Creates "<stem>.ZYT" for writing. False when the file system refuses the name (a directory of
// that name, no permission, a name it does not accept, too many open files): nothing is written
// and nothing is lost. Any other failure stops the run as every file error does.
bool createApplicationFile(const ShortText& stem);

// Writes the answers into the file that createApplicationFile created, shows the closing screen,
// waits for Enter and closes the file.
void saveApplication(const ApplicationAnswers& answers);

}  // namespace zyt
