// zytart: the picture tool. Turns the picture sources into the program's
// crunched images, and crunched images back into something to read or see.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "art/ansi_preview.h"
#include "art/art_source.h"
#include "art/catalogue.h"
#include "art/crunch_encoder.h"
#include "art/crunched_dump.h"
#include "art/frame_source.h"
#include "art/source_text.h"

namespace {

using namespace zyt::art;
using Bytes = std::vector<std::uint8_t>;

// Printed by main to standard error after the message of a UsageError; other failures print only
// their message.
const char usage[] =
    "usage:\n"
    "  zytart encode [--art DIR] -o FILE.cpp   the C++ source of the fourteen image constants\n"
    "  zytart crunch IMAGE -o FILE             the crunched bytes of one image, as a binary file\n"
    "  zytart dump IMAGE                       the commands of a crunched image, one a line\n"
    "  zytart preview IMAGE [--rgb] [--ruler] [--clear AA] [--animate]\n"
    "                                          the image as a terminal shows it\n"
    "IMAGE is an .art file, a .frames file (all its frames, or --frame K), a catalogue name\n"
    "(welcomeBackdrop, closingBackdrop, personalDetailsForm, menuBackdrop, transitionFrame1..10,\n"
    "drawn from the sources in --art DIR, by default src/assets/art) or a file of crunched bytes.\n"
    "--rgb shows the exact VGA colours (24-bit), --ruler numbers the columns and rows, --clear AA\n"
    "is the attribute of the cleared screen under the image (07), --animate plays the images\n"
    "60 ms apart like the transition.\n";

// What parseOptions gathers from the command line. Every command shares this one set, so an option
// that a command doesn't use is accepted and has no effect on it.
struct Options {
    std::vector<std::string> operands;
    std::string artFolder = "src/assets/art";
    std::string output;
    // Counts from 1; unset means all the frames. Read only when the image is a .frames file.
    std::optional<int> frame;
    PreviewStyle style;
    std::uint8_t clearAttribute = 0x07;
    bool animate = false;
};

// A mistake in the command line, as opposed to a failure in the work itself. It adds nothing to
// runtime_error but its type, by which main picks the exit code and prints the usage text.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    // Starts at 2, since argv[0] is the program and argv[1] the command, which run has already
    // taken.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on as it takes the value, so the loop never sees that argument as an option of
        // its own: "-o --rgb" writes to a file named "--rgb".
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--art") options.artFolder = value();
        else if (arg == "-o") options.output = value();
        else if (arg == "--frame") options.frame = std::stoi(value());
        else if (arg == "--rgb") options.style.exactColours = true;
        else if (arg == "--ruler") options.style.ruler = true;
        else if (arg == "--animate") options.animate = true;
        else if (arg == "--clear")
            options.clearAttribute = static_cast<std::uint8_t>(std::stoul(value(), nullptr, 16));
        else if (arg.starts_with("-")) throw UsageError("unknown option " + arg);
        else options.operands.push_back(arg);
    }
    return options;
}

// The length is tested first because size() - n is unsigned and would wrap round for a text
// shorter than the ending.
bool endsWith(const std::string& text, const char* end) {
    std::size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// The images that IMAGE names, each with a title.
std::vector<std::pair<std::string, Bytes>> resolve(const std::string& image,
                                                   const Options& options) {
    std::vector<std::pair<std::string, Bytes>> out;
    if (endsWith(image, ".art")) {
        out.emplace_back(image, encodeCrunched(loadArt(image)));
    } else if (endsWith(image, ".frames")) {
        std::vector<Picture> frames = loadFrames(image);
        // k counts from 1 to match --frame K: --frame 3 takes frames[2] alone. A K of 0 or past
        // the last frame matches nothing, which leaves the list empty for the check below.
        for (std::size_t k = 1; k <= frames.size(); ++k)
            if (!options.frame || *options.frame == static_cast<int>(k))
                out.emplace_back(image + " frame " + std::to_string(k),
                                 encodeCrunched(frames[k - 1]));
        if (out.empty())
            throw UsageError(image + " has no frame " + std::to_string(*options.frame));
    } else if (image.find('/') == std::string::npos && image.find('.') == std::string::npos) {
        // Only a name with neither slash nor dot gets here. A file of crunched bytes whose name
        // has no dot must therefore be given with a path, as "./name".
        for (CatalogueImage& named : loadCatalogue(options.artFolder)) {
            if (named.name != image) continue;
            out.emplace_back(image, encodeCrunched(named.picture));
        }
        if (out.empty()) throw UsageError("no image named " + image);
    } else {
        // These bytes are taken as already crunched and pass through unencoded, whatever the
        // file's extension.
        std::string bytes = readSourceFile(image);
        out.emplace_back(image, Bytes(bytes.begin(), bytes.end()));
    }
    return out;
}

void writeFile(const std::string& path, const std::string& content) {
    // Binary mode keeps line ends and crunched bytes from being translated on platforms that do
    // so. Opening also empties a file that already exists.
    std::ofstream out(path, std::ios::binary);
    out << content;
    // Flushing before the test brings out errors that buffered output would hide until the
    // destructor, which can't report them. A failed open is caught here too, as the stream stays
    // in its failed state.
    if (!out.flush()) throw std::runtime_error(path + ": cannot be written");
}

int encode(const Options& options) {
    if (options.output.empty() || !options.operands.empty())
        throw UsageError("encode takes -o FILE.cpp");
    // The whole source text is built before writeFile opens the output, so a fault thrown while
    // loading the pictures leaves an earlier output file as it was.
    writeFile(options.output, imageConstantsSource(loadCatalogue(options.artFolder)));
    return 0;
}

int run(int argc, char** argv) {
    if (argc < 2) throw UsageError("no command");
    std::string command = argv[1];
    Options options = parseOptions(argc, argv);
    // Must come before the operand count, because encode takes no IMAGE while the other commands
    // need exactly one.
    if (command == "encode") return encode(options);
    if (options.operands.size() != 1) throw UsageError(command + " takes one IMAGE");
    auto images = resolve(options.operands[0], options);
    if (command == "crunch") {
        // A .frames file with several frames resolves to several images, so it needs --frame K
        // here.
        if (options.output.empty() || images.size() != 1)
            throw UsageError("crunch takes one image and -o FILE");
        writeFile(options.output, std::string(images[0].second.begin(), images[0].second.end()));
    } else if (command == "dump") {
        for (auto& [title, bytes] : images)
            std::cout << "# " << title << "\n" << dumpCrunched(bytes);
    } else if (command == "preview") {
        for (auto& [title, bytes] : images) {
            // Each image is decoded by a call of its own that starts from the clear attribute; no
            // screen is carried over from the image before.
            std::string screen =
                ansiPreview(decodeToScreen(bytes, options.clearAttribute), options.style);
            if (options.animate) {
                // The escape codes send the cursor home and clear the terminal, so each image
                // replaces the last. Without the flush, the output could sit in the buffer during
                // the sleep and the images would not appear one by one.
                std::cout << "\x1b[H\x1b[2J" << screen << std::flush;
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
            } else {
                // Titles only serve to tell several images apart, so a single one is printed bare.
                std::cout << (images.size() > 1 ? "# " + title + "\n" : "") << screen;
            }
        }
    } else {
        throw UsageError("unknown command " + command);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // UsageError has to be caught first: it is also a std::exception, and the general handler
        // would otherwise take it. The exit code is 2 for a wrong command line, 1 for any other
        // exception and 0 for success.
        return run(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "zytart: " << e.what() << "\n" << usage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "zytart: " << e.what() << "\n";
        return 1;
    }
}
