/*
 * Describes the game's sound effects as small synthesised recipes and registers them by name. A
 * few helpers turn pitches and lengths into a ClipDesc made of tones, chirps, noise or a note
 * string, and Reg moves the result into the shared ClipSheet. RegisterSfxClips runs through the
 * names once, using raw ClipDesc chains where no helper fits. Clips with a loop flag repeat; the
 * others play through once.
 */
#include "content/ui/SfxClips.h"

#include <cmath>
#include <string>

#include "engine/audio/ClipDesc.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

// Equal temperament: twelve steps double the frequency, and negative steps lower it. For example,
// 523.25 raised by 7 steps is 523.25 * 2^(7/12), about 783.99.
float Semi(float base, int steps) { return base * std::pow(2.f, static_cast<float>(steps) / 12.f); }

// Takes the description by value, so temporaries and the results of chained calls both fit, then
// moves it into the sheet.
void Reg(ClipDesc d) { ClipSheet::Instance().Register(std::move(d)); }

// The second tone lies seven semitones, a fifth, above the first. It starts at 0.07 while the
// first lasts 0.12, so the two overlap and sound like one rising chime.
ClipDesc Chime(const std::string& name, float base, float gain = 0.8f) {
  ClipDesc d(name);
  d.Add(voice::Tone(base, 0.12f, Wave::Triangle).Vol(0.5f).Env(0.004f, 0.04f, 0.6f, 0.06f));
  d.Add(voice::Tone(Semi(base, 7), 0.18f, Wave::Triangle).At(0.07f).Vol(0.45f).Env(0.004f, 0.05f, 0.5f, 0.1f));
  return d.Gain(gain);
}

// The order of the two pitches sets the character: from below to gives a rising pop, from above to
// a falling one.
ClipDesc Pop(const std::string& name, float from, float to, float len = 0.09f) {
  ClipDesc d(name);
  d.Add(voice::Chirp(from, to, len, Wave::Sine).Vol(0.6f).Env(0.002f, 0.03f, 0.4f, 0.04f));
  return d;
}

// The sine drops one octave onto low while a shorter burst of noise supplies the impact. With low
// 90 and len 0.25 it falls from 180 to 90, and the noise lasts 0.175.
ClipDesc Thump(const std::string& name, float low, float noiseCut, float len = 0.3f) {
  ClipDesc d(name);
  d.Add(voice::Chirp(low * 2.f, low, len, Wave::Sine).Vol(0.7f).Env(0.002f, 0.08f, 0.3f, 0.15f));
  d.Add(voice::Noise(len * 0.7f, noiseCut).Vol(0.35f).Env(0.001f, 0.05f, 0.2f, 0.1f));
  return d;
}

// A faint sine glides under the noise at pitches derived from the cutoff, so one number moves
// both. A cutoff of 2500 gives a glide from 312.5 to 500.
ClipDesc Whoosh(const std::string& name, float cutFrom, float len = 0.18f) {
  ClipDesc d(name);
  d.Add(voice::Noise(len, cutFrom).Vol(0.35f).Env(0.04f, 0.05f, 0.6f, 0.08f));
  d.Add(voice::Chirp(cutFrom / 8.f, cutFrom / 5.f, len, Wave::Sine).Vol(0.12f));
  return d;
}

ClipDesc Arpeggio(const std::string& name, const std::string& notes, float step, Wave wave = Wave::Triangle,
                  bool loop = false) {
  ClipDesc d(name);
  // The note length follows the step at 1.6 times its size, so notes run into each other at every
  // speed. A step of 0.05 gives 0.08.
  d.Melody(notes, 0.f, step, step * 1.6f, wave, 0.4f, {0.004f, 0.05f, 0.5f, 0.08f});
  if (loop) d.Loop();
  return d;
}

}  // namespace

