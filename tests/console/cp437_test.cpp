// The code page 437 glyph table: every byte's glyph leads back to the byte,
// but for the blanks; the pictures of the control range only when asked.
#include <gtest/gtest.h>

#include <set>

#include "console/cp437.h"

namespace zyt {
namespace {

TEST(Cp437Table, EveryByteRoundTrips) {
    std::set<char32_t> glyphs;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        char32_t cp = cp437ToUnicode[b];
        glyphs.insert(cp);
        bool blank = b == 0 || b == 32 || b == 255;
        EXPECT_EQ(cp == U' ', blank);
        EXPECT_EQ(unicodeToCp437(cp), blank ? 32 : b);
        bool picture = (b > 0 && b < 32) || b == 127;
        EXPECT_EQ(unicodeToCp437(cp, false).has_value(), !picture);
    }
    EXPECT_EQ(glyphs.size(), 254u) << "distinct glyphs: all but the two extra blanks";
    EXPECT_EQ(unicodeToCp437(U'\u00A0'), 255) << "the no-break space";
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt) << "no euro sign in code page 437";
}

TEST(Cp437Table, KnownGlyphs) {
    const std::pair<int, char32_t> known[] = {
        {1, U'\u263A'},   {7, U'\u2022'},   {8, U'\u25D8'},   {24, U'\u2191'},  {25, U'\u2193'},
        {26, U'\u2192'},  {27, U'\u2190'},  {127, U'\u2302'}, {128, U'\u00C7'}, {176, U'\u2591'},
        {196, U'\u2500'}, {219, U'\u2588'}, {225, U'\u00DF'}, {254, U'\u25A0'},
    };
    for (auto [byte, cp] : known) EXPECT_EQ(cp437ToUnicode[byte], cp) << byte;
}

}  // namespace
}  // namespace zyt
