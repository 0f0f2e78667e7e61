// The typing reveal and the centred question with its field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/centred_question.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using CentredQuestion = ConsoleTest;

TEST_F(CentredQuestion, RevealGrowsOutOfTheFirstColumnWithItsEndLeading) {
    setTextColor(6);
    gotoXY(10, 5);
    revealText("abc");
    // Each pass writes the last k characters from the first column, 2 ms apart.
    std::vector<std::string> shown;
    for (const Frame& f : platform.frames()) shown.push_back(f.text(10, 5, 3));
    // For three letters the passes make 1 + 2 + 3 = 6 writes. The second pass puts "b" over the
    // "c" before adding "c" again, hence "b  " and then "bc ".
    const std::vector<std::string> expected = {"c  ", "b  ", "bc ", "ac ", "ab ", "abc"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(platform.nowUs(), 12'000u) << "six writes";
    // The cursor ends on the first column, not after the text, so a caller has to move it before
    // writing on.
    EXPECT_EQ(whereX(), 10);
    EXPECT_EQ(whereY(), 5);
    EXPECT_EQ(textAttribute(), 0x06) << "the colour unchanged";
    EXPECT_EQ(screenAttr(12, 5), 0x06);
}

TEST_F(CentredQuestion, QuestionAndFieldAreCentredBelowTheCursor) {
    struct Case {
        std::string question;
        int width, questionColumn, fieldColumn;
    };
    // Both columns are 40 less half the length, rounded down: 42 letters give 40 - 21 = 19, and a
    // width of 75 gives 40 - 37 = 3. The width leaves out the two brackets.
    const Case cases[] = {
        {std::string(42, 'q'), 30, 19, 25},
        {std::string(76, 'q'), 60, 2, 10},
        {"2:", 16, 39, 32},
        {std::string(29, 'q'), 75, 26, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.size());
        // Without this, the 76 letters of the second case would still stand left of "2:" and fail
        // the blank check.
        clearScreen();
        // Only the row matters: 10 puts the question on 11 and the field on 12, while column 7 has
        // no effect.
        gotoXY(7, 10);
        showCentredQuestion(ShortText(c.question), c.width);
        EXPECT_EQ(screenText(c.questionColumn, 11, static_cast<int>(c.question.size())),
                  c.question);
        EXPECT_EQ(screenAttr(c.questionColumn, 11), 0x0B);
        EXPECT_EQ(screenText(c.questionColumn - 1, 11, 1), " ");
        const std::string field = std::string("[").append(c.width, '.').append("]");
        EXPECT_EQ(screenText(c.fieldColumn, 12, c.width + 2), field);
        EXPECT_EQ(screenAttr(c.fieldColumn, 12), 0x05);
        EXPECT_EQ(screenAttr(c.fieldColumn + 1, 12), 0x01);
        EXPECT_EQ(screenAttr(c.fieldColumn + c.width + 1, 12), 0x05);
        EXPECT_EQ(whereX(), c.fieldColumn + 1) << "on the first dot";
        EXPECT_EQ(whereY(), 12);
    }
}

}  // namespace
}  // namespace zyt::test
