#include "form/application_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <unistd.h>

#include "console/console.h"
#include "console/file_system.h"
#include "console/host_encoding.h"
#include "console/keyboard_line.h"
#include "console/pc_colours.h"
#include "form/application_form.h"
#include "network_settings.h"

namespace zyt {

namespace {

ShortText applicationFileName(const ShortText& stem) { return (stem + ".ZYT").first(12); }

// An answer on a line of its own begins with the continuation mark.
ShortText continued(const ShortText& answer) { return cp437("└──■") + answer; }

// "  (555)555-0123": the board's ten digits with brackets and a hyphen.
ShortText laidOutPhone(const ShortText& digits) {
    auto part = [&](std::size_t from, std::size_t count) {
        return ShortText(digits.view().substr(std::min(from, digits.size()), count));
    };
    return ShortText("  (") + part(0, 3) + ")" + part(3, 3) + "-" + part(6, 4);
}

const ShortText hubBoardPhone(networkSettings::hubBoardPhone);

// The file's 69 lines, in order.
std::vector<ShortText> applicationLines(const ApplicationAnswers& a) {
    return {
        "PLease if all questions are completed completly Upload it to ",
        ShortText("Rusty Gate Farm BBS ") + hubBoardPhone + ". Once we Recieve Your Application,",
        "One Of The Senior Staff Will Get ahold of you Withen 1 Week Of",
        "Getting Your Appliaction.",
        "",
        ShortText(std::string(80, '-')),
        "Handle: ",
        continued(a.handle),
        "BBS Name: ",
        continued(a.bbsName),
        "BBS Main #: ",
        laidOutPhone(a.bbsPhone),
        "Theme Of My BBS is: ",
        continued(a.bbsTheme),
        "My BBS is: ",
        continued(a.bbsClass),
        "Total Online Megs & Modem Specs are:",
        continued(a.storageAndModems),
        "Software Running:",
        continued(a.mailSoftware),
        "Other Networks I Carry:",
        continued(a.otherNetworks),
        "BBS Affilations/Dists:",
        continued(a.affiliations),
        "CoSysOps:",
        continued(a.coSysOps),
        "I Got This Application From:",
        continued(a.obtainedFrom),
        a.warezPuppy == "Y" ? "I AM a WareZ Pup" : "I am NOT a WareZ Pup",
        a.hpaUser == "Y" ? "I LOVE H/P/A/V/C" : "I do not support H/P/A/V",
        "",
        "3 Vouching Users: ",
        continued(a.vouchers),
        "3 BBS's I Am on:",
        continued(a.boardsCalled[0]),
        continued(a.boardsCalled[1]),
        continued(a.boardsCalled[2]),
        ShortText("Stoner: ") + a.stoner,
        "Why Join ZYT?? ",
        continued(a.whyJoin),
        "",
        cp437("               ─═┼Definitions┼═─"),
        "",
        ShortText("THC: ") + a.thcDefinition,
        ShortText("2600 Mhz: ") + a.significance2600,
        "\"/etc/passwd\" Means.... ",
        continued(a.passwdMeaning),
        "Some UNIX, System 75 Accounts Are: ",
        continued(a.unixAccounts),
        "A System 75 is : ",
        continued(a.system75),
        "This is how I feel bout H/P/A/V Material ",
        continued(a.hpavViews),
        "",
        "Full Name: ",
        continued(a.fullName),
        "Address: ",
        continued(a.addressLines[0]),
        continued(a.addressLines[1]),
        "City:",
        continued(a.city),
        "State:",
        continued(a.state),
        "Zip Code:",
        continued(a.zipCode),
        "Voice Number:",
        continued(a.voicePhone),
        "Date Of Birth:",
        continued(a.dateOfBirth),
    };
}

// The closing screen, rows 1 to 10.
std::vector<ShortText> closingScreenRows() {
    return {
        "Okay Great.. Now, all you have to do Now is... Just Call",
        ShortText("Call Rusty Gate Farm at ") + hubBoardPhone + ".. Nup is \"" +
            networkSettings::newUserPassword + "\"",
        "Apply as new (If you Have to) and upload the application",
        "with your new user Letter... ",
        " After You Apply We Will Send you The Full Info Packet:",
        "   The Nodelist",
        "   A Extened Echo List",
        "   And The Rest Of The Stuff",
        "",
        "Enter To Save",
    };
}

// "<stem>.ZYT" as the host spells it, when it may name the file here.
std::optional<std::string> usableName(const ShortText& stem) {
    if (!fileStemAllowed(stem)) return std::nullopt;
    auto name = hostFileName(applicationFileName(stem), hostUsesUtf8());
    if (!name) return std::nullopt;
    switch (fileSystem().examine(*name)) {
    case NameState::missing: return name;
    case NameState::writable:
        if (!callerOnConnection()) return name;
        [[fallthrough]];
    default: return std::nullopt;
    }
}

// A name of the run's own for the file on its way into place, the first
// that `take` takes; one left by a run killed outright is passed over.
template <class Take>
std::string temporaryName(Take take, FileOperation operation) {
    for (unsigned attempt = 0;; ++attempt) {
        std::string name =
            ".zyt-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        if (take(name)) return name;
        if (attempt == 100) ioFailureStop(ioError::accessDenied, operation);
    }
}

}  // namespace

bool fileStemAllowed(const ShortText& stem) {
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const std::uint8_t byte = stem.at(i);
        if (byte < 32 || byte == 127 || byte == '/' || byte == '\\') return false;
    }
    return true;
}

