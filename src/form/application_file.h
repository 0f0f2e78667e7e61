// The application file: the answers written to "<stem>.ZYT", then the
// closing screen that tells the operator how to reach the hub board.
//
// The lines go into a file in the current directory that has no name yet,
// which takes the file's name only once all of them are written and on disk:
// under that name there is only ever a whole application. A run that ends
// before then, even one killed outright, leaves no file behind, and a file
// that had the name stays as it was. (Where the host makes no files without
// a name, a temporary name stands in; only a killed run leaves that behind.)
#pragma once

#include <optional>
#include <string>

#include "console/short_text.h"
#include "console/text_file.h"
#include "form/application_answers.h"

namespace zyt {

class ApplicationFile {
public:
    // The file for "<stem>.ZYT", open for writing. Nothing when that name is
    // refused but another may do: a separator or a control byte in the stem,
    // a directory, link, FIFO or device under the name, a file there that
    // may not be written, or, for a caller on a connection, any file there
    // (one caller never replaces another's application). Stops the run when
    // no file can be made in the directory at all.
    static std::optional<ApplicationFile> start(const ShortText& stem);

    ApplicationFile(ApplicationFile&& other) noexcept;
    ApplicationFile& operator=(ApplicationFile&& other) = delete;
    ApplicationFile(const ApplicationFile&) = delete;
    ApplicationFile& operator=(const ApplicationFile&) = delete;
    // A file not yet in place goes.
    ~ApplicationFile();

    const ShortText& stem() const { return stem_; }
    TextFile& text() { return text_; }

    // Another name for the same file, refused as start refuses one.
    bool rename(const ShortText& stem);
    // Writes out what is buffered and gives the file its name. False when
    // the name was refused meanwhile (another caller's file took it): the
    // file waits for another name.
    bool putInPlace();

private:
    ApplicationFile() = default;

    ShortText stem_;
    std::string name_;       // "<stem>.ZYT" as the host spells it
    std::string temporary_;  // a name of its own until it is in place; none while unnamed
    TextFile text_;
};

// True when the stem may name the application file in the current directory: no "/" or "\",
// no byte below 32 and no 127.
bool fileStemAllowed(const ShortText& stem);

// Writes the answers into the file, puts it in place (asking for another
// name if that one was taken meanwhile), shows the closing screen, waits for
// Enter and closes the file.
void saveApplication(const ApplicationAnswers& answers, ApplicationFile file);

}  // namespace zyt
