// The necromancer's death picture: a hooded skeleton in a robe, a skull-topped staff in his left
// hand and a spell rising from his right, over his shadow. 80 rows of 84 cells, the top row
// first; '.' is an empty cell and 'a' to 's' the palette's colours from the darkest to the
// lightest (0xBBGGRR). The figure was drawn by a small generator that ranks shaded regions and
// gives each colour its exact share of cells.
#pragma once
#include <cstdint>

namespace battle {

// Holds the picture as constant data and does no drawing itself: a reader walks the rows, skips
// the empty cells and turns each remaining letter into a palette entry. The size, the palette and
// the rows depend on each other, so a change to one has to be carried into the others. Being
// constexpr at namespace scope, the tables have internal linkage, and several source files can
// include them without clashing at link time.
constexpr int32_t kNecroPictureWidth = 84;
// Also the declared length of the row table, so the compiler rejects an 81st row. It does not
// reject a missing one: the entries left over at the end would be null pointers, and a reader
// looping to this height would follow them. Change the constant and the rows together. At 84 by 80
// the picture has 6720 cells; in a flat buffer stored row by row, the cell at row 2, column 9 has
// the index 2 * 84 + 9 = 177.
constexpr int32_t kNecroPictureHeight = 80;

// A letter's index is its distance from 'a': 'a' is entry 0, 'c' entry 2 and 's' entry 18, the
// last of the 19. The order is therefore part of the picture: inserting or sorting entries
// recolours every letter behind the change, while a new colour added at the end takes 't'. Blue is
// in the high byte and red in the low one, so 526860, or 0x080A0C, is blue 8, green 10, red 12,
// and the last entry, 0xCCF4F8, is blue 204, green 244, red 248. Code that expects red in the high
// byte has to swap the two.
constexpr uint32_t kNecroPalette[] = {
    526860, 3424848, 3949148, 3951200, 4477544, 5791860, 6582404, 6847116, 7635612, 7899288, 8162972,
    9217716, 10267836, 10270404, 10271944, 12113120, 12901604, 13166832, 13432056,
};

// Indexed as [row][column], with column 0 at the left. In row 1 eleven dots come before seven
// letters 'a', so columns 11 to 17 take palette entry 0. Test for '.' before subtracting 'a': its
// code is 46 against 97, which would give index -51. The element type is a plain pointer, so the
// compiler does not check a row's length. A row that is too short puts its terminating zero inside
// the width, and reading on past that leaves the string; extra cells in a longer row are missed by
// a loop over the width. Keep edited rows at 84 characters.
constexpr const char* kNecroPictureRows[kNecroPictureHeight] = {
    "....................................................................................",
    "...........aaaaaaa..................................................................",
    ".........aasssssssaa.......................aaaaa....................................",
    ".........asssssssssa.......................apppa....................................",
    ".........asssssssssa..................aaaaapppmpaaaa..................qqqn..........",
    ".........assaassaasa................aanmkpnnopknmlmpaa..............qqqqqq..........",
    ".........asssssssssa................alnlmgkkgmmmnmkgka.............qqqqqqqq.........",
    ".........aasssssssaa...............akkkffliffkhfffgkkfa............qqssssqqq........",
    "...........aassraa................affffffffaaaaffffifffa...........qqssssqq.........",
    ".............asa..................afeffffaaaaaaaafffddfa..........qqqssssqqq........",
    ".............aqa.................afddffdaaaaaaaaaaddffcda.........qqqrssrqq.........",
    ".............apa.................abbdbdaaassssssaaadbcdda..........qqqqqqqq.........",
    ".............apa.................aaababaassssssssaaabbbba.........apqqqqqqp...ssrq..",
    ".............aqa.................aaaaaaaassssssssaaaaaaba.......aasspaqq.p...ssqqqr.",
    ".............aqa.................aaaaaaassssssssssaaaaaaa......absssa..rs...ssq..qqq",
    ".............aqa.................aaaaaaassaassaassaaaaaaa....aabdfssa...rs.ssq....qq",
    ".............apa.................aaaaaaassaassaassaaaaaaa...afddddfca...rrssqss....q",
    ".............apa.................aaaaaaassssssssssaaaaaaa.aaeffdebdfa....qqqsqqs...q",
    ".............apa.................aaaaaaassssssssssaaaaaaaafffddfddba......ssq.qqs...",
    ".............apa.................aaaaaaassssssssssaaaaaaafgffddfdfa...s...sq...qq...",
    ".............apa..................aaaaaaassssssssaaaaaaafgkffgfdfa....ssssq.....qq..",
    ".............aqa..................aaaaaaassasasasaaaaaaanfffkfffa.....srrrsss....q..",
    ".............apa.................aqaaaaaaassssssaaaaaaapfkklgiia.........ssqqs...qq.",
    ".............apa................anppaaaaaaaaaaaaaaaaaankmkfkkfa.........ssq.qqs...q.",
    ".............apa...............appnpaaaaaaaaaaaaaaaaaallhmfmfa.........ssq...qq...qq",
    ".............apa..............appmpnpqaaaaaaaaaaaaaapnnpnkmka.........ssr.....qs..qq",
    ".............apa.............apnpppppppaaaaaaaaaaaanpppplkka..........ss......qq...q",
    ".............apa............aknkkppnpnpppiaaaaaaqqqpppppnpa....................q...q",
    ".............apa...........anjgppnpnppqqnkmpqqqqqqppppppna.....................qs...",
    ".............apa..........akfjfnlnnppppnnkllpqqqqqqqqpppppa.....................q...",
    ".............apa.........afmikmnlkklppppmimmpqqqqqpknflnnppaa...................qr..",
    ".............apa........affljfhlninpqqqnnjklqqqqqqpmiffippqpa....................q..",
    ".............apa.......akggffffflopqqppojknnpqqqqqppfflmmpqpa....................qq.",
    ".............apa......afffjjklglopqqqqpnniknpqqqqqpljjkmpopa......................qq",
    ".............apa.....adddffffkkkpnqqqpppnjkppqqqqqpnffgnpppa......................qq",
    ".............aoa....afddfffffkffmnpqqqqmglmlqqqqqppgkffnmppa........................",
    ".............apa...afbffdfffifdfgpppppnnigmnpqqqqpplffklmpppa.......................",
    ".............apa..adddfdfdfakdfjjppqqpnlgkkppqqqqqpkffknmppppaa.....................",
    ".............aqa.adbfffddfa.afdggmqqqppnifkppqqqqppmkfknpnppnmfa....................",
    ".............apfasssebdffa..affjmpnqppnpfkgpqqqqpqnifgfmnppnmmfa....................",
    ".............apfssssfbdda...affikppppppkfknnpqqqqqlfffjnpnpplgfa....................",
    ".............aqfssssfbaa...affdfkpppppnnfjfmpqqqqplfhffnnppnmfa.....................",
    ".............aqdssaaaa....affffiflpqppnnffgkppqqqpkijifknppnkka.....................",
    ".............apfaa.......akffdegipppqpmkkfflpqqqqpgjgijimpnpmfa.....................",
    ".............aqa........aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...................",
    ".............apa.......aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.................",
    ".............apa.......alkfgffeifppppmlkffllqqqqppffffklnppkkffffda.................",
    ".............apa......affkfffffiknpppnkffffnpqqqpmffgfgkmpnkffdddda.................",
    ".............apa......alfkjfffffgppppnijgfmnpppppmkgffklkppnhfddffa.................",
    ".............apa.......affffddffgppnpnlffffknqqpnifififkkonmkfddda..................",
    ".............apa.......akfffddfffmmppnmffffpnpqpnnfedihmnlnikffdda..................",
    ".............apa.......aikgdeddfklmnmnjgfggnppppngfffffmopnikefdfea.................",
    ".............apa.......agffffdeflmpnkkffffllpqqpmfffdffgklmijdfdffdaa...............",
    ".............aqa......afiffdfdfffklnkkffdfkmpqppnigfffginnmffffffdfffaa.............",
    ".............apa.....afffffffddffiknnmfgffjmpppppfiffgflkmkffffdddffffa.............",
    ".............aqa....adfkhffdcddgmlnljfffdfknpnppnffffdjklkmifdddddfffa..............",
    ".............apa...addfffffdddfgkmpnllgdfffnpnpmkkdddfillglffdfdfddgfa..............",
    ".............apa..addfffgfdffdfflkkkkgfdfflmnnplnfddfffgmmlfffbdfddffa..............",
    ".............apa.aabdfffffddfdfffhmjkffffgfnnppngifdffgkglfffdddddfdfa..............",
    ".............aqa.addddffffdffffffmlgfffdfgjnnppnjfdfdfikikgffdddddfffda.............",
    ".............apa..abddffdffdeddfkligkgfeddfgpnlklfffddgfmijfddddddfdffdaa...........",
    ".............apa...afdfffddbeefdfknkffffffimmnkiffdfdffgkkkffbcdedfdfffbba..........",
    ".............apa..adffdffdbddfdfffglfffdddfgkmllhedddffilfkffdebdddfdfddaa..........",
    ".............apa..adddfffddbbdfdigfgffeddffgnpkmfddfdfffhjffdbddbdfdffdda...........",
    ".............apa.addcedfdddbbdffjjlfffdddfkfnnmlffddffffjfffdddccdfdfddaa...........",
    ".............apfabbbddddffdbcbefffifgddfddgmnkngfdeddfffffffddbddddffdfba...........",
    ".............apfadbdddfddddddbdffjgfgfdddfgmmnkffdfdffgfffffddbabddfdddda...........",
    ".............apdababdfffdbccadefffiffecdddjmknnfffdfdddfffdddbdbdfdfdbdddaaa........",
    ".............apdbaabbdfddbbbbdcdffffffdddfhlkjkiffdecffffgdfddddcbdfddbbbbbaa.......",
    "............adpdbbaabdddfbddadddfdgffddfddfknlkiddddddffffdffbdadffdddbabaaaa.......",
    "............afqfbadbdddbddbddbffdefffdbbddfkgmkgfddfddffffefddbdadddbdbbbaaaa.......",
    ".............apfabbbbddebdbbbbddfddffddbdfffgggfdddbddfffddbdabdbdddddbbaaaaa.......",
    ".............apdabbbdbbdaaadadddaafadddadfffklafaaadbafafdfbbabadbbadbabaaba........",
    ".............apdaaaadaaa..abaada..a.aea.adfaka.a...aa.a.adaaa.a.aaa.aada.aaa........",
    ".............apa..aaa.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.a...aaa.a.........",
    ".........aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.a.....",
    "....aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa..",
    "..aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    "...aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.",
    ".........aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.......",
};

}  // namespace battle
