#include "support/frame_sequences.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <utility>

#include "assets/screen_images.h"
#include "console/console.h"
#include "console/crunched_image.h"
#include "console/text_file.h"
#include "effects/prompts.h"
#include "effects/titles.h"
#include "effects/transitions.h"
#include "form/centred_question.h"
#include "screens/screens.h"
#include "shell/main_menu.h"

namespace zyt::bench {

namespace {

using test::TestPlatform;

// The recording platform, which also notes how many frames had been
// presented each time a poll found a key waiting: where an animation that
// waits for a key ended.
class RecordingPlatform : public TestPlatform {
public:
    bool keyWaiting() override {
        bool waiting = TestPlatform::keyWaiting();
        if (waiting) keySeenAt.push_back(frames().size());
        return waiting;
    }
    std::vector<std::size_t> keySeenAt;
};

Frame currentScreen() { return Frame{0, videoBuffer, whereX(), whereY()}; }

bool sameScreen(const Frame& a, const Frame& b) {
    return a.cells == b.cells && a.cursorX == b.cursorX && a.cursorY == b.cursorY;
}

// Frames [first, last) of the recording, each kept only where it differs
// from the one shown before it.
FrameSequence cut(std::string name, const Frame& before, const std::vector<Frame>& recorded,
                  std::size_t first, std::size_t last) {
    FrameSequence sequence{std::move(name), before, {}};
    const Frame* shown = &sequence.before;
    for (std::size_t i = first; i < last && i < recorded.size(); ++i) {
        if (sameScreen(recorded[i], *shown)) continue;
        sequence.frames.push_back(recorded[i]);
        shown = &sequence.frames.back();
    }
    return sequence;
}

// Where a sequence starts from.
enum class Start {
    afterSetUp,  // the screen as the set-up leaves it
    firstFrame,  // the first screen that the play presents
};

// Draws what the terminal shows first (not recorded), then plays the
// sequence and keeps every screen it presents. `keysAfterMs` are typed at
// those virtual times from the start of the play, one byte each.
FrameSequence record(std::string name, const std::function<void()>& setUp,
                     const std::function<void()>& play,
                     std::initializer_list<std::pair<double, Key>> keysAfterMs = {},
                     Start start = Start::afterSetUp) {
    RecordingPlatform platform;
    startConsole(platform);
    setUp();
    const Frame before = currentScreen();
    platform.clearRecord();
    for (const auto& [ms, key] : keysAfterMs) platform.typeAt(platform.nowMs() + ms, key);
    play();
    const std::vector<Frame>& frames = platform.frames();
    if (start == Start::firstFrame)
        return cut(std::move(name), frames.at(0), frames, 1, frames.size());
    return cut(std::move(name), before, frames, 0, frames.size());
}

constexpr Key anyKey{' ', 0};
constexpr Key downArrow{0, 80};
constexpr Key upArrow{0, 72};
constexpr Key enter{13, 0};

// The nodelist viewer reads its file from the current directory.
class InSourceDirectory {
public:
    InSourceDirectory() : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(ZYT_SOURCE_DIR);
    }
    ~InSourceDirectory() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

void menuWith(std::int16_t item) {
    clearScreen();
    drawMenu();
    highlightMenuItem(item);
}

FrameSequence bounce() {
    // The title page of the welcome, its Pause prompt bouncing twice along.
    return record(
        "bounce prompt",
        [] {
            drawScreenImage(welcomeBackdrop);
            writeCentred(7, 11, "ZYT The Net Of The 90's");
            writeCentred(8, 12, "By [QoX]");
            growRule();
            gotoXY(35, 19);
        },
        [] { bouncePrompt(cp437(".·°Pause°·."), 10, 5, 70); }, {{2800, anyKey}});
}

FrameSequence spinner() {
    return record(
        "spinner prompt",
        [] {
            setTextColor(4);
            clearScreen();
            for (int row = 1; row <= 10; ++row) {
                writeText("   First, I thank you for downloading this information package.");
                writeLine();
            }
            gotoXY(35, 19);
        },
        [] { spinnerPrompt("Shoot "); }, {{2000, anyKey}});
}

FrameSequence pulse() {
    return record(
        "pulse prompt",
        [] {
            setTextColor(7);
            clearScreen();
            writeText("Thank-You For considering Carrying ZYT Network.");
            writeLine();
            gotoXY(23, 15);
        },
        [] { pulsePrompt("Enter To Start The Fun"); }, {{3600, anyKey}});
}

FrameSequence transition() {
    // From the screen of the question before, as in the questionnaire.
    return record(
        "transition, ten frames",
        [] {
            setTextColor(3);
            playTransition();
            gotoXY(6, 1);
            writeText("What Is Your Handle?");
            writeLine();
            gotoXY(1, 20);
            writeText("[.......................................]");
            writeLine();
            gotoXY(2, 20);
            setTextColor(11);
            writeText("Iron Lotus");
        },
        [] { playTransition(); });
}

FrameSequence reveal() {
    // The longest centred question: 73 characters typed out from its start.
    return record(
        "revealText, 73 characters",
        [] {
            setTextColor(15);
            clearScreen();
        },
        [] {
            showCentredQuestion(
                "Hey Boss, What You want I Should File This Under? (Do *NOT* put The .EXT)", 8);
            delayMs(1);
        });
}

FrameSequence wipe() {
    return record(
        "scroll-off wipe", [] { menuWith(1); }, [] { scrollOffWipe(8); });
}

FrameSequence nodelist() {
    InSourceDirectory here;
    return record(
        "nodelist viewer", [] { menuWith(4); }, [] { showNodelist(); }, {{1200, anyKey}});
}

FrameSequence nodelistPerLine() {
    // The same listing with every line shown as it is written: the terminal
    // scrolls 24 times.
    InSourceDirectory here;
    return record(
        "nodelist, a frame per line", [] { menuWith(4); },
        [] {
            setTextColor(5);
            clearScreen();
            TextFile listing;
            listing.openForReading("ZYT.004");
            while (!listing.atEndOfFile()) {
                writeText(listing.readLine(80));
                writeLine();
                presentScreen();
            }
            listing.close();
        });
}

bool blankScreen(const Frame& frame) {
    for (std::size_t i = 0; i < screenCells; ++i) {
        std::uint8_t c = frame.cells[2 * i];
        if (c != 0 && c != 32 && c != 255) return false;
    }
    return true;
}

FrameSequence staffFade() {
    // The closing credits as they play: the staff block fades from the
    // moment its Shoot! prompt sees a key until the farewell page clears.
    RecordingPlatform platform;
    startConsole(platform);
    setTextColor(15);
    platform.typeAt(2000, anyKey);  // the thanks page
    platform.typeAt(5000, anyKey);  // the staff page's prompt
    playCredits();
    const auto& frames = platform.frames();
    const std::size_t start = platform.keySeenAt.at(1);
    std::size_t end = start;
    while (end < frames.size() && !blankScreen(frames[end])) ++end;
    return cut("staff fade", frames.at(start - 1), frames, start, end);
}

}  // namespace

FrameSequence menuRepaints() {
    // As a menu pass draws it: the first frame is the menu with item 1.
    return record(
        "menu, a repaint per key",
        [] {
            clearScreen();
            drawMenu();
        },
        [] { chooseMenuItem(); },
        {{100, downArrow},
         {200, downArrow},
         {300, downArrow},
         {400, downArrow},
         {500, downArrow},
         {600, upArrow},
         {700, upArrow},
         {800, upArrow},
         {900, upArrow},
         {1000, upArrow},
         {1100, enter}},
        Start::firstFrame);
}

std::vector<FrameSequence> standardSequences() {
    std::vector<FrameSequence> all;
    all.push_back(menuRepaints());
    all.push_back(bounce());
    all.push_back(spinner());
    all.push_back(pulse());
    all.push_back(transition());
    all.push_back(reveal());
    all.push_back(wipe());
    all.push_back(nodelist());
    all.push_back(nodelistPerLine());
    all.push_back(staffFade());
    return all;
}

}  // namespace zyt::bench
