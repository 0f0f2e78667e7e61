// The application form behind menu item 1: the agreement, the instructions,
// the questions in their six styles, the personal details form and the name
// the application is filed under. Colours carry from step to step through the
// console's current colour: the editors leave light cyan, the prompts white.
#include "form/application_form.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "assets/screen_images.h"
#include "console/console.h"
#include "console/crunched_image.h"
#include "console/exit_status.h"
#include "console/program_end.h"
#include "effects/prompts.h"
#include "effects/transitions.h"
#include "form/application_answers.h"
#include "form/application_file.h"
#include "form/centred_question.h"
#include "form/field_editors.h"

namespace zyt {

ApplicationAnswers applicationAnswers;

namespace {

// Where an answer is kept: every table names its fields the same way, as
// answer<&ApplicationAnswers::handle> or line<&ApplicationAnswers::addressLines, 0>.
using FieldOf = ShortText& (*)(ApplicationAnswers&);

template <ShortText ApplicationAnswers::*field>
ShortText& answer(ApplicationAnswers& a) {
    return a.*field;
}

template <auto lines, std::size_t index>
ShortText& line(ApplicationAnswers& a) {
    return (a.*lines)[index];
}

// ---- Texts and tables ---------------------------------------------------------------------------

const char* const agreementLines[] = {
    "Do you agree that this \"NET\" is for informational purposes only,",
    "And that no information obtained from this \"NET\" is to used in",
};
const char* const agreementQuestion = "any way for illegal activity?";
const char* const refusalLine = "Look Lamer, this \"NET\" does not support any criminal activity!";

const char* const instructionLines[] = {
    "Thank-You For considering Carrying ZYT Network.",
    "This program will create a file that you must upload ",
    "to My BBS, or if you are unable to call LongDistance",
    "you may find me on such nets as:",
    " FernNet / GlowNet / QuillNet / XRQ......",
    "   (You Can Edit This File When Done)    ",
};

// One question per screen, over the last frame of the transition.
struct SingleScreenQuestion {
    const char* question;  // row 1 from column 6
    const char* hint;      // row 2 from column 9, or none
    bool phoneNumber;      // the phone mask and editor instead of a text line
    FieldOf field;
};

const SingleScreenQuestion singleScreenQuestions[] = {
    {"What Is Your Handle?", nullptr, false, answer<&ApplicationAnswers::handle>},
    {"What Is The Name Of Your BBS?", nullptr, false, answer<&ApplicationAnswers::bbsName>},
    {"What Is Your BBS's (Main) Phone Number?", nullptr, true,
     answer<&ApplicationAnswers::bbsPhone>},
    {"What Is The Theme Of your BBS? (ie. Mobsters, Music)", nullptr, false,
     answer<&ApplicationAnswers::bbsTheme>},
    {"What Do You Classify You BBS as? ", "(ie. H/P/A/V/C, Elite, VGA/ANSI)", false,
     answer<&ApplicationAnswers::bbsClass>},
    {"What Is Your total ONLINE Meggage & Modem Specs (ie. v32, v42, HST, Ect.)", nullptr, false,
     answer<&ApplicationAnswers::storageAndModems>},
    {"What Software, Mail Tosser, Frontend Mail Do You Run?", "(ie Renegade, Squish, Intermail)",
     false, answer<&ApplicationAnswers::mailSoftware>},
    {"What Other Networks Are You In? (ie. XRQ, SaBLe, Nimbus, WQS)", "Include Node Number", false,
     answer<&ApplicationAnswers::otherNetworks>},
    {"What Affilations Does You BBS Have?", "(ie. OPaL, PRX, VLT, MQZ)", false,
     answer<&ApplicationAnswers::affiliations>},
    {"Who Are Your CoSysOps?", nullptr, false, answer<&ApplicationAnswers::coSysOps>},
    {"BTW, Where Did You Get This Application?", nullptr, false,
     answer<&ApplicationAnswers::obtainedFrom>},
};

constexpr std::uint8_t fieldPictureRow = 20;
// A bracket, 39 dots, a bracket; the answer may run on past it to column 61.
const char* const textFieldPicture = "[.......................................]";
const char* const phoneMask = "[(...)...-....]";
constexpr std::int16_t singleScreenLimit = 61;

const char* const replyLeadIn[] = {
    "Okay great, now that we have the general info.. we need some more",
    "shit that we might be able to hold on you later :>",
};
const char* const replyQuestion = "Are You a Jackass, JerkOff, or in general a stupid lamer? ";
const char* const replyToYes = "The Head Coordinaters will be notified ;-)";
const char* const replyToNo = "Okay Great, Lets get on with it ;-)";

// A question centred on its row with a field of `width` dots under it; the
// answer takes at most width - 1 characters, so the last dot stays visible.
struct CentredQuestion {
    const char* question;
    int width;
    bool lineEndAfter;  // leaves a blank row before the next question
    FieldOf field;
};

const CentredQuestion firstCentredBlock[] = {
    {"Three SysOps/Users Who Will Vouch For You?", 30, true, answer<&ApplicationAnswers::vouchers>},
    {"Three BBS In Which You Call (Area Code, Phone Number, SysOp) [3 Lines Givin]", 60, false,
     line<&ApplicationAnswers::boardsCalled, 0>},
    {"2:", 60, false, line<&ApplicationAnswers::boardsCalled, 1>},
    {"3:", 60, true, line<&ApplicationAnswers::boardsCalled, 2>},
    {"Are You a Stoner?", 16, true, answer<&ApplicationAnswers::stoner>},
    {"Why Do You Want To Join ZYT??", 70, true, answer<&ApplicationAnswers::whyJoin>},
};

const CentredQuestion secondCentredBlock[] = {
    {"Define THC", 30, true, answer<&ApplicationAnswers::thcDefinition>},
    {"The Significance OF 2600 Mhz.", 30, true, answer<&ApplicationAnswers::significance2600>},
    {"What is this:  /etc/passwd  ", 30, true, answer<&ApplicationAnswers::passwdMeaning>},
    {"What Are Some UNIX, System 75 Accounts?", 70, true,
     answer<&ApplicationAnswers::unixAccounts>},
    {"What is a system 75", 20, true, answer<&ApplicationAnswers::system75>},
    {"What are your views on H/p/a/v/c Material?", 75, false,
     answer<&ApplicationAnswers::hpavViews>},
};

const char* const blockInterlude =
    "Great, Ok 4 More Questions.... Then Your Personal Shit and We Audi.";

// The personal details form: each cursor is the first dot of a field's
// picture in the form image.
struct FormField {
    std::uint8_t column;
    std::uint8_t row;
    std::int16_t limit;  // 0: the phone editor
    FieldOf field;
};

const FormField personalDetailsFields[] = {
    {16, 7, 29, answer<&ApplicationAnswers::fullName>},
    {16, 8, 29, line<&ApplicationAnswers::addressLines, 0>},
    {16, 9, 29, line<&ApplicationAnswers::addressLines, 1>},
    {16, 10, 29, answer<&ApplicationAnswers::city>},
    {16, 11, 3, answer<&ApplicationAnswers::state>},
    {16, 12, 6, answer<&ApplicationAnswers::zipCode>},
    {26, 13, 0, answer<&ApplicationAnswers::voicePhone>},
    {20, 14, 11, answer<&ApplicationAnswers::dateOfBirth>},
};

const char* const fileNameQuestion =
    "Hey Boss, What You want I Should File This Under? (Do *NOT* put The .EXT)";
constexpr int fileStemWidth = 8;
constexpr std::uint8_t fileNameFieldRow = 3;  // the question on row 2, after a cleared screen

// ---- Steps --------------------------------------------------------------------------------------

ShortText asText(std::uint8_t letter) {
    ShortText text;
    text += letter;
    return text;
}

// The menu is scrolled away and the operator must agree; a refusal ends the run.
void askAgreement() {
    scrollOffWipe(8);
    clearScreen();
    writeLine();
    for (const char* line : agreementLines) writeTextLine(line);
    writeText(agreementQuestion);
    if (askYesNo() == 'N') {
        writeLine();
        writeTextLine(refusalLine);
        endProgram(normalEndStatus);
    }
}

void showInstructions() {
    clearScreen();
    for (const char* line : instructionLines) writeTextLine(line);
    gotoXY(23, 15);
    pulsePrompt("Enter To Start The Fun");
}

void askSingleScreenQuestions(ApplicationAnswers& answers) {
    for (const SingleScreenQuestion& q : singleScreenQuestions) {
        playTransition();
        gotoXY(6, 1);
        writeTextLine(q.question);
        if (q.hint) {
            gotoXY(9, 2);
            writeTextLine(q.hint);
        }
        gotoXY(1, fieldPictureRow);
        if (q.phoneNumber) {
            writeTextLine(phoneMask);
            gotoXY(3, fieldPictureRow);
            q.field(answers) = editPhoneNumber();
        } else {
            writeTextLine(textFieldPicture);
            gotoXY(2, fieldPictureRow);
            q.field(answers) = editLine(singleScreenLimit);
        }
    }
}

// A yes/no question on a screen of its own; the letter is echoed under it.
void askStoredYesNo(const ShortText& question, ShortText& answer) {
    clearScreen();
    gotoXY(1, 2);
    writeTextLine(question);
    const std::uint8_t letter = askYesNo();
    answer = asText(letter);
    writeChar(letter);
}

// Only chooses the reply line; the answer is not kept.
void askReplyQuestion() {
    clearScreen();
    setTextColor(white);
    for (const char* line : replyLeadIn) writeTextLine(line);
    writeLine();
    setTextColor(white);
    writeText(replyQuestion);
    const std::uint8_t letter = askYesNo();
    setTextColor(lightCyan);
    writeChar(letter);
    writeLine();
    setTextColor(cyan);
    writeText(letter == 'Y' ? replyToYes : replyToNo);
}

void askCentredQuestions(std::span<const CentredQuestion> block, ApplicationAnswers& answers) {
    for (const CentredQuestion& q : block) {
        showCentredQuestion(q.question, q.width);
        q.field(answers) = editLine(static_cast<std::int16_t>(q.width));
        if (q.lineEndAfter) writeLine();
    }
}

void askPersonalDetails(ApplicationAnswers& answers) {
    drawScreenImage(personalDetailsForm);
    for (const FormField& f : personalDetailsFields) {
        gotoXY(f.column, f.row);
        f.field(answers) = f.limit == 0 ? editPhoneNumber() : editLine(f.limit);
    }
}

// The field under the question drawn afresh, whatever refused attempts
// left on its row; the cursor on its first dot.
void redrawFileNameField() {
    gotoXY(1, fileNameFieldRow);
    writeText(blanks(79));
    gotoXY(1, fileNameFieldRow);
    showField(fileStemWidth);
}

// Stems until `accepted` takes one. A stem must have two characters at
// least; a shorter one is typed again from where the cursor stands, the
// field not redrawn. A refused one beeps and the field is drawn afresh;
// nothing of the answers is lost.
template <class Accepts>
void askFileStem(Accepts accepted) {
    for (;;) {
        const ShortText stem = editLine(fileStemWidth + 1);
        if (stem.size() < 2) continue;
        if (accepted(stem)) return;
        beep();
        redrawFileNameField();
    }
}

}  // namespace

void runApplicationForm() {
    ApplicationAnswers& answers = applicationAnswers;
    answers = ApplicationAnswers{};  // nothing of an earlier application carries over

    askAgreement();  // in the light grey that the menu leaves
    showInstructions();
    setTextColor(cyan);
    askSingleScreenQuestions(answers);

    askStoredYesNo("Are You a WareZ Puppy? [Y]Yes [N]No", answers.warezPuppy);
    askStoredYesNo("Are You H/P/A'er? [Y]Yes [N]No", answers.hpaUser);
    gotoXY(34, 24);
    pulsePrompt("Whoomp... There It Is!");

    askReplyQuestion();

    gotoXY(1, static_cast<std::uint8_t>(whereY() + 2));
    askCentredQuestions(firstCentredBlock, answers);
    setTextColor(white);
    writeLine();
    writeTextLine(blockInterlude);
    // The cursor stands at column 1 of the bottom row; the prompt goes to
    // column 30 of that row, far enough right to stay in place as it pulses.
    gotoXY(30, 25);
    pulsePrompt("   Slam A Key G!");

    clearScreen();
    askCentredQuestions(secondCentredBlock, answers);
    gotoXY(35, whereY());  // over the last answer, from its 31st character on
    pulsePrompt("Just Bout done man!");

    askPersonalDetails(answers);

    ApplicationFile file = askFileName();
    answers.fileStem = file.stem();
    saveApplication(answers, std::move(file));
}

ApplicationFile askFileName() {
    clearScreen();
    showCentredQuestion(fileNameQuestion, fileStemWidth);
    std::optional<ApplicationFile> file;
    askFileStem([&](const ShortText& stem) {
        std::optional<ApplicationFile> started = ApplicationFile::start(stem);
        if (started) file.emplace(std::move(*started));
        return file.has_value();
    });
    return std::move(*file);
}

void askAnotherFileName(ApplicationFile& file) {
    beep();
    redrawFileNameField();
    askFileStem([&](const ShortText& stem) { return file.rename(stem); });
    applicationAnswers.fileStem = file.stem();  // the name it is filed under
}

}  // namespace zyt
