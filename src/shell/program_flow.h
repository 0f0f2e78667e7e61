// The program's main sequence and its menu loop.
#pragma once

namespace zyt {

extern bool leaveRequested;

// One menu pass: clear, draw the menu, let the operator choose, run the item.
void runMenuPass();

// Welcome, menu passes until "Exit To Dos", credits. Ends the run through
// endProgram (status 0 on the normal end); never returns.
[[noreturn]] void runProgram();

}  // namespace zyt
