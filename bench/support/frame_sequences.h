// The standard frame sequences: the screens that the system's own procedures
// present, one after another, as the terminal is asked to show them. Each is
// played on the recording platform of the tests (a virtual clock, keys typed
// at virtual times), so a sequence takes milliseconds to make and is the same
// in every run.
#pragma once

#include <string>
#include <vector>

#include "support/test_platform.h"

namespace zyt::bench {

using test::Frame;

struct FrameSequence {
    std::string name;
    Frame before;               // what the terminal shows when the sequence starts
    std::vector<Frame> frames;  // each differs from the one before it
};

// Every sequence, in a fixed order: the menu repainted per key, the three
// key-wait prompts, the transition, a typing reveal, the scroll-off wipe, the
// nodelist (as the viewer shows it, and a frame per line), the staff fade.
std::vector<FrameSequence> standardSequences();

// Only the menu: its picture with item 1, then a repaint for each of ten
// arrow keys (down round the menu and up again).
FrameSequence menuRepaints();

}  // namespace zyt::bench