void RegisterSfxClips() {
  // Matches: a rising two-note chime, one step higher per combo.
  for (int i = 1; i <= 10; ++i) {
    // The longest name has 22 characters, so the buffer has room for it and its terminator.
    // Numbers are padded to two digits, from 01 to 10.
    char name[32];
    std::snprintf(name, sizeof name, "TM_ingame_sfx_combo_%02d", i);
    // Each combo adds two semitones. The first keeps 523.25 and the tenth is 18 semitones higher,
    // about 1480.
    Reg(Chime(name, Semi(523.25f, (i - 1) * 2)));
  }
  // Square and saw arpeggios carry a gain of 0.5 or less here, because these waves sound louder
  // than a triangle of the same peak.
  Reg(Arpeggio("TM_ingame_sfx_shuffle", "C5 G4 E5 C5 G5 E5", 0.05f, Wave::Square).Gain(0.5f));
  Reg(Whoosh("TM_ingame_sfx_slide_in", 2500.f));
  Reg(Whoosh("TM_ingame_sfx_slide_out", 1500.f));
  Reg(Pop("TM_ingame_sfx_zoom_in", 400.f, 900.f, 0.14f));
  Reg(Pop("TM_ingame_sfx_zoom_out", 900.f, 400.f, 0.14f));
  Reg(Chime("TM_ingame_sfx_Star_1", 659.25f));
  Reg(Chime("TM_ingame_sfx_Star_2", 783.99f));
  Reg(Chime("TM_ingame_sfx_Star_3", 1046.5f));
  Reg(Arpeggio("TM_ingame_sfx_count_end", "G5 C6", 0.06f));
  // The tone fills 0.03 of a 0.06 long clip. The silent half separates the repeats, so the loop
  // ticks instead of droning.
  Reg(ClipDesc("TM_ingame_sfx_count_loop").Add(voice::Tone(1318.5f, 0.03f, Wave::Square).Vol(0.2f)).Length(0.06f).Loop());
  Reg(Pop("TM_ingame_sfx_block_clear", 700.f, 1200.f, 0.08f));
  Reg(Pop("TM_ingame_sfx_block_move", 300.f, 220.f, 0.06f));
  Reg(Pop("TM_ingame_sfx_block_missmatch", 300.f, 180.f, 0.16f));
  Reg(Arpeggio("TM_ingame_sfx_SF", "C5 E5 G5 C6 E6 G6", 0.05f));
  Reg(Arpeggio("TM_ingame_bgm_gameover", "G4 F4 D#4 C4", 0.22f, Wave::Triangle));
  Reg(Pop("TM_ingame_item_mh", 500.f, 700.f));
  Reg(Pop("TM_ingame_item_cb", 600.f, 900.f));
  Reg(Thump("TM_ingame_item_hammer", 90.f, 1800.f, 0.25f));
  Reg(Thump("TM_ingame_item_cb_used", 120.f, 3000.f, 0.3f));
  Reg(Pop("TM_ingame_obj_ginger_S", 800.f, 1000.f));
  Reg(Arpeggio("TM_ingame_obj_ginger_L", "E5 G5 C6", 0.07f));
  Reg(Arpeggio("TM_ingame_sfx_fusion", "C5 G5 C6", 0.04f, Wave::Saw).Gain(0.5f));
  Reg(Thump("TM_ingame_sfx_14_1", 110.f, 4000.f, 0.28f));
  Reg(Thump("TM_ingame_sfx_14_2", 130.f, 5000.f, 0.28f));
  Reg(Thump("TM_ingame_sfx_15_boom", 70.f, 2500.f, 0.35f));
  Reg(Arpeggio("TM_ingame_sfx_15_firework", "C6 E6 G6 B6", 0.03f));
  Reg(Arpeggio("TM_ingame_sfx_15_end", "G6 E6 C6", 0.05f));
  // Loop is the last parameter, so the wave has to be spelled out before it, even where it is the
  // default, as in the other looping arpeggio below.
  Reg(Arpeggio("TM_ingame_sfx_15_loop", "C6 E6 G6 E6", 0.06f, Wave::Sine, true));
  Reg(Arpeggio("TM_ingame_sfx_15_start", "C5 E5 G5 C6 E6", 0.04f));
  Reg(Chime("TM_ingame_sfx_22_start", 392.f));
  Reg(Thump("TM_ingame_sfx_22_end", 100.f, 3500.f, 0.3f));
  // The noise is as long as the clip, so the loop repeats without a silent gap. Change both
  // lengths together.
  Reg(ClipDesc("TM_ingame_sfx_22_loop").Add(voice::Noise(0.2f, 900.f).Vol(0.25f)).Length(0.2f).Loop());
  Reg(Thump("TM_ingame_sfx_2222_end", 60.f, 3000.f, 0.45f));
  Reg(ClipDesc("TM_ingame_sfx_2222_loop").Add(voice::Noise(0.2f, 700.f).Vol(0.3f)).Length(0.2f).Loop());
  Reg(Thump("TM_ingame_sfx_33", 85.f, 3000.f, 0.32f));
  Reg(Thump("TM_ingame_sfx_3333", 55.f, 2500.f, 0.5f));
  Reg(Thump("TM_ingame_sfx_4133", 75.f, 4500.f, 0.45f));
  Reg(Thump("TM_ingame_sfx_4141", 95.f, 6000.f, 0.4f));
  Reg(Arpeggio("TM_ingame_sfx_5151", "C5 E5 G5 C6 E6 G6 C7", 0.04f, Wave::Saw).Gain(0.5f));
  Reg(Pop("TM_ingame_sfx_click", 1000.f, 1400.f, 0.04f));
  Reg(Whoosh("TM_ingame_sfx_move", 3000.f, 0.15f));
  Reg(Arpeggio("TM_ingame_daily_block", "E5 A5 C#6", 0.06f));
  Reg(Pop("TM_ingame_sfx_collect", 900.f, 1500.f, 0.1f));
  Reg(Whoosh("TM_ingame_obj_mission_fly", 4000.f, 0.25f));
  Reg(Chime("TM_ingame_obj_mission_get", 880.f));
  Reg(Thump("TM_ingame_obj_chocolet", 160.f, 2000.f, 0.2f));
  Reg(Thump("TM_ingame_obj_cracker", 200.f, 6000.f, 0.15f));
  Reg(Pop("TM_ingame_obj_jelly", 250.f, 500.f, 0.2f));
  Reg(Thump("TM_ingame_obj_diggingblock_s", 140.f, 1500.f, 0.15f));
  Reg(Thump("TM_ingame_obj_diggingblock", 100.f, 1500.f, 0.3f));
  Reg(Arpeggio("TM_ingame_sfx_5move", "A4 A4", 0.15f, Wave::Square).Gain(0.4f));
  Reg(Whoosh("TM_ingame_sfx_exblock", 2000.f, 0.3f));
  Reg(Arpeggio("TM_ingame_bgm_SF", "C5 D5 E5 G5 A5 C6", 0.08f));
  Reg(Arpeggio("TM_ingame_bgm_SF_loop", "C5 E5 G5 A5 G5 E5", 0.15f, Wave::Triangle, true));
  Reg(Arpeggio("TM_ingame_bgm_SF_end", "G5 E5 C5 C6", 0.1f));
  Reg(Arpeggio("TM_ingame_bgm_mode_FE", "C5 E5 G5 C6", 0.09f, Wave::Triangle));
  // Buttons click, popups pop, coins ping.
  Reg(Pop("TM_lobby_sfx_click", 1200.f, 1600.f, 0.035f));
  Reg(Pop("TM_lobby_sfx_popup_close", 800.f, 450.f, 0.1f));
  Reg(Pop("TM_lobby_sfx_popup_high", 1000.f, 1500.f, 0.07f));
  Reg(Pop("TM_lobby_sfx_popup_mid", 700.f, 1050.f, 0.07f));
  Reg(Pop("TM_lobby_sfx_popup_low", 450.f, 700.f, 0.07f));
  Reg(Whoosh("TM_lobby_sfx_popup_slide", 2200.f, 0.2f));
  // This name and the next are spelled with a capital L, unlike the lobby names above. The
  // spelling goes into the clip unchanged, so a lookup must use the same case.
  Reg(Arpeggio("TM_Lobby_sfx_dailybonus_get", "C6 E6 G6 C7", 0.06f));
  Reg(Arpeggio("TM_Lobby_sfx_goalbox", "G5 B5 D6 G6", 0.07f));
  Reg(ClipDesc("TM_ingame_buy_coin_start").Add(voice::Tone(1567.98f, 0.08f, Wave::Sine).Vol(0.4f).Env(0.002f, 0.03f, 0.4f, 0.05f)));
  // The second, higher tone starts at 0.05, just before the first ends at 0.06, which joins them
  // into one ping.
  Reg(ClipDesc("TM_ingame_buy_coin_end")
          .Add(voice::Tone(1975.5f, 0.06f, Wave::Sine).Vol(0.45f))
          .Add(voice::Tone(2637.f, 0.14f, Wave::Sine).At(0.05f).Vol(0.4f).Env(0.002f, 0.04f, 0.4f, 0.08f)));
  Reg(Chime("TM_ingame_buy_item", 698.46f));
  Reg(Arpeggio("TM_ingame_sfx_5move_Fin", "C6 G6", 0.07f));
  Reg(Whoosh("TM_ingame_item_rocket_used", 5000.f, 0.4f));
}

}  // namespace zoble::content
