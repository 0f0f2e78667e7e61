#include "console/host_encoding.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>

namespace zyt {

bool hostUsesUtf8() {
    static const bool utf8 = [] {
        std::setlocale(LC_CTYPE, "");
        const char* codeset = nl_langinfo(CODESET);
        return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    }();
    return utf8;
}

}  // namespace zyt