std::optional<ApplicationFile> ApplicationFile::start(const ShortText& stem) {
    auto name = usableName(stem);
    if (!name) return std::nullopt;
    ApplicationFile file;
    file.stem_ = stem;
    file.name_ = *name;
    // Where the host makes no files without a name, one under a name of its
    // own, which a run killed outright leaves behind.
    if (!file.text_.createUnnamed())
        file.temporary_ = temporaryName(
            [&](const std::string& temporary) {
                return file.text_.createNew(ShortText(temporary));
            },
            FileOperation::createForWriting);
    return file;
}

ApplicationFile::ApplicationFile(ApplicationFile&& other) noexcept
    : stem_(std::move(other.stem_)),
      name_(std::move(other.name_)),
      temporary_(std::exchange(other.temporary_, std::string())),
      text_(std::move(other.text_)) {}

ApplicationFile::~ApplicationFile() {
    if (!temporary_.empty()) fileSystem().remove(temporary_);
}

bool ApplicationFile::rename(const ShortText& stem) {
    auto name = usableName(stem);
    if (!name) return false;
    stem_ = stem;
    name_ = *name;
    return true;
}

bool ApplicationFile::putInPlace() {
    text_.flush();
    const bool replace = !callerOnConnection();
    // A link never replaces a file: to go over one, the file takes a name of
    // its own for the instant before the rename.
    if (temporary_.empty() && replace)
        temporary_ =
            temporaryName([&](const std::string& temporary) { return text_.linkAs(temporary); },
                          FileOperation::closeFile);
    if (temporary_.empty()) return text_.linkAs(name_);
    const int error = fileSystem().rename(temporary_, name_, replace);
    if (error == FileSystem::nameRefused) return false;
    if (error) ioFailureStop(error, FileOperation::closeFile);
    temporary_.clear();
    return true;
}

void saveApplication(const ApplicationAnswers& answers, ApplicationFile file) {
    // Held here, the file is written out and closed however the run leaves
    // this screen: a break or a hangup at the Enter leaves every answer on
    // disk; before it is in place, nothing.
    for (const ShortText& line : applicationLines(answers)) {
        file.text().writeText(line);
        file.text().writeLineEnd();
    }
    while (!file.putInPlace()) askAnotherFileName(file);
    clearScreen();
    setTextColor(white);
    writeRows(closingScreenRows());
    readKeyboardLine();
    setTextColor(lightCyan);
    file.text().close();
}

}  // namespace zyt
