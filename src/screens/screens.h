// The information screens of the package.
#pragma once

namespace zyt {

void playWelcome();
void showRules();
void showEchoListing();
void showNodelist();
void playCredits();

}  // namespace zyt
