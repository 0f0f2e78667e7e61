/*
 * Runs the program from welcome to credits, with menu passes between them until one sets the
 * shared leave flag.
 */
#include "shell/program_flow.h"

#include "console/console.h"
#include "console/exit_status.h"
#include "console/program_end.h"
#include "form/application_form.h"
#include "screens/screens.h"
#include "shell/main_menu.h"

namespace zyt {

bool leaveRequested = false;

void runMenuPass() {
    // Cleared on each pass, so only item 5 chosen in this pass ends the loop.
    leaveRequested = false;
    clearScreen();
    drawMenu();
    switch (chooseMenuItem()) {
    case 1: runApplicationForm(); break;
    case 2: showRules(); break;
    case 3: showEchoListing(); break;
    case 4: showNodelist(); break;
    case 5: leaveRequested = true; break;
    }
}

void runProgram() {
    leaveRequested = false;
    playWelcome();
    clearScreen();
    drawMenu();
    do {
        runMenuPass();
    } while (!leaveRequested);
    playCredits();
    // Must not return, since runProgram is declared noreturn.
    endProgram(normalEndStatus);
}

}  // namespace zyt
