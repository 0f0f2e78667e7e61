/*
 * Reads a picture from text in two passes. The first sorts the lines into palette entries, a layer
 * of glyphs and a layer of colour keys; the second lays the two layers over each other, cell by
 * cell. Keys are looked up only in the second pass, so the sections may come in any order. Any
 * fault found here is thrown by failAt with its file and line, and no partial picture is returned.
 */
#include "art/art_source.h"

#include <optional>

#include "art/source_text.h"

namespace zyt::art {

namespace {

// The header's line is kept so that a mismatch in row counts can be reported there.
struct Layer {
    int headerLine = 0;
    std::vector<SourceLine> rows;
};

// Empty lines at the end of a layer draw nothing and are dropped, so a blank
// line before the next section header doesn't count as a row.
void dropTrailingEmpty(Layer& layer) {
    while (!layer.rows.empty() && layer.rows.back().text.empty()) layer.rows.pop_back();
}

}  // namespace

Picture parseArt(std::string_view utf8, const std::string& file) {
    Palette palette;
    // An optional tells a section that is missing from one that is present but has no rows.
    std::optional<Layer> glyphs, colours;
    enum class Section { start, colourKeys, layer } section = Section::start;
    Layer* layer = nullptr;

    for (const SourceLine& line : splitLines(utf8, file)) {
        // Comments are dropped before the section is looked at, so one inside a layer takes up no
        // row.
        if (isComment(line.text)) continue;
        if (std::u32string header = sectionHeader(line.text); !header.empty()) {
            std::optional<Layer>* target = nullptr;
            // This header may come again: later entries go into the same palette, while a second
            // layer of either kind is an error.
            if (header == U"palette") {
                section = Section::colourKeys;
                continue;
            }
            if (header == U"glyphs") target = &glyphs;
            else if (header == U"colours") target = &colours;
            else failAt(file, line.number, "unknown section [" + toUtf8(header) + "]");
            if (*target) failAt(file, line.number, "a second [" + toUtf8(header) + "] section");
            target->emplace(Layer{line.number, {}});
            layer = &**target;
            section = Section::layer;
            continue;
        }
        switch (section) {
        case Section::start:
            if (!isBlank(line.text)) failAt(file, line.number, "text before the first section");
            break;
        case Section::colourKeys:
            if (!isBlank(line.text)) palette.parseEntry(line, file);
            break;
        // Empty lines are kept here, since one between two drawn rows is a row of the picture.
        case Section::layer: layer->rows.push_back(line); break;
        }
    }
    if (!glyphs) failAt(file, 1, "no [glyphs] section");
    if (!colours) failAt(file, 1, "no [colours] section");
    dropTrailingEmpty(*glyphs);
    dropTrailingEmpty(*colours);
    // Compared after the trimming, so the layers may end in different numbers of empty lines.
    if (glyphs->rows.size() != colours->rows.size())
        failAt(file, colours->headerLine,
               "[colours] has " + std::to_string(colours->rows.size()) + " rows but [glyphs] has " +
                   std::to_string(glyphs->rows.size()));
    // Index 25 is the 26th row, the first one too many, and the error points at its line.
    if (glyphs->rows.size() > static_cast<std::size_t>(maxRows))
        failAt(file, glyphs->rows[maxRows].number, "more than 25 rows");

    Picture picture;
    picture.rows.resize(glyphs->rows.size());
    for (std::size_t r = 0; r < glyphs->rows.size(); ++r) {
        const SourceLine& g = glyphs->rows[r];
        const SourceLine& c = colours->rows[r];
        for (const SourceLine* line : {&g, &c})
            if (line->text.size() > static_cast<std::size_t>(maxColumns))
                failAt(file, line->number,
                       std::to_string(line->text.size()) + " cells, more than 80");
        // The longer layer sets the row's length; the shorter is padded with
        // spaces (a blank glyph, or the colour 00).
        std::size_t length = std::max(g.text.size(), c.text.size());
        Row& row = picture.rows[r];
        row.resize(length);
        // With glyphs "AB" over the single key "x", the length is 2 and B gets the colour of the
        // space key. The column is passed on 1-based, and each layer with its own line number, for
        // messages.
        for (std::size_t x = 0; x < length; ++x) {
            int column = static_cast<int>(x) + 1;
            char32_t glyph = x < g.text.size() ? g.text[x] : U' ';
            char32_t key = x < c.text.size() ? c.text[x] : U' ';
            row[x].character = glyphByte(glyph, file, g.number, column);
            row[x].attribute = palette.attribute(key, file, c.number, column);
        }
    }
    return picture;
}

// The path also serves as the file name in error messages.
Picture loadArt(const std::string& path) { return parseArt(readSourceFile(path), path); }

}  // namespace zyt::art
