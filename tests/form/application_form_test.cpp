// The questionnaire from the agreement to the file name, through the test
// platform with a scripted operator: where every question, field and answer
// lands, the colours carried from step to step, the answers kept, the file
// name asked again, and the refusal that ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "form/application_answers.h"
#include "form/application_form.h"
#include "form/key_script.h"
#include "network_settings.h"
#include "support/console_fixture.h"
#include "support/temporary_directory.h"

namespace zyt::test {
namespace {

using namespace std::literals;

constexpr TextAttribute blue = 0x01, cyan = 0x03, magenta = 0x05, lightGrey = 0x07,
                        lightCyan = 0x0B, white = 0x0F;

class ApplicationForm : public ConsoleTest {
protected:
    TemporaryDirectory directory;  // where the application file is written

    void SetUp() override {
        ConsoleTest::SetUp();
        setTextColor(7);  // as the menu leaves it after item 1
    }

    // The last frame in which these bytes stand at (x, y); fails the test if none.
    const Frame& lastFrameShowing(int x, int y, const std::string& bytes) {
        const auto& frames = platform.frames();
        for (auto f = frames.rbegin(); f != frames.rend(); ++f) {
            int i = 0;
            while (i < static_cast<int>(bytes.size()) &&
                   f->charAt(x + i, y) == static_cast<std::uint8_t>(bytes[i]))
                ++i;
            if (i == static_cast<int>(bytes.size())) return *f;
        }
        ADD_FAILURE() << "never shown at (" << x << ", " << y << "): " << bytes;
        return frames.back();
    }
};

std::string bytesAt(const Frame& f, int x, int y, int n) {
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += static_cast<char>(f.charAt(x + i, y));
    return bytes;
}

void expectColour(const Frame& f, int x, int y, int n, TextAttribute attr,
                  const std::string& what) {
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(f.attrAt(x + i, y), attr) << what << " at column " << x + i;
}

// The operator's keys for one application, with the answers they give.
struct Operator {
    std::string keys;
    ApplicationAnswers expected;
    int beeps = 0;

