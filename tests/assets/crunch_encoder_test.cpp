// The picture tool's pieces: the .art and .frames sources with their faults,
// the encoder's layout, and the reader behind the preview.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/art_source.h"
#include "art/crunch_encoder.h"
#include "art/crunched_dump.h"
#include "art/crunched_reader.h"
#include "art/frame_source.h"
#include "assets/screen_images.h"
#include "console/crunched_image.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The body of an image, then the row breaks that make 100 in all.
Bytes image(Bytes body) {
    std::size_t breaks = 0;
    for (std::uint8_t b : body) breaks += b == 24;  // the bodies below hold no run of length 24
    body.insert(body.end(), 100 - breaks, 24);
    return body;
}

std::string art(const std::string& glyphs, const std::string& colours,
                const std::string& palette = "w = 0F\nb = 19\nr = 4C\ng = 07\n") {
    return "# test\n[palette]\n" + palette + "[glyphs]\n" + glyphs + "[colours]\n" + colours;
}

TEST(CrunchEncoder, LaysOutRowsRunsAndColours) {
    const struct {
        const char* name;
        std::string source;
        Bytes bytes;
    } cases[] = {
        {"plain characters and a character run", art("AAAbbbbC\n", "wwwwwwww\n"),
         image({15, 16, 'A', 'A', 'A', 26, 3, 'b', 'C', 24})},
        {"two blanks plain, three as a run", art("A  B   C\n", "wwwwwwww\n"),
         image({15, 16, 'A', 32, 32, 'B', 25, 2, 'C', 24})},
        {"a foreground change, then a background change",
         art("ABC\n", "wgr\n", "w = 0F\ng = 07\nr = 47\n"),
         image({15, 16, 'A', 7, 'B', 20, 'C', 24})},
        {"the colour carries over the row break", art("AB\nCD\n", "ww\nww\n"),
         image({15, 16, 'A', 'B', 24, 'C', 'D', 24})},
        {"the first cell's background right after the opening", art("A\n", "b\n"),
         image({9, 16, 17, 'A', 24})},
        {"equal glyphs in other colours are no run", art("xxxxx\n", "wwgww\n"),
         image({15, 16, 'x', 'x', 7, 'x', 15, 'x', 'x', 24})},
        {"blanks with a background at a row's end are written", art("A\n", "wbbb\n"),
         image({15, 16, 'A', 9, 17, 25, 2, 24})},
        {"blanks on black at a row's end are left out, whatever their foreground",
         art("A  \n", "wgg\n"), image({15, 16, 'A', 24})},
        {"leading blanks on black are written", art("   A\n", "   w\n"),
         image({0, 16, 25, 2, 15, 'A', 24})},
        {"empty rows add only their row breaks", art("A\n\n\nB\n", "w\n\n\nw\n"),
         image({15, 16, 'A', 24, 24, 24, 'B', 24})},
        {"no rows at all", art("", ""), image({0, 16})},
        {"a full row of 80", art(std::string(80, 'z') + "\n", std::string(80, 'w') + "\n"),
         image({15, 16, 26, 79, 'z', 24})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(art::encodeCrunched(art::parseArt(c.source, "t.art")), c.bytes) << c.name;
}

TEST(ArtSource, ReadsGlyphsAsCp437AndColoursCellByCell) {
    art::Picture picture = art::parseArt(art("░▒▓█ ▀▄▌▐─┌\n", "wbrgwwwwwww\n"), "t.art");
    ASSERT_EQ(picture.rows.size(), 1u);
    const std::uint8_t glyphs[] = {176, 177, 178, 219, 32, 223, 220, 221, 222, 196, 218};
    const std::uint8_t colours[] = {0x0F, 0x19, 0x4C, 0x07, 0x0F, 0x0F,
                                    0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
    for (int x = 1; x <= 11; ++x) {
        EXPECT_EQ(picture.at(x, 1).character, glyphs[x - 1]) << x;
        EXPECT_EQ(picture.at(x, 1).attribute, colours[x - 1]) << x;
    }
    // A space in the colours is black on black; CR LF line ends and a blank
    // line before the next section are fine.
    art::Picture other =
        art::parseArt("[palette]\r\nw = 0f\r\n[glyphs]\r\n██\r\n\r\n[colours]\r\n w\r\n", "t.art");
    EXPECT_EQ(other.at(1, 1), (art::Cell{219, 0x00}));
    EXPECT_EQ(other.at(2, 1), (art::Cell{219, 0x0F}));
    // Picture rows in brackets are rows, not section headers.
    art::Picture brackets = art::parseArt(art("[..]\n   [..]\n", "wwww\nwwwwwww\n"), "t.art");
    ASSERT_EQ(brackets.rows.size(), 2u);
    EXPECT_EQ(brackets.at(1, 1).character, '[');
    EXPECT_EQ(brackets.at(7, 2).character, ']');
}

struct FaultCase {
    std::string source;
    std::string message;  // how the fault's message begins
};

template <class Parse>
void expectFaults(const std::vector<FaultCase>& cases, Parse parse) {
    for (const FaultCase& c : cases) {
        try {
            parse(c.source);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const art::SourceError& e) {
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
}

std::string lines(int n, const char* line) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
}

TEST(ArtSource, FaultsNameTheFileAndLine) {
    expectFaults(
        {
            {art("A☃\n", "ww\n"), "t.art:8: column 2: '☃' (U+2603) has no CP437 glyph"},
            {art("☺\n", "w\n"), "t.art:8: column 1: '☺' (U+263A) is CP437 code 1, below 32"},
            {art("AB\n", "wz\n"), "t.art:10: column 2: colour key 'z' (U+7A) is not in [palette]"},
            {art("A\n", "w\n", "w = 8F\n"), "t.art:3: attribute 8F has the blink bit set"},
            {art("A\n", "w\n", "w = 0F\nw = 07\n"),
             "t.art:4: colour key 'w' (U+77) is defined twice"},
            {art("A\n", "w\n", "w 0F\n"), "t.art:3: a palette entry reads 'k = 4F'"},
            {art(std::string(81, 'A') + "\n", "w\n"), "t.art:8: 81 cells, more than 80"},
            {art("A\nB\n", "w\n"), "t.art:10: [colours] has 1 rows but [glyphs] has 2"},
            {art("A\tB\n", "www\n"), "t.art:8: column 2: a tab"},
            {art("A\xC3\n", "w\n"), "t.art:8: not valid UTF-8"},
            {"[palette]\n[glyphs]\nA\n[colors]\nw\n", "t.art:4: unknown section [colors]"},
            {"[palette]\n[glyphs]\nA\n", "t.art:1: no [colours] section"},
            {"hello\n[glyphs]\n", "t.art:1: text before the first section"},
            {art(lines(26, "A\n"), lines(26, "w\n")), "t.art:33: more than 25 rows"},
        },
        [](const std::string& source) { art::parseArt(source, "t.art"); });
}

const char* const frames = R"(# two frames
base = base.art  # comments may follow
[palette]
w = 0F
r = 0C
[area eye 2,1 2x1]   # the eye
E1 |██|ww|  # open
E2 |▀▀|rr|
[area mouth 1,2 3x2]
M1 |   |   |
   |▄▄▄|rrr|
M2 |███|www|
   |█|█|www|
[frames]
1 = E1 M1   # first
2 = E2 M2
)";

art::Picture baseFor(const std::string& name) {
    EXPECT_EQ(name, "base.art");
    return art::parseArt(art("ABCD\n", "gggg\n"), "base.art");
}

TEST(FrameSource, DrawsEachFramesStatesOverTheBase) {
    std::vector<art::Picture> pictures = art::parseFrames(frames, "t.frames", baseFor);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].at(1, 1), (art::Cell{'A', 0x07}));
    EXPECT_EQ(pictures[0].at(2, 1), (art::Cell{219, 0x0F}));
    EXPECT_EQ(pictures[0].at(4, 1), (art::Cell{'D', 0x07}));
    EXPECT_EQ(pictures[0].at(2, 2), (art::Cell{32, 0x00}));
    EXPECT_EQ(pictures[0].at(3, 3), (art::Cell{220, 0x0C}));
    EXPECT_EQ(pictures[1].at(3, 1), (art::Cell{223, 0x0C}));
    EXPECT_EQ(pictures[1].at(2, 3), (art::Cell{'|', 0x0F})) << "a bar inside the cells is a glyph";
}

TEST(FrameSource, FaultsNameTheFileAndLine) {
    auto with = [](const std::string& from, const std::string& to) {
        std::string text = frames;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    expectFaults(
        {
            {with("E1 |██|ww|", "E1 |███|www|"),
             "t.frames:7: the glyphs and the colours of area eye are 2 cells each"},
            {with("   |▄▄▄|rrr|\n", ""), "t.frames:10: state M1 needs 2 rows"},
            {with("2 = E2 M2", "2 = E2 M3"), "t.frames:16: no state named M3"},
            {with("2 = E2 M2", "2 = E2"), "t.frames:16: frame 2 needs one state of every area"},
            {with("2 = E2 M2", "2 = E1 E2 M2"), "t.frames:16: two states of area eye"},
            {with("2 = E2 M2", "3 = E2 M2"), "t.frames:16: frame 2 comes next"},
            {with("[area eye 2,1 2x1]", "[area eye 80,1 2x1]"),
             "t.frames:6: the area does not lie within"},
            {with("E2 |▀▀|rr|", "E2 |▀▀|rx|"), "t.frames:8: column 3: colour key 'x'"},
            {with("base = base.art  # comments may follow", ""),
             "t.frames:1: no 'base = FILE.art' line"},
        },
        [](const std::string& source) { art::parseFrames(source, "t.frames", baseFor); });
}

// The preview decodes as the program does: the same cells for the built
// images and for streams that break the conventions.
class PreviewDecoder : public ConsoleTest {};

TEST_F(PreviewDecoder, SeesWhatTheProgramShows) {
    std::vector<Bytes> streams = {
        {12, 20, 27, 65, 24, 24, 26, 200, 1, 25}, Bytes(300, 'x'), {14, 26, 255, 178, 26, 255}};
    for (const CrunchedImage* image :
         {&welcomeBackdrop, &closingBackdrop, &personalDetailsForm, &menuBackdrop})
        streams.emplace_back(image->bytes, image->bytes + image->length);
    for (const CrunchedImage& frame : transitionFrames)
        streams.emplace_back(frame.bytes, frame.bytes + frame.length);
    for (const Bytes& stream : streams) {
        setTextBackground(3);
        setTextColor(14);
        drawScreenImage(CrunchedImage{stream.data(), static_cast<std::uint16_t>(stream.size())});
        art::ScreenCells preview = art::decodeToScreen(stream, 0x3E);
        for (std::size_t i = 0; i < screenCells; ++i) {
            ASSERT_EQ(preview.characters[i], videoBuffer[i * 2])
                << "cell " << i << " of a stream of " << stream.size();
            ASSERT_EQ(preview.attributes[i], videoBuffer[i * 2 + 1]) << "cell " << i;
        }
    }
    std::string dump = art::dumpCrunched(Bytes{9, 17, 25, 4, 26, 3, 196, 24, 24, 26, 0});
    for (const char* line : {"foreground 9 light blue", "5 x blank  row 1, columns 1-5  [19]",
                             "4 x '─'  row 1, columns 6-9", "2 row breaks -> row 3",
                             "run cut off by the end", "11 bytes, 2 row breaks"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
}

}  // namespace
}  // namespace zyt::test
