/*
 * Reads the locale's character set and spells CP437 names for the host, as UTF-8 or raw bytes.
 */
#include "console/host_encoding.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

#include "console/cp437.h"
#include "console/utf8.h"

namespace zyt {

bool hostUsesUtf8() {
    static const bool utf8 = [] {
        // Until this call the program is in the "C" locale, whatever the user's settings.
        std::setlocale(LC_CTYPE, "");
        const char* codeset = nl_langinfo(CODESET);
        return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    }();
    return utf8;
}

std::optional<std::string> hostFileName(const ShortText& name, bool utf8) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint8_t byte = name.at(i);
        if (byte == 0) return std::nullopt;
        // 255 is CP437's no-break space, so it is spelled as one.
        if (byte < 128 || !utf8) out.push_back(static_cast<char>(byte));
        else appendUtf8(out, byte == 255 ? U'\u00A0' : cp437ToUnicode[byte]);
    }
    return out;
}

}  // namespace zyt
