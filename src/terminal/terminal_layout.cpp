/*
 * Works out from the terminal's size alone how much of the screen fits and where the notice goes,
 * and words that notice.
 */
#include "terminal/terminal_layout.h"

#include <algorithm>

namespace zyt {

TerminalLayout layoutFor(int columns, int rows) {
    TerminalLayout layout;
    layout.columns = columns > 0 ? columns : screenColumns;
    layout.rows = rows > 0 ? rows : screenRows;
    layout.width = std::min(layout.columns, screenColumns);
    if (layout.columns >= screenColumns && layout.rows >= screenRows) {
        layout.screenRowsShown = screenRows;
        layout.noticeRow = 0;
    } else if (layout.rows > screenRows) {  // too narrow only: the notice goes below the screen
        layout.screenRowsShown = screenRows;
        layout.noticeRow = screenRows + 1;
    } else {  // the notice takes the last row
        // Also reached when only the width falls short but no row is spare: 60x25 shows 24 rows,
        // with the notice on row 25. A one-row terminal shows only the notice.
        layout.screenRowsShown = layout.rows - 1;
        layout.noticeRow = layout.rows;
    }
    // Rows count from 1, so the notice's row is also the number of rows kept.
    layout.height = layout.noticeRow ? layout.noticeRow : layout.screenRowsShown;
    return layout;
}

std::string enlargeNotice(const TerminalLayout& layout) {
    return " Please enlarge the terminal to 80x25; it is " + std::to_string(layout.columns) + "x" +
           std::to_string(layout.rows) + ".";
}

}  // namespace zyt
