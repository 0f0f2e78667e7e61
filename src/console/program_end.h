// Every end of the run leaves through here: the status travels up to main
// as an exception, so the stack unwinds (open files are closed on the way)
// and main restores the terminal. Tests catch it and read the status.
#pragma once

namespace zyt {

struct ProgramEnd {
    int status;
};

// Shows the last picture and ends the run with this exit status.
[[noreturn]] void endProgram(int status);

}  // namespace zyt
