// The application questionnaire behind menu item 1.
#pragma once

namespace zyt {

class ApplicationFile;

void runApplicationForm();

// The name the application is filed under, asked on a cleared screen until
// a name is accepted; returns the file started under it.
ApplicationFile askFileName();
// The question asked again, with a beep and the field drawn afresh, for a
// file whose name was refused; gives the file the name then accepted.
void askAnotherFileName(ApplicationFile& file);

}  // namespace zyt
