// Every answer of the application, kept for the whole run; each application
// overwrites all of it.
#pragma once

#include <array>

#include "console/short_text.h"

namespace zyt {

struct ApplicationAnswers {
    ShortText handle;
    ShortText bbsName;
    ShortText bbsPhone;  // ten digits
    ShortText bbsTheme;
    ShortText bbsClass;
    ShortText storageAndModems;
    ShortText mailSoftware;
    ShortText otherNetworks;
    ShortText affiliations;
    ShortText coSysOps;
    ShortText obtainedFrom;
    ShortText warezPuppy;  // "Y" or "N"
    ShortText hpaUser;     // "Y" or "N"
    ShortText vouchers;
    std::array<ShortText, 3> boardsCalled;
    ShortText stoner;
    ShortText whyJoin;
    ShortText thcDefinition;
    ShortText significance2600;
    ShortText passwdMeaning;
    ShortText unixAccounts;
    ShortText system75;
    ShortText hpavViews;
    ShortText fullName;
    std::array<ShortText, 2> addressLines;
    ShortText city;
    ShortText state;
    ShortText zipCode;
    ShortText voicePhone;  // ten digits
    ShortText dateOfBirth;
    ShortText fileStem;
};

extern ApplicationAnswers applicationAnswers;

}  // namespace zyt
