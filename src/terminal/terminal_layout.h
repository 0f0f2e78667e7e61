// The part of the terminal the renderer keeps: the screen at the top-left,
// as much of it as fits, and on a terminal too small for all of it one row
// with a notice to enlarge it.
#pragma once

#include <string>

#include "console/video_buffer.h"

namespace zyt {

struct TerminalLayout {
    int columns = screenColumns;  // the terminal's size
    int rows = screenRows;
    int width = screenColumns;         // the screen's first columns, as many as fit
    int screenRowsShown = screenRows;  // the screen's first rows, as many as fit
    int noticeRow = 0;                 // 0: no notice
    int height = screenRows;           // the rows kept: the screen's, then the notice's
};

// The layout on a terminal of this size; 0 (a terminal that does not say)
// counts as the screen's own size.
TerminalLayout layoutFor(int columns, int rows);

// The notice's text.
std::string enlargeNotice(const TerminalLayout& layout);

}  // namespace zyt
