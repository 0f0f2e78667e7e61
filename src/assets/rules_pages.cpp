// The two pages of the network's rules, as they stand on the screen: each
// row 77 characters wide, filled with blanks on the right (the widths matter:
// the trailing blanks are written in white over the cleared screen).
#include "assets/rules_pages.h"

namespace zyt {

// This page has 20 rows and the second has 22, so code that shows them cannot assume one count for
// both. The size is part of the type and must agree with the header; too many rows fail to
// compile, while missing ones become empty default entries at the end. Lines are broken by hand:
// the bullet stands in column 4 and the text in column 6, with five blanks opening each further
// line. After a change of wording, refill the row to its width, counting characters and not the
// UTF-8 bytes of the source: the frame row is 17 blanks, 39 frame characters and 21 blanks.
const std::array<ShortText, 20> rulesPage1 = {
    cp437("                                                                             "),
    cp437("                         ·.∙■ ZYT Network ■·.·                               "),
    cp437("                 ┌─────────────────────────────────────┐                     "),
    cp437("                 │░▒▓█▓▒░ Rules And Regulations ░▒▓█▓▒░│                     "),
    cp437("                 └─────────────────────────────────────┘                     "),
    cp437("                                                                             "),
    cp437("                                                                             "),
    cp437("   ■ All SysOps are responsible to review all outgoing mail & remove all     "),
    cp437("     nonsense posts.  As a result, they should give the user a warning       "),
    cp437("     and if it happens again they will be automaticly excluded from          "),
    cp437("     the net.                                                                "),
    cp437("                                                                             "),
    cp437("   ■ No Fighting Or Ragging permitted on the net.  You, The SysOp, are       "),
    cp437("     responsible for your users and their actions.  As a result, the         "),
    cp437("     user will be excluded from the net without any type of warning.         "),
    cp437("                                                                             "),
    cp437("   ■ If your asked to remove a particular user from the net, then by         "),
    cp437("     all means DO IT!  If this continues, your node will be removed          "),
    cp437("     from the net.                                                           "),
    cp437("                                                                             "),
};

// Row 1 is an empty row; row 2 is the one row of 69 characters.
const std::array<ShortText, 22> rulesPage2 = {
    cp437(""),
    cp437("   ■ Inform your users to save all ansi screen with 78 lines         "),
    cp437("                                                                             "),
    cp437("   ■ The Nodelist will be updated at the beginning of Ever Other Week,       "),
    cp437("     (Sunday) it's the SysOp's responiblity to obtain it from Your           "),
    cp437("     Regional Host.                                                          "),
    cp437("                                                                             "),
    cp437("   ■ Please inform Iron Lotus TorQ or Milo Quarry if your system will be     "),
    cp437("     down for sometime or you will be removed from the nodelist.  We         "),
    cp437("     don't want any dead weight floating around. (You Know How it is)        "),
    cp437("                                                                             "),
    cp437("   ■ Encourage your users and yourself to post. All inactive nodes will be   "),
    cp437("     removed without notice if neccessary. (1 Warning is Givin)              "),
    cp437("                                                                             "),
    cp437("        -The List Of Rules Are Just a General List.... I will Bend them for  "),
    cp437("Some of The nodes due to the fact that, hell there rules.... right?          "),
    cp437("And Rules were made to be broken :)                                          "),
    cp437("                                                                             "),
    cp437("                                                                             "),
    cp437("            -TorQ                                                            "),
    cp437("            -Milo Quarry                                                     "),
    cp437("                                                                             "),
};

}  // namespace zyt
