// Every picture against its source: the built image is the source crunched,
// its decoded cells are the source's cells, and its bytes keep the layout
// conventions of the catalogue.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "art/catalogue.h"
#include "art/crunch_encoder.h"
#include "assets/screen_images.h"
#include "console/crunched_image.h"
#include "support/console_fixture.h"
#include "support/picture_cells.h"

namespace zyt::test {
namespace {

const std::vector<art::CatalogueImage>& catalogue() {
    static const std::vector<art::CatalogueImage> images =
        art::loadCatalogue(ZYT_SOURCE_DIR "/src/assets/art");
    return images;
}

// The built image of the catalogue entry with this index (storage order).
const CrunchedImage& built(std::size_t index) {
    static const CrunchedImage* const fixed[] = {&welcomeBackdrop, &closingBackdrop,
                                                 &personalDetailsForm, &menuBackdrop};
    return index < 4 ? *fixed[index] : transitionFrames[index - 4];
}

std::span<const std::uint8_t> bytesOf(const CrunchedImage& image) {
    return {image.bytes, image.length};
}

// What is wrong with the bytes' layout, as one line per fault ("" if nothing).
std::string layoutFaults(std::span<const std::uint8_t> bytes, art::Cell firstWritten) {
    std::string faults;
    auto fault = [&](std::size_t at, const std::string& what) {
        faults += "byte " + std::to_string(at) + ": " + what + "\n";
    };
    if (bytes.size() < 2 || bytes[0] > 15 || bytes[1] != 16)
        return "does not open with a foreground code and 16\n";
    if (bytes[0] != (firstWritten.attribute & 0x0F))
        fault(0, "the opening foreground is not the first cell's");
    int firstBackground = (firstWritten.attribute >> 4) & 7;
    if (firstBackground != 0 && (bytes.size() < 3 || bytes[2] != 16 + firstBackground))
        fault(2, "the first cell's background is not set right after the opening");
    TextAttribute attribute = bytes[0];
    int rowBreaks = 0, lineCells = 0;
    // The equal cells written one after another with no code between: their
    // character, how many, and whether as plain bytes.
    int groupCharacter = -1, groupCount = 0;
    bool groupPlain = false, lastWriteBlankOnBlack = false;
    auto endGroup = [&](std::size_t at) {
        if (groupPlain && groupCount > (groupCharacter == 32 ? 2 : 3))
            fault(at, std::to_string(groupCount) + " plain bytes " +
                          std::to_string(groupCharacter) + " instead of a run");
        groupCharacter = -1;
        groupCount = 0;
    };
    auto write = [&](std::size_t at, int character, int count, bool plain) {
        if (character == groupCharacter && !(plain && groupPlain))
            fault(at, "a run that could be longer");
        if (character != groupCharacter) endGroup(at);
        groupCharacter = character;
        groupCount += count;
        groupPlain = plain;
        lineCells += count;
        lastWriteBlankOnBlack = character == 32 && (attribute & 0x70) == 0;
    };
    for (std::size_t at = 2; at < bytes.size(); ++at) {
        std::uint8_t b = bytes[at];
        if (b <= 23) {
            TextAttribute next =
                b <= 15 ? static_cast<TextAttribute>((attribute & 0xF0) | b)
                        : static_cast<TextAttribute>((attribute & 0x8F) | ((b - 16) << 4));
            if (next == attribute) fault(at, "a colour code that changes nothing");
            attribute = next;
            endGroup(at);
        } else if (b == 24) {
            if (lineCells > 80) fault(at, "a line of " + std::to_string(lineCells) + " cells");
            if (lastWriteBlankOnBlack) fault(at, "a row ending in blanks on black");
            ++rowBreaks;
            lineCells = 0;
            lastWriteBlankOnBlack = false;
            endGroup(at);
        } else if (b == 25 || b == 26) {
            if (at + (b == 25 ? 1u : 2u) >= bytes.size())
                return faults + "a run cut off by the end\n";
            int count = bytes[at + 1] + 1;
            int character = b == 25 ? 32 : bytes[at + 2];
            if (character < 32) fault(at, "a run character below 32");
            if (character == 32 && b == 26) fault(at, "blanks as a character run");
            if (count < (character == 32 ? 3 : 4))
                fault(at, "a run of only " + std::to_string(count));
            write(at, character, count, false);
            at += b == 25 ? 1 : 2;
        } else if (b <= 31) {
            fault(at, "byte " + std::to_string(b) + " (blink toggle or no effect)");
        } else {
            write(at, b, 1, true);
        }
    }
    if (rowBreaks != art::rowBreaksPerImage)
        faults += std::to_string(rowBreaks) + " row breaks, not 100\n";
    if (bytes.back() != 24) faults += "does not end with a row break\n";
    return faults;
}

art::Cell firstWrittenCell(const art::Picture& picture) {
    for (const art::Row& row : picture.rows)
        if (art::writtenLength(row) > 0) return row[0];
    return {};
}

class PictureSources : public ConsoleTest {};

TEST_F(PictureSources, EachImageIsItsSourceCrunchedAndDecodesToItsCells) {
    ASSERT_EQ(catalogue().size(), 14u);
    for (std::size_t i = 0; i < catalogue().size(); ++i) {
        const art::CatalogueImage& source = catalogue()[i];
        const CrunchedImage& image = built(i);
        SCOPED_TRACE(source.name);
        std::vector<std::uint8_t> expected = art::encodeCrunched(source.picture);
        ASSERT_EQ(std::vector<std::uint8_t>(image.bytes, image.bytes + image.length), expected)
            << "the built image is not its source crunched";

        setTextBackground(3);
        setTextColor(14);
        drawScreenImage(image);
        std::string wrong;
        for (int y = 1; y <= screenRows; ++y) {
            int written =
                y <= static_cast<int>(source.picture.rows.size())
                    ? art::writtenLength(source.picture.rows[static_cast<std::size_t>(y - 1)])
                    : 0;
            for (int x = 1; x <= screenColumns; ++x) {
                art::Cell want = x <= written ? source.picture.at(x, y) : art::Cell{32, cleared};
                if (cellChar(x, y) != want.character || cellAttr(x, y) != want.attribute)
                    wrong += std::to_string(x) + "," + std::to_string(y) + " ";
            }
        }
        EXPECT_EQ(wrong, "") << "cells that differ from the source (or from the cleared screen)";
    }
}

TEST_F(PictureSources, EachImageKeepsTheLayoutConventionsAndStaysAboveRow23) {
    for (std::size_t i = 0; i < catalogue().size(); ++i) {
        const art::CatalogueImage& source = catalogue()[i];
        SCOPED_TRACE(source.name);
        EXPECT_EQ(layoutFaults(bytesOf(built(i)), firstWrittenCell(source.picture)), "");

        setTextBackground(3);
        drawScreenImage(built(i));
        for (int y = 23; y <= screenRows; ++y)
            for (int x = 1; x <= screenColumns; ++x)
                ASSERT_TRUE(cellChar(x, y) == 32 && cellAttr(x, y) == textAttribute())
                    << "written at " << x << "," << y;
    }
}

// The checker itself finds each kind of fault.
TEST(LayoutChecker, FindsEveryBreachOfTheConventions) {
    auto image = [](std::vector<std::uint8_t> body) {
        body.resize(body.size() + 99, 24);
        return body;
    };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* fault;
    } cases[] = {
        {"no opening", {65, 24}, "does not open"},
        {"a colour code that changes nothing", image({15, 16, 65, 15, 66, 24}), "changes nothing"},
        {"four plain equal characters", image({15, 16, 'x', 'x', 'x', 'x', 24}),
         "instead of a run"},
        {"three plain blanks", image({15, 16, 'x', 32, 32, 32, 'x', 24}), "instead of a run"},
        {"a run of three", image({15, 16, 26, 2, 'x', 24}), "a run of only 3"},
        {"a run next to a plain equal byte", image({15, 16, 26, 3, 'x', 'x', 24}),
         "could be longer"},
        {"blanks on black at a row's end", image({15, 16, 'x', 32, 24}), "blanks on black"},
        {"a line of 81 cells", image({15, 16, 26, 80, 'x', 24}), "81 cells"},
        {"a blink toggle", image({15, 16, 27, 'x', 24}), "blink toggle"},
        {"a run character below 32", image({15, 16, 26, 3, 1, 24}), "below 32"},
        {"99 row breaks", {15, 16, 'x', 24}, "row breaks, not 100"},
    };
    for (const auto& c : cases)
        EXPECT_NE(layoutFaults(c.bytes, art::Cell{'x', 0x0F}).find(c.fault), std::string::npos)
            << c.name;
    EXPECT_EQ(layoutFaults(image({15, 16, 26, 3, 'x', 32, 32, 'x', 24}), art::Cell{'x', 0x0F}), "");
}

}  // namespace
}  // namespace zyt::test
