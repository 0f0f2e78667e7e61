// The two pages of the echo listing: a box-drawn table of areas (marks,
// name, tag, description) and the legend of the marks. Every row is 77
// characters wide but the first page's last legend row, which stops after
// its text.
#include "assets/echo_listing_pages.h"

namespace zyt {

// Rows 1 to 16 are the table and rows 17 to 22 the legend, so index 0 belongs on screen row 2 and
// index 21 on row 23. The cells are 3, 24, 10 and 35 characters wide, which with five borders
// makes 77. Two marks share the first cell by giving up its leading blank, as in "φ¿ ". The last
// row has 30 characters and so brings no blanks for the other 47 columns. The extern declaration
// in the header matters: without it, a const array at namespace scope would be local to this
// source.
const std::array<ShortText, 22> echoPage1 = {
    cp437("┌───┬────────────────────────┬──────────┬───────────────────────────────────┐"),
    cp437("│KEY│ BASE DESCRIPTION       │ TAG NAME │    DISCRIPTION OF SUB             │"),
    cp437("├───┼────────────────────────┼──────────┼───────────────────────────────────┤"),
    cp437("│ ! │ General Discussion     │ ZYT-PGEN │ General Discussion about anything │"),
    cp437("│ ! │ Suggestions / Ideas    │ ZYT-SUGG │ Ideas/Suggestions for ZYT         │"),
    cp437("├───┼────────────────────────┼──────────┼───────────────────────────────────┤"),
    cp437("│ ¿ │ OPaL Talk              │ ZYT-OPAL │ Chat With OPaL Members            │"),
    cp437("│ ¿ │ MiST Talk              │ ZYT-MIST │ Chat With MiST Members            │"),
    cp437("│ ¿ │ NeBULA Talk            │ ZYT-NEB  │ Chat With NeBULA Members          │"),
    cp437("├───┼────────────────────────┼──────────┼───────────────────────────────────┤"),
    cp437("│ ¿ │ Star Trek : TNG        │ ZYT-STNG │ General Chat About Star Trek :TNG │"),
    cp437("│ ¿ │ BBS Ads / Ansi Art     │ ZYT-ADS  │ Where Users Post BBS's & ANSi's   │"),
    cp437("│ ¿ │ New Releases           │ ZYT-RELE │ Chat About LuXoR New Realeses     │"),
    cp437("│ ¿ │ Programing             │ ZYT-PROG │ For Users To Talk About Programing│"),
    cp437("│φ¿ │ Rascism                │ ZYT-RASC │ To Talk About Rascism             │"),
    cp437("└───┴────────────────────────┴──────────┴───────────────────────────────────┘"),
    cp437(" Legend                                                                      "),
    cp437(" [!] ∙ All Systems Must Carry                                                "),
    cp437(" [¿] ∙ Optional                                                              "),
    cp437(" [√] ∙ SysOp ONLY Bases                                                      "),
    cp437(" [φ] · Approved Systems Only · NOT for Every User                            "),
    cp437(" [C] · Changed Since Last List"),
};

// Uses the same cell widths and the same split of 16 table rows and 6 legend rows as the first
// page, so the borders and the legend fall on the same screen rows. Here the last legend row is
// filled to the full width. The "┤" in "/┤NSi Art" is part of the name and not a border; it takes
// one of the 24 characters of its cell. The legend uses two different dots, "∙" for its first
// three marks and "·" for the last two, which are separate characters in code page 437, so copying
// one over the other changes the picture.
const std::array<ShortText, 22> echoPage2 = {
    cp437("┌───┬────────────────────────┬──────────┬───────────────────────────────────┐"),
    cp437("│KEY│ BASE DESCRIPTION       │ TAG NAME │    DISCRIPTION OF SUB             │"),
    cp437("├───┼────────────────────────┼──────────┼───────────────────────────────────┤"),
    cp437("│ ¿ │ Hacking                │ ZYT-HACK │ Discuss Hacking of All Things     │"),
    cp437("│ ¿ │ Phreaking              │ ZYT-PHRE │ Talk about Taking Over Ma Bell    │"),
    cp437("│ ¿ │ Cracking               │ ZYT-CRAC │ Talk About Cracking & Help on This│"),
    cp437("│ ¿ │ Blacklisting           │ ZYT-BLST │ Where We Talk ABout Lamers!!      │"),
    cp437("│ ¿ │ [QoX] & Unknown Chat   │ ZYT-QOX  │ [QoX] & Unknown Public Chat       │"),
    cp437("│ ¿ │ Drugs And Alcohol      │ ZYT-D&A  │ Life Dont Get Much Betta Den Dis  │"),
    cp437("│ ¿ │ /┤NSi Art              │ ZYT-ANSI │ ANSi Art/BBS Ads (ANSI ONLY)      │"),
    cp437("│ φ │ [QoX] & Unknown (PRI)  │ ZYT-GRUP │ (PRIVATE BASE)                    │"),
    cp437("│ ¿ │ User Literature        │ ZYT-LIT  │ User's Post Stories/Poems         │"),
    cp437("├───┼────────────────────────┼──────────┼───────────────────────────────────┤"),
    cp437("│!√ │ ZYT SysOps             │ ZYT-SYSP │ The SysGods Meeting               │"),
    cp437("│!√ │ ZYT Test               │ ZYT-TEST │ <---- Hmmm Dont You Know??        │"),
    cp437("└───┴────────────────────────┴──────────┴───────────────────────────────────┘"),
    cp437(" Legend                                                                      "),
    cp437(" [!] ∙ All Systems Must Carry                                                "),
    cp437(" [¿] ∙ Optional                                                              "),
    cp437(" [√] ∙ SysOp ONLY Bases                                                      "),
    cp437(" [φ] · Approved Systems Only · NOT for Every User                            "),
    cp437(" [C] · Changed Since Last List                                               "),
};

}  // namespace zyt
