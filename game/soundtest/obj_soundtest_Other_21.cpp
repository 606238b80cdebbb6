// obj_soundtest, User event 11: the track table of the 40 tracks in playlist order; the nine
// unlockable tracks are its last nine rows, in the order of `mus_unlocked`. Until the envelope
// file of the tracks is written beside the data, every row shows the all-off text and stores no
// lengths, so no row shows levels.
#include "game/setup/SetupValues.h"
#include "game/soundtest/SoundTest.h"

KV_VARIABLE(volmap_name);
KV_VARIABLE(volmap_mus);
KV_VARIABLE(volmap_bg);
KV_VARIABLE(volmap_input);
KV_VARIABLE(volmap_a);
KV_VARIABLE(volmap_o);
KV_VARIABLE(volmap_v);
KV_VARIABLE(arr_len);
KV_FUNCTION(array_create);

namespace {

struct Track {
  int32_t sound;
  int32_t background;
  const char* title;
};

constexpr Track kTracks[] = {
    {42, 0, "Rurare Duvadari ~ Viziro 1"},
    {171, 1, "Rara Razaziridi ~ Rarede 2"},
    {0, 3, "Rid Avuvuzez Uvuraz ~ Eroriz 3"},
    {95, 2, "Davidurira Rirav ~ Odudod 4"},
    {46, 4, "Redi rar uri Rude! ~ Zadozi 5"},
    {85, 0, "Zorudezo Dazurav (EZ2608 idi.)"},
    {94, 0, "Divev Orevar ~ Evad 1"},
    {20, 1, "Diradov Ezavaved ~ Idud 2"},
    {200, 3, "Zivav iv ava Dizezavo ~ Zevo 3"},
    {181, 2, "Vuzudorud Idor ~ Ovav 4"},
    {10, 4, "Vuvu-Vozaz Avovevov"},
    {206, 0, "Revevedur Azavuze"},
    {172, 6, "Dare Veduz Ererav"},
    {47, 6, "Odaze Rovuzi ~ Dawn"},
    {147, 6, "Dedaz Ozovudo"},
    {185, 5, "Varuzo Dorev Ezodaruvi"},
    {17, 6, "Zodi Vara"},
    {109, 6, "Ruvo Vedozaro iz Idarevu Ovadorazu Veduzirav"},
    {8, 0, "Evora Dizu"},
    {21, 9, "Hollowry ~ Rezodu Avaro"},
    {34, 0, "Duzo Vivaru"},
    {128, 9, "Ozeva Ruduviz"},
    {124, 5, "Vazaduroz ~ Ideru"},
    {129, 5, "Vazaduroz ~ Ovaru"},
    {173, 4, "Ziredo Vuravaz"},
    {119, 5, "Dizavo Rezu Odarevuz"},
    {100, 9, "Ravudu Ezi"},
    {116, 0, "Uzodi Varo"},
    {117, 9, "Evezu Idorav"},
    {167, 5, "Rozadi Vuve"},
    {33, 4, "Odoruv Azedi"},
    {48, 5, "Rozure Vovuda ~ Dize 6"},
    {111, 5, "Viravor Izoroza did Ovozuvaz ~ Erorur 6"},
    {186, 9, "Varodud Ovovarud"},
    {114, 9, "Vev Azevor Ozaduzov"},
    {23, 9, "DERADA DEDA"},
    {55, 9, "Z Oride Zivevadir"},
    {59, 9, "Ze Vidu Dededevo"},
    {104, 9, "Ruzazuvev Odororoz"},
    {188, 9, "Dazaz Ura"},
};

}  // namespace

KV_OBJECT_EVENT(obj_soundtest, Other, 21) {
  using namespace soundtest;
  auto& s = ksl.self;
  const int32_t n = int32_t(std::size(kTracks));
  for (const ksl::Name* column : {&v_volmap_name, &v_volmap_mus, &v_volmap_bg, &v_volmap_input, &v_volmap_a,
                                  &v_volmap_o, &v_volmap_v, &v_arr_len}) {
    s[*column] = Filled(ksl, n, 0);
  }
  for (int32_t i = 0; i < n; ++i) {
    s[v_volmap_name][i] = kTracks[i].title;
    s[v_volmap_mus][i] = kTracks[i].sound;
    s[v_volmap_bg][i] = kTracks[i].background;
    s[v_volmap_input][i] = kAllOff;
    s[v_arr_len][i] = setup::NewArray(ksl, f_array_create, {0, 0});
  }
}
