/*
 * Reads an animation source and draws each frame as a complete picture. parseFrames first collects
 * the palette, areas, states and frame list from the lines, then checks the states and indexes
 * them by name, and last loads the base and draws the named states over a copy of it for each
 * frame. Because glyphs and colour keys are translated only while drawing, a bad one in a state
 * that no frame uses goes unreported. loadFrames supplies the file's text and a loader for the
 * base.
 */
#include "art/frame_source.h"

#include <map>
#include <optional>
#include <set>

#include "art/art_source.h"
#include "art/source_text.h"

namespace zyt::art {

namespace {

struct State {
    std::string name;
    int line;
    // Each row holds the glyphs and then the colour keys without the bars, so its text is twice
    // the area's width.
    std::vector<SourceLine> rows;
};

struct Area {
    std::string name;
    int line;
    // Column and row count from 1, as in the source.
    int column, row, width, height;
    std::vector<State> states;
};

struct FrameLine {
    int number;
    int line;
    std::vector<std::string> states;
};

std::vector<std::string> words(const std::u32string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(U' ', at)) != std::u32string::npos) {
        std::size_t end = text.find(U' ', at);
        out.push_back(toUtf8(text.substr(at, end - at)));
        // For the last word end is npos: the substr above takes the rest of the text, and the next
        // search from npos finds nothing, which ends the loop.
        at = end;
    }
    return out;
}

std::u32string trimmed(const std::u32string& text) {
    std::size_t first = text.find_first_not_of(U' ');
    if (first == std::u32string::npos) return {};
    return text.substr(first, text.find_last_not_of(U' ') - first + 1);
}

// Digits only, so a sign or a space gives no number; at most four of them, so stoi can't overflow.
std::optional<int> number(const std::string& text) {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

// "eyes 51,6 12x2"
Area parseAreaHeader(const std::vector<std::string>& w, const std::string& file, int line) {
    auto bad = [&] {
        failAt(file, line, "an area header reads [area NAME COLUMN,ROW WIDTHxHEIGHT]");
    };
    if (w.size() != 4) bad();
    std::size_t comma = w[2].find(','), times = w[3].find('x');
    if (comma == std::string::npos || times == std::string::npos) bad();
    auto column = number(w[2].substr(0, comma)), row = number(w[2].substr(comma + 1));
    auto width = number(w[3].substr(0, times)), height = number(w[3].substr(times + 1));
    if (!column || !row || !width || !height) bad();
    // The first and last cells must both be on the screen: "51,6 12x2" ends at column 51 + 12 - 1
    // = 62 and row 6 + 2 - 1 = 7.
    if (*column < 1 || *row < 1 || *width < 1 || *height < 1 || *column + *width - 1 > maxColumns ||
        *row + *height - 1 > maxRows)
        failAt(file, line, "the area does not lie within the 80 by 25 screen");
    return Area{w[1], line, *column, *row, *width, *height, {}};
}

// A state row: "NAME |glyphs|colours|" or, for its further rows, "   |glyphs|colours|".
void parseStateRow(Area& area, const SourceLine& line, const std::string& file) {
    std::size_t bar = line.text.find(U'|');
    if (bar == std::u32string::npos)
        failAt(file, line.number, "a state row reads 'NAME |glyphs|colours|'");
    std::string name = toUtf8(trimmed(line.text.substr(0, bar)));
    auto width = static_cast<std::size_t>(area.width);
    // The later bars are found by counting, not by searching, so '|' can itself be a glyph or a
    // colour key. With the first bar at 3 and a width of 12, the glyphs start at 4 and the colours
    // at 17, with bars expected at 16 and 29.
    std::size_t glyphsAt = bar + 1, coloursAt = glyphsAt + width + 1;
    // The length is tested first so that both bar positions can be indexed; after the last bar
    // only blanks or a comment may follow.
    if (line.text.size() < coloursAt + width + 1 || line.text[coloursAt - 1] != U'|' ||
        line.text[coloursAt + width] != U'|' ||
        !isBlank(withoutComment(line.text.substr(coloursAt + width + 1))))
        failAt(file, line.number,
               "the glyphs and the colours of area " + area.name + " are " +
                   std::to_string(area.width) + " cells each, between bars: |glyphs|colours|");
    // A name opens a new state, so the one before it must have all its rows by now. The last state
    // of an area has no successor to trigger this check, and parseFrames makes it after the last
    // line.
    if (!name.empty()) {
        if (!area.states.empty() &&
            area.states.back().rows.size() != static_cast<std::size_t>(area.height))
            failAt(file, area.states.back().line,
                   "state " + area.states.back().name + " needs " + std::to_string(area.height) +
                       " rows");
        area.states.push_back(State{name, line.number, {}});
    } else if (area.states.empty() ||
               area.states.back().rows.size() == static_cast<std::size_t>(area.height)) {
        failAt(file, line.number, "a state row without a state name");
    }
    // Both layers are kept undecoded along with their line number, so that faults found while
    // drawing can still point to the source line.
    SourceLine cells{line.number,
                     line.text.substr(glyphsAt, width) + line.text.substr(coloursAt, width)};
    area.states.back().rows.push_back(std::move(cells));
}

}  // namespace