    // An answer typed and ended with Enter; `refused` is typed after it and
    // beeped at, the field being full.
    ShortText answer(const std::string& typed, const std::string& refused = "") {
        keys += typed + refused + "\r";
        beeps += static_cast<int>(refused.size());
        return ShortText(typed);
    }
};

std::string letters(std::size_t n, char first = 'a') {
    std::string s;
    const char base = first >= 'a' ? 'a' : 'A';
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(base + (first - base + i) % 26);
    return s;
}

// A full application: the longest answers with one key too many, a Backspace,
// an arrow key inside an answer and at a prompt, a one-character and a
// refused file name.
Operator fullApplication() {
    Operator op;
    ApplicationAnswers& a = op.expected;
    op.keys += "xy";  // the agreement: other keys are ignored
    op.keys += "\r";  // "Enter To Start The Fun"

    a.handle = op.answer(letters(60), "!");
    op.keys += "Rz\bx\r";  // a Backspace inside the answer
    a.bbsName = "Rx";
    op.keys += "a555123\b3x4567\r";  // the phone editor ignores letters; Backspace over the "-"
    a.bbsPhone = "5551234567";
    a.bbsTheme = op.answer("Mob\0Hsters"s);  // an arrow: a 0 and the letter of its scan code
    a.bbsClass = op.answer("Elite");
    a.storageAndModems = op.answer("1.2GB v32bis");
    a.mailSoftware = op.answer("Squish");
    a.otherNetworks = op.answer("XRQ 1:2/3");
    a.affiliations = op.answer("OPaL");
    a.coSysOps = op.answer("Nobody");
    a.obtainedFrom = op.answer("A friend");

    op.keys += "qn";  // stored in upper case
    a.warezPuppy = "N";
    op.keys += "Y";
    a.hpaUser = "Y";
    op.keys += " ";  // "Whoomp... There It Is!"
    op.keys += "y";  // the reply question

    a.vouchers = op.answer(letters(29, 'A'), "!");
    a.boardsCalled[0] = op.answer(letters(59, 'b'), "!");
    a.boardsCalled[1] = op.answer("bbs 2");
    a.boardsCalled[2] = op.answer("bbs 3");
    a.stoner = op.answer(letters(15, 'c'), "!");
    a.whyJoin = op.answer(letters(69, 'd'), "!");
    op.keys += "\0P"s;  // a down arrow at "Slam A Key G!": its scan code opens the next answer
    op.keys += "ot\r";
    a.thcDefinition = "Pot";
    a.significance2600 = op.answer(letters(29, 'e'), "!");
    a.passwdMeaning = op.answer("accounts");
    a.unixAccounts = op.answer(letters(69, 'f'), "!");
    a.system75 = op.answer(letters(19, 'g'), "!");
    a.hpavViews = op.answer(letters(74, 'h'), "!");
    op.keys += "\r";  // "Just Bout done man!"

    a.fullName = op.answer(letters(28, 'i'), "!");
    a.addressLines[0] = op.answer("1 Main St");
    a.addressLines[1] = op.answer("Apt 2");
    a.city = op.answer("Springfield");
    a.state = op.answer("OR", "X");
    a.zipCode = op.answer("12345", "6");
    op.keys += "5559876543\r";
    a.voicePhone = "5559876543";
    a.dateOfBirth = op.answer("01/02/1970", "X");

    op.keys += "a\r";    // one character: asked again at once, without a beep
    op.keys += "\b";     // the first attempt's character stays: Backspace beeps
    op.keys += "b/c\r";  // a path separator: refused with a beep
    op.beeps += 2;
    a.fileStem = op.answer("ok");
    op.keys += "\r";  // "Enter To Save" on the closing screen
    return op;
}

TEST_F(ApplicationForm, RefusingTheAgreementEndsTheRunWithStatusZero) {
    for (const std::string& keys : {"n"s, "N"s, "\r\x1b\0Hq n"s}) {
        SCOPED_TRACE(keys);
        clearScreen();
        setTextColor(7);
        typeKeyBytes(platform, keys);
        EXPECT_EQ(statusOf([] { runApplicationForm(); }), 0);
        EXPECT_EQ(platform.keysLeft(), 0u);
        const std::pair<int, std::string> rows[] = {
            {2, "Do you agree that this \"NET\" is for informational purposes only,"},
            {3, "And that no information obtained from this \"NET\" is to used in"},
            {4, "any way for illegal activity?"},
            {5, "Look Lamer, this \"NET\" does not support any criminal activity!"},
        };
        for (const auto& [row, text] : rows) {
            EXPECT_EQ(screenText(1, row, static_cast<int>(text.size())), text);
            EXPECT_EQ(screenAttr(1, row), lightGrey) << "row " << row;
        }
        EXPECT_EQ(screenText(1, 1, 80), std::string(80, ' '));
    }
}

TEST_F(ApplicationForm, AWholeApplicationKeepsEveryAnswer) {
    Operator op = fullApplication();
    typeKeyBytes(platform, op.keys);
    runApplicationForm();
    EXPECT_EQ(platform.keysLeft(), 0u) << "every prompt took exactly one key";
    EXPECT_EQ(beepsSounded(platform), op.beeps);

    const ApplicationAnswers& got = applicationAnswers;
    const ApplicationAnswers& want = op.expected;
    EXPECT_EQ(got.handle.str(), want.handle.str());
    EXPECT_EQ(got.bbsName.str(), want.bbsName.str());
    EXPECT_EQ(got.bbsPhone.str(), want.bbsPhone.str());
    EXPECT_EQ(got.bbsTheme.str(), want.bbsTheme.str());
    EXPECT_EQ(got.bbsClass.str(), want.bbsClass.str());
    EXPECT_EQ(got.storageAndModems.str(), want.storageAndModems.str());
    EXPECT_EQ(got.mailSoftware.str(), want.mailSoftware.str());
    EXPECT_EQ(got.otherNetworks.str(), want.otherNetworks.str());
    EXPECT_EQ(got.affiliations.str(), want.affiliations.str());
    EXPECT_EQ(got.coSysOps.str(), want.coSysOps.str());
    EXPECT_EQ(got.obtainedFrom.str(), want.obtainedFrom.str());
    EXPECT_EQ(got.warezPuppy.str(), want.warezPuppy.str());
    EXPECT_EQ(got.hpaUser.str(), want.hpaUser.str());
    EXPECT_EQ(got.vouchers.str(), want.vouchers.str());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(got.boardsCalled[i].str(), want.boardsCalled[i].str()) << i;
    EXPECT_EQ(got.stoner.str(), want.stoner.str());
    EXPECT_EQ(got.whyJoin.str(), want.whyJoin.str());
    EXPECT_EQ(got.thcDefinition.str(), want.thcDefinition.str());
    EXPECT_EQ(got.significance2600.str(), want.significance2600.str());
    EXPECT_EQ(got.passwdMeaning.str(), want.passwdMeaning.str());
    EXPECT_EQ(got.unixAccounts.str(), want.unixAccounts.str());
    EXPECT_EQ(got.system75.str(), want.system75.str());
    EXPECT_EQ(got.hpavViews.str(), want.hpavViews.str());
    EXPECT_EQ(got.fullName.str(), want.fullName.str());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(got.addressLines[i].str(), want.addressLines[i].str()) << i;
    EXPECT_EQ(got.city.str(), want.city.str());
    EXPECT_EQ(got.state.str(), want.state.str());
    EXPECT_EQ(got.zipCode.str(), want.zipCode.str());
    EXPECT_EQ(got.voicePhone.str(), want.voicePhone.str());
    EXPECT_EQ(got.dateOfBirth.str(), want.dateOfBirth.str());
    EXPECT_EQ(got.fileStem.str(), want.fileStem.str());
}

TEST_F(ApplicationForm, OpeningScreensInTheMenusGrey) {
    Operator op = fullApplication();
    typeKeyBytes(platform, op.keys);
    runApplicationForm();

    const Frame& agreement = lastFrameShowing(1, 4, "any way for illegal activity?");
    EXPECT_EQ(agreement.text(1, 1, 80), std::string(80, ' ')) << "the menu is wiped off";
    expectColour(agreement, 1, 2, 65, lightGrey, "agreement");

    const Frame& instructions = lastFrameShowing(22, 15, "Enter To Start The Fun");
    const std::pair<int, std::string> rows[] = {
        {1, "Thank-You For considering Carrying ZYT Network."},
        {2, "This program will create a file that you must upload "},
        {3, "to My BBS, or if you are unable to call LongDistance"},
        {4, "you may find me on such nets as:"},
        {5, " FernNet / GlowNet / QuillNet / XRQ......"},
        {6, "   (You Can Edit This File When Done)    "},
    };
    for (const auto& [row, text] : rows) {
        EXPECT_EQ(instructions.text(1, row, static_cast<int>(text.size())), text);
        expectColour(instructions, 1, row, static_cast<int>(text.size()), lightGrey, text);
    }
}

TEST_F(ApplicationForm, SingleScreenQuestionsAndTheirFields) {
    Operator op = fullApplication();
    typeKeyBytes(platform, op.keys);
    runApplicationForm();
    const ApplicationAnswers& a = op.expected;

    struct Screen {
        std::string question, hint;
        std::string shown;  // the field row from column 1 as the answer was ended
        TextAttribute colour;
    };
    const std::string picture = "[" + std::string(39, '.') + "]";
    auto over = [&](const ShortText& answer) {  // a text answer typed over the picture
        std::string row = picture;
        row.replace(1, answer.size(), answer.str());
        return row;
    };
    const Screen screens[] = {
        {"What Is Your Handle?", "", "[" + a.handle.str() + " ", cyan},
        {"What Is The Name Of Your BBS?", "", over(a.bbsName), lightCyan},
        {"What Is Your BBS's (Main) Phone Number?", "", "[(555)123-4567]", lightCyan},
        {"What Is The Theme Of your BBS? (ie. Mobsters, Music)", "", over(a.bbsTheme), lightCyan},
        {"What Do You Classify You BBS as? ", "(ie. H/P/A/V/C, Elite, VGA/ANSI)", over(a.bbsClass),
         lightCyan},
        {"What Is Your total ONLINE Meggage & Modem Specs (ie. v32, v42, HST, Ect.)", "",
         over(a.storageAndModems), lightCyan},
        {"What Software, Mail Tosser, Frontend Mail Do You Run?",
         "(ie Renegade, Squish, Intermail)", over(a.mailSoftware), lightCyan},
        {"What Other Networks Are You In? (ie. XRQ, SaBLe, Nimbus, WQS)", "Include Node Number",
         over(a.otherNetworks), lightCyan},
        {"What Affilations Does You BBS Have?", "(ie. OPaL, PRX, VLT, MQZ)", over(a.affiliations),
         lightCyan},
        {"Who Are Your CoSysOps?", "", over(a.coSysOps), lightCyan},
        {"BTW, Where Did You Get This Application?", "", over(a.obtainedFrom), lightCyan},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.question);
        const Frame& f = lastFrameShowing(6, 1, s.question);
        expectColour(f, 6, 1, static_cast<int>(s.question.size()), s.colour, "question");
        if (!s.hint.empty()) {
            EXPECT_EQ(f.text(9, 2, static_cast<int>(s.hint.size())), s.hint);
            expectColour(f, 9, 2, static_cast<int>(s.hint.size()), s.colour, "hint");
        }
        EXPECT_EQ(bytesAt(f, 1, 20, static_cast<int>(s.shown.size())), s.shown);
        EXPECT_EQ(f.attrAt(1, 20), s.colour) << "the picture in the question's colour";
        EXPECT_EQ(f.attrAt(2, 20), lightCyan) << "the answer in light cyan";
    }
    // The longest handle runs past the picture to column 61; the 61st key is not shown.
    const Frame& handle = lastFrameShowing(6, 1, "What Is Your Handle?");
    EXPECT_EQ(handle.attrAt(61, 20), lightCyan);
    EXPECT_EQ(handle.charAt(62, 20), ' ');
}

TEST_F(ApplicationForm, YesNoQuestionsAndTheReply) {
    Operator op = fullApplication();
    typeKeyBytes(platform, op.keys);
    runApplicationForm();

    const Frame& puppy = lastFrameShowing(1, 2, "Are You a WareZ Puppy? [Y]Yes [N]No");
    expectColour(puppy, 1, 2, 35, lightCyan, "first yes/no question");
    const Frame& whoomp = lastFrameShowing(33, 24, "Whoomp... There It Is!");
    EXPECT_EQ(whoomp.text(1, 2, 30), "Are You H/P/A'er? [Y]Yes [N]No");
    EXPECT_EQ(whoomp.text(1, 3, 2), "Y ") << "the letter echoed, and the first one gone";
    EXPECT_EQ(whoomp.attrAt(1, 3), lightCyan);

    // The reply stays on the screen above the first block of centred questions.
    const Frame& f = lastFrameShowing(
        1, 24, "Great, Ok 4 More Questions.... Then Your Personal Shit and We Audi.");
    const std::pair<int, std::string> whiteRows[] = {
        {1, "Okay great, now that we have the general info.. we need some more"},
        {2, "shit that we might be able to hold on you later :>"},
        {4, "Are You a Jackass, JerkOff, or in general a stupid lamer? "},
    };
    for (const auto& [row, text] : whiteRows) {
        EXPECT_EQ(f.text(1, row, static_cast<int>(text.size())), text);
        expectColour(f, 1, row, static_cast<int>(text.size()), white, text);
    }
    EXPECT_EQ(f.text(1, 3, 80), std::string(80, ' '));
    EXPECT_EQ(f.text(59, 4, 1), "Y") << "the letter in upper case";
    EXPECT_EQ(f.attrAt(59, 4), lightCyan);
    EXPECT_EQ(f.text(1, 5, 42), "The Head Coordinaters will be notified ;-)");
    expectColour(f, 1, 5, 42, cyan, "reply");
    expectColour(f, 1, 24, 67, white, "the line after the block");
}

struct CentredRow {
    std::string question;
    int row, column;            // of the question
    int fieldRow, fieldColumn;  // of the "["
    int width;
    std::string answer;
};

void expectCentredBlock(const Frame& f, const std::vector<CentredRow>& block) {
    for (const CentredRow& q : block) {
        SCOPED_TRACE(q.question);
        const int n = static_cast<int>(q.question.size());
        EXPECT_EQ(f.text(q.column, q.row, n), q.question);
        EXPECT_EQ(f.charAt(q.column - 1, q.row), ' ') << "starts at its column";
        expectColour(f, q.column, q.row, n, lightCyan, "question");

        const int x = q.fieldColumn, y = q.fieldRow, typed = static_cast<int>(q.answer.size());
        EXPECT_EQ(f.charAt(x, y), '[');
        EXPECT_EQ(f.attrAt(x, y), magenta);
        EXPECT_EQ(bytesAt(f, x + 1, y, typed), q.answer);
        expectColour(f, x + 1, y, typed, lightCyan, "answer");
        EXPECT_EQ(bytesAt(f, x + 1 + typed, y, q.width - typed), std::string(q.width - typed, '.'));
        expectColour(f, x + 1 + typed, y, q.width - typed, blue, "dots");
        EXPECT_EQ(f.charAt(x + q.width + 1, y), ']');
        EXPECT_EQ(f.attrAt(x + q.width + 1, y), magenta);
    }
}

TEST_F(ApplicationForm, CentredQuestionsFallOnTheirRowsAndColumns) {
    Operator op = fullApplication();
    typeKeyBytes(platform, op.keys);
    runApplicationForm();
    const ApplicationAnswers& a = op.expected;

    const Frame& first = lastFrameShowing(1, 24, "Great, Ok 4 More Questions....");
    expectCentredBlock(
        first,
        {
            {"Three SysOps/Users Who Will Vouch For You?", 8, 19, 9, 25, 30, a.vouchers.str()},
            {"Three BBS In Which You Call (Area Code, Phone Number, SysOp) [3 Lines Givin]", 11, 2,
             12, 10, 60, a.boardsCalled[0].str()},
            {"2:", 13, 39, 14, 10, 60, a.boardsCalled[1].str()},
            {"3:", 15, 39, 16, 10, 60, a.boardsCalled[2].str()},
            {"Are You a Stoner?", 18, 32, 19, 32, 16, a.stoner.str()},
            {"Why Do You Want To Join ZYT??", 21, 26, 22, 5, 70, a.whyJoin.str()},
        });
    for (int row : {10, 17, 20, 23}) EXPECT_EQ(first.text(1, row, 80), std::string(80, ' ')) << row;
    // The prompt stays on the bottom row, from column 29.
    EXPECT_EQ(first.text(29, 25, 16), "   Slam A Key G!");

    const Frame& second = lastFrameShowing(34, 18, "Just Bout done man!");
    const std::string views = a.hpavViews.str();
    expectCentredBlock(
        second,
        {
            {"Define THC", 2, 35, 3, 25, 30, a.thcDefinition.str()},
            {"The Significance OF 2600 Mhz.", 5, 26, 6, 25, 30, a.significance2600.str()},
            {"What is this:  /etc/passwd  ", 8, 26, 9, 25, 30, a.passwdMeaning.str()},
            {"What Are Some UNIX, System 75 Accounts?", 11, 21, 12, 5, 70, a.unixAccounts.str()},
            {"What is a system 75", 14, 31, 15, 30, 20, a.system75.str()},
        });
    for (int row : {1, 4, 7, 10, 13, 16, 19})
        EXPECT_EQ(second.text(1, row, 80), std::string(80, ' ')) << row;
    EXPECT_EQ(second.text(19, 17, 42), "What are your views on H/p/a/v/c Material?");
    // The prompt covers the last answer from its 31st character on.
    EXPECT_EQ(second.text(3, 18, 31), std::string("[").append(views, 0, 30));
    EXPECT_EQ(second.text(53, 18, 25), views.substr(49));
    EXPECT_EQ(second.text(78, 18, 2), ".]");
}

TEST_F(ApplicationForm, PersonalDetailsAndTheFileName) {
    Operator op = fullApplication();
    typeKeyBytes(platform, op.keys);
    runApplicationForm();
    const ApplicationAnswers& a = op.expected;

    const Frame& form = lastFrameShowing(16, 7, a.fullName.str());
    const std::tuple<int, int, std::string> fields[] = {
        {16, 7, a.fullName.str()},
        {16, 8, a.addressLines[0].str()},
        {16, 9, a.addressLines[1].str()},
        {16, 10, a.city.str()},
        {16, 11, a.state.str()},
        {16, 12, a.zipCode.str()},
        {26, 13, "555"},
        {30, 13, "987"},
        {34, 13, "6543"},
        {20, 14, a.dateOfBirth.str()},
    };
    for (const auto& [x, y, text] : fields) {
        EXPECT_EQ(form.text(x, y, static_cast<int>(text.size())), text);
        expectColour(form, x, y, static_cast<int>(text.size()), lightCyan, text);
    }
    EXPECT_NE(form.charAt(16 + 28, 7), '!') << "the 29th key of the name is not shown";

    // A one-character name is asked again without redrawing: the next
    // attempt starts where it left the cursor. A refused name has the field
    // drawn afresh, the cursor on its first dot.
    const auto& frames = platform.frames();
    auto refused = std::find_if(frames.begin(), frames.end(),
                                [](const Frame& f) { return f.text(36, 3, 6) == "[ab/c."; });
    ASSERT_NE(refused, frames.end());
    auto redrawn = std::find_if(refused, frames.end(),
                                [](const Frame& f) { return f.text(36, 3, 10) == "[........]"; });
    ASSERT_NE(redrawn, frames.end());
    EXPECT_EQ(redrawn->cursorX, 37);
    EXPECT_EQ(redrawn->cursorY, 3);
    const Frame& name = lastFrameShowing(
        4, 2, "Hey Boss, What You want I Should File This Under? (Do *NOT* put The .EXT)");
    expectColour(name, 4, 2, 73, lightCyan, "question");
    EXPECT_EQ(name.text(36, 3, 10), "[ok......]");
    EXPECT_EQ(name.attrAt(36, 3), magenta);
    EXPECT_EQ(name.attrAt(43, 3), blue);
    EXPECT_EQ(name.attrAt(45, 3), magenta);
}

// The operator types the answers behind tests/form/fixtures/NIGHTOWL.ZYT (an
// upper-half letter, a bell and an arrow key among them), first offers a
// name the file system refuses, and the file comes out byte for byte as the
// fixture, over an older file of the same name.
TEST_F(ApplicationForm, TheWholeApplicationIsFiledAsTheFixture) {
    ASSERT_EQ(::mkdir("TAKEN.ZYT", 0755), 0);
    writeWholeFile("NIGHTOWL.ZYT", std::string(5000, 'O'));
    // Each answer is ended with Enter; the prompts between take one key each.
    auto answered = [](std::initializer_list<std::string> answers) {
        std::string keys;
        for (const std::string& answer : answers) keys += answer + "\r";
        return keys;
    };
    std::string keys = "y\r";  // the agreement, "Enter To Start The Fun"
    keys += answered(
        {"Night Owl", "The Caf\x82 Underground", "5555550142", "Ham radio & old iron",
         "Elite, VGA/ANSI", "1.2 Gig online, USR Dual Standard HST 16.8k, v32bis, v42bis!",
         "Renegade, Squish, Intermail", "XRQ 9:812/4", "None\x07", "Dusty\0H"s, "Blue Tin Shack"});
    keys += "nY n";  // the two kept yes/no answers, "Whoomp... There It Is!", the reply
    keys += answered({"Ann, Bo and Cy", "555-0101 Rusty Gate Farm, Pa Kettle",
                      "555-0102 Blue Tin Shack, Ma", "555-0103 Owl Roost, Hoot", "Nope",
                      "To carry the echoes"});
    keys += " ";  // "   Slam A Key G!"
    keys += answered({"A plant thing", "A whistle tone", "Unix users file", "root, sys, bin",
                      "A phone switch", "Read about it, do not do it"});
    keys += " ";  // "Just Bout done man!"
    keys += answered({"Jo Example", "12 Elm Road", "Flat 3", "Millbrook", "OH", "44101",
                      "5555550177", "01/02/1970"});
    keys += answered(
        {"TAKEN", "NIGHTOWL"});  // a directory of that name: refused with a beep, asked again
    keys += "\r";                // "Enter To Save"
    typeKeyBytes(platform, keys);

    runApplicationForm();
    EXPECT_EQ(platform.keysLeft(), 0u);
    EXPECT_EQ(beepsSounded(platform), 1);
    EXPECT_EQ(applicationAnswers.fileStem.str(), "NIGHTOWL");
    EXPECT_TRUE(std::filesystem::is_directory("TAKEN.ZYT"));

    std::string expected = readWholeFile(ZYT_SOURCE_DIR "/tests/form/fixtures/NIGHTOWL.ZYT");
    const std::string fixturePhone =
        "555/555-0137";  // the fixture is written with the default setting
    expected.replace(expected.find(fixturePhone), fixturePhone.size(),
                     networkSettings::hubBoardPhone);
    EXPECT_EQ(readWholeFile("NIGHTOWL.ZYT"), expected);
}

}  // namespace
}  // namespace zyt::test
