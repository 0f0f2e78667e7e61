// The program on a terminal: the console on the terminal platform, the
// program's run, and the terminal given back with the run's exit status.
#include <cstdio>
#include <exception>
#include <unistd.h>

#include "console/console.h"
#include "console/program_end.h"
#include "shell/program_flow.h"
#include "terminal/terminal_platform.h"

int main() {
    using namespace zyt;
    if (!isatty(STDIN_FILENO)) {
        std::fputs("zyt: standard input is not a terminal; start the program in a terminal.\n", stderr);
        return 1;
    }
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
        return 70;
    }
    platform.finish();
    return status;
}