std::vector<Picture> parseFrames(std::string_view utf8, const std::string& file,
                                 const BaseLoader& loadBase) {
    Palette palette;
    std::optional<std::string> baseName;
    std::vector<Area> areas;
    std::vector<FrameLine> frames;
    enum class Section { start, colourKeys, area, frameList } section = Section::start;

    for (const SourceLine& line : splitLines(utf8, file)) {
        if (isComment(line.text)) continue;
        if (std::u32string header = sectionHeader(line.text); !header.empty()) {
            // A header starts with a lower-case letter, so there is at least one word and w[0]
            // exists.
            std::vector<std::string> w = words(header);
            if (w[0] == "palette" && w.size() == 1) {
                section = Section::colourKeys;
            } else if (w[0] == "frames" && w.size() == 1) {
                section = Section::frameList;
            } else if (w[0] == "area") {
                areas.push_back(parseAreaHeader(w, file, line.number));
                section = Section::area;
            } else {
                failAt(file, line.number, "unknown section [" + toUtf8(header) + "]");
            }
            continue;
        }
        if (isBlank(line.text)) continue;
        std::vector<std::string> w = words(withoutComment(line.text));
        switch (section) {
        case Section::start:
            // No header leads back to this section, so the base has to stand before the first one.
            if (w.size() != 3 || w[0] != "base" || w[1] != "=")
                failAt(file, line.number, "the first line reads 'base = FILE.art'");
            if (baseName) failAt(file, line.number, "a second base");
            baseName = w[2];
            break;
        case Section::colourKeys: palette.parseEntry(line, file); break;
        case Section::area: parseStateRow(areas.back(), line, file); break;
        case Section::frameList: {
            // Frames must be numbered 1, 2, 3 without gaps: after two frames only "3 = ..."
            // passes. A first word that isn't a number compares unequal too.
            if (w.size() < 2 || w[1] != "=" || number(w[0]) != static_cast<int>(frames.size()) + 1)
                failAt(file, line.number,
                       "frame " + std::to_string(frames.size() + 1) + " comes next: '" +
                           std::to_string(frames.size() + 1) + " = STATE STATE ...'");
            frames.push_back(FrameLine{
                static_cast<int>(frames.size()) + 1, line.number, {w.begin() + 2, w.end()}});
            break;
        }
        }
    }
    if (!baseName) failAt(file, 1, "no 'base = FILE.art' line");
    if (frames.empty()) failAt(file, 1, "no [frames] section with frames");

    // Each state, by name, with the area it belongs to.
    std::map<std::string, std::pair<const Area*, const State*>> states;
    // The map points into areas and their states, so it is filled only now that neither vector
    // grows any more. State names share one map and so must be unique across all areas, since a
    // frame names a state without its area.
    for (const Area& area : areas) {
        if (area.states.empty()) failAt(file, area.line, "area " + area.name + " has no states");
        if (area.states.back().rows.size() != static_cast<std::size_t>(area.height))
            failAt(file, area.states.back().line,
                   "state " + area.states.back().name + " needs " + std::to_string(area.height) +
                       " rows");
        for (const State& state : area.states)
            if (!states.emplace(state.name, std::pair{&area, &state}).second)
                failAt(file, state.line, "state " + state.name + " is named twice");
    }

    Picture base = loadBase(*baseName);
    std::vector<Picture> pictures;
    for (const FrameLine& frame : frames) {
        // Each frame starts again from the base, so nothing drawn for one frame remains in the
        // next.
        Picture picture = base;
        std::set<const Area*> drawn;
        for (const std::string& name : frame.states) {
            auto found = states.find(name);
            if (found == states.end()) failAt(file, frame.line, "no state named " + name);
            auto [area, state] = found->second;
            // The set holds the areas already drawn in this frame; a second state for one of them
            // would overwrite the first.
            if (!drawn.insert(area).second)
                failAt(file, frame.line, "two states of area " + area->name);
            for (int y = 0; y < area->height; ++y) {
                const SourceLine& row = state->rows[static_cast<std::size_t>(y)];
                for (int x = 0; x < area->width; ++x) {
                    int column = area->column + x;
                    // The colour key for glyph x stands at width + x in the joined row. Errors
                    // give the source line but the screen column, so the first cell of an area at
                    // 51 is reported as column 51 for either layer.
                    Cell cell{
                        glyphByte(row.text[static_cast<std::size_t>(x)], file, row.number, column),
                        palette.attribute(row.text[static_cast<std::size_t>(area->width + x)], file,
                                          row.number, column)};
                    picture.put(column, area->row + y, cell);
                }
            }
        }
        // No area can be in the set twice, so equal sizes mean that every area was drawn.
        if (drawn.size() != areas.size())
            failAt(file, frame.line,
                   "frame " + std::to_string(frame.number) + " needs one state of every area");
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

std::vector<Picture> loadFrames(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // The slash is kept so that the base name can be appended directly: "art/transition.frames"
    // gives "art/". A path without a slash gives an empty folder, and the base name is then used
    // as it stands.
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return parseFrames(readSourceFile(path), path,
                       [&](const std::string& baseName) { return loadArt(folder + baseName); });
}

}  // namespace zyt::art
