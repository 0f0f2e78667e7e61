// The renderer: what the terminal shows and the new screen in, the bytes
// that bring the terminal there out. Pure: it writes nothing itself.
#pragma once

#include <cstdint>
#include <string>

#include "console/video_buffer.h"

namespace zyt {

struct TerminalStyle {
    bool utf8 = true;        // glyphs as UTF-8; otherwise raw CP437 bytes
    bool truecolor = false;  // exact VGA colours by 24-bit SGR; otherwise the 16 SGR colours
};

class Renderer {
public:
    explicit Renderer(TerminalStyle style);

    // The terminal's size in cells. A terminal smaller than 80x25 is shown
    // what fits, with a one-line notice to enlarge it. Repaints in full.
    void resize(int columns, int rows);
    // Forgets what the terminal shows: the next frame repaints everything
    // (at start, after a resume from suspension, after a resize).
    void invalidate();
    // Bytes for the start of the run: the whole terminal cleared once.
    std::string start();
    // Bytes that bring the terminal from what it shows to these cells with
    // the cursor at (cursorX, cursorY), 1-based. Empty when nothing changed.
    std::string frame(const VideoBuffer& cells, int cursorX, int cursorY);
    // Bytes for the end of the run: colours reset, the cursor left where
    // the console left it, so the shell's prompt comes there.
    std::string finish();

private:
    struct Impl;
    TerminalStyle style_;
    // What the terminal shows now, as far as the renderer knows.
    VideoBuffer shown_{};
    bool shownValid_ = false;
    int columns_ = 80;
    int rows_ = 25;
    int cursorX_ = 0;
    int cursorY_ = 0;
};

}  // namespace zyt
