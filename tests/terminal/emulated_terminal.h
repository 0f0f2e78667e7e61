// A terminal emulated by libvterm, for checking what the renderer's bytes
// make a real terminal show.
#pragma once

#include <cstdint>
#include <string_view>

#include <vterm.h>

namespace zyt::test {

class EmulatedTerminal {
public:
    struct Colour {
        enum Kind { terminalDefault, palette, direct } kind;  // palette: one of the 16 SGR colours
        std::uint32_t rgb;                                    // 0xRRGGBB, 0 for the default
        bool operator==(const Colour&) const = default;
    };
    struct Cell {
        char32_t glyph;  // ' ' for an erased cell
        int width;
        Colour foreground, background;
        bool blink;
    };

    // `palette`: the 16 SGR colours, by ANSI number (0 black, 1 red ...).
    EmulatedTerminal(int columns, int rows, const std::uint32_t (&palette)[16])
        : vt_(vterm_new(rows, columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        static const VTermScreenCallbacks callbacks = [] {
            VTermScreenCallbacks c{};
            c.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
                if (prop == VTERM_PROP_CURSORVISIBLE)
                    static_cast<EmulatedTerminal*>(self)->cursorVisible_ = value->boolean;
                return 1;
            };
            c.moverect = [](VTermRect dest, VTermRect src, void* self) {
                auto* terminal = static_cast<EmulatedTerminal*>(self);
                if (dest.start_row != src.start_row && !terminal->scrollAsked_)
                    ++terminal->scrolls_;
                return 1;
            };
            c.sb_pushline = [](int, const VTermScreenCell*, void* self) {
                auto* terminal = static_cast<EmulatedTerminal*>(self);
                if (!terminal->scrollAsked_) ++terminal->scrolls_;
                return 1;
            };
            return c;
        }();
        vterm_screen_set_callbacks(screen_, &callbacks, this);
        vterm_screen_reset(screen_, 1);
        VTermState* state = vterm_obtain_state(vt_);
        for (int i = 0; i < 16; ++i) {
            VTermColor colour;
            vterm_color_rgb(&colour, palette[i] >> 16, (palette[i] >> 8) & 0xFF, palette[i] & 0xFF);
            vterm_state_set_palette_color(state, i, &colour);
        }
    }
    ~EmulatedTerminal() { vterm_free(vt_); }
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    // Bytes that scroll on purpose: their scrolls are not counted.
    void feedScrolling(std::string_view bytes) {
        scrollAsked_ = true;
        feed(bytes);
        scrollAsked_ = false;
    }

    // 1-based, column first.
    Cell cell(int column, int row) const {
        VTermScreenCell c;
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return {c.chars[0] ? static_cast<char32_t>(c.chars[0]) : U' ', c.width, colour(c.fg),
                colour(c.bg), c.attrs.blink != 0};
    }
    int cursorX() const { return cursor().col + 1; }
    int cursorY() const { return cursor().row + 1; }
    bool cursorVisible() const { return cursorVisible_; }
    // A smaller terminal pushes rows to its scrollback; that is no scroll.
    void resize(int columns, int rows) {
        vterm_set_size(vt_, rows, columns);
        scrolls_ = 0;
    }
    // Times the terminal moved rows up or down (a scroll) since the last
    // resize, other than when asked to by feedScrolling.
    int scrolls() const { return scrolls_; }

private:
    VTermPos cursor() const {
        VTermPos pos;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    Colour colour(VTermColor c) const {
        if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c))
            return {Colour::terminalDefault, 0};
        Colour::Kind kind = VTERM_COLOR_IS_INDEXED(&c) ? Colour::palette : Colour::direct;
        vterm_screen_convert_color_to_rgb(screen_, &c);
        return {kind, static_cast<std::uint32_t>(c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue)};
    }

    VTerm* vt_;
    VTermScreen* screen_;
    bool cursorVisible_ = true;
    bool scrollAsked_ = false;
    int scrolls_ = 0;
};

}  // namespace zyt::test
