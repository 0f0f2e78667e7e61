// Not built yet: the stem check is real, the file itself is not written.
#include "form/application_file.h"

namespace zyt {

bool fileStemAllowed(const ShortText& stem) {
    for (std::size_t i = 0; i < stem.size(); ++i) {
        const std::uint8_t byte = stem.at(i);
        if (byte < 32 || byte == 127 || byte == '/' || byte == '\\') return false;
    }
    return true;
}

bool createApplicationFile(const ShortText&) { return true; }

void saveApplication(const ApplicationAnswers&) {}

}  // namespace zyt
