// A terminal emulator (libvterm) fed with what a program writes, to read
// back what a person would see: the text of a row, and the cells that do not
// show a given screen.
#pragma once

#include <string>
#include <string_view>

#include "console/video_buffer.h"

struct VTerm;
struct VTermScreen;

namespace zyt::bench {

class VtermScreen {
public:
    explicit VtermScreen(int columns = screenColumns, int rows = screenRows);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    void feed(std::string_view bytes);
    // Row `row` (1-based) as UTF-8, blanks for empty cells.
    std::string rowText(int row) const;
    // True when the text stands somewhere on the screen, within one row.
    bool shows(std::string_view utf8) const;
    // How many cells differ from the PC screen in glyph, foreground (where a
    // glyph shows), background or blink.
    int cellsDifferingFrom(const VideoBuffer& cells) const;

private:
    VTerm* vt_;
    VTermScreen* screen_;
    int columns_;
    int rows_;
};

}  // namespace zyt::bench
