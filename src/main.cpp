// The program on a terminal, or as a BBS door on a caller's connection: the
// console on the terminal platform, the program's run, and the terminal
// given back with the run's exit status.
#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/exit_status.h"
#include "console/program_end.h"
#include "shell/program_flow.h"
#include "terminal/terminal_platform.h"

int main() {
    using namespace zyt;
    TerminalPlatform platform(TerminalPlatform::fromEnvironment());
    int status = 0;
    try {
        startConsole(platform);
        runProgram();
    } catch (const ProgramEnd& end) {
        status = end.status;
    } catch (const std::exception& error) {
        platform.finish();
        std::fprintf(stderr, "zyt: %s\n", error.what());
        return internalErrorStatus;
    }
    platform.finish();
    return status;
}
