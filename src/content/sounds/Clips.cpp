/*
 * Describes sound effects and looping music as layers of synthetic tones, pitch sweeps and noise.
 * Small builder functions take a clip name with a few pitches and times, in hertz and seconds, and
 * return a finished description by value without touching shared state. RegisterClips picks the
 * builder and numbers for each sound and passes the result through one lambda to the ClipSheet
 * singleton, the only shared state written here. The loss tone and the end of the wheel spin are
 * put together in RegisterClips itself, because they need more than one builder call gives.
 */
#include "content/sounds/Clips.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/ClipDesc.h"

namespace zoble::content {

using engine::ClipDesc;
using engine::ClipSheet;
using engine::Envelope;
using engine::Wave;
namespace voice = engine::voice;

namespace {

// Building blocks in the style the art direction asks for: soft whooshes, chimes, thumps, pings.
ClipDesc Whoosh(const std::string& name, float from, float to, float len) {
  ClipDesc c(name);
  // The noise is set by `from` alone; `to` only steers the quieter sweep below, which runs two
  // octaves lower. For 1800 and 900 the noise sits at 1800 and the sweep goes from 450 to 225 Hz.
  c.Add(voice::Noise(len, from).Env(0.03f, 0.05f, 0.7f, len * 0.6f).Vol(0.35f));
  c.Add(voice::Chirp(from / 4, to / 4, len).Env(0.02f, 0.05f, 0.5f, len * 0.5f).Vol(0.15f));
  return c;
}

ClipDesc Chime(const std::string& name, float base, int steps, float gap = 0.07f) {
  ClipDesc c(name);
  for (int i = 0; i < steps; ++i) {
    // The notes climb a major chord: root, third, fifth, then octave, so 587 with three steps
    // gives about 587, 740 and 880 Hz. From the fourth step on the pitch stays at twice the base.
    float f = base * (i == 0 ? 1.f : (i == 1 ? 1.26f : (i == 2 ? 1.5f : 2.f)));
    c.Add(voice::Tone(f, 0.28f).At(i * gap).Env(0.005f, 0.08f, 0.35f, 0.15f).Vol(0.35f));
    c.Add(voice::Tone(f * 2, 0.2f, Wave::Triangle).At(i * gap).Env(0.005f, 0.05f, 0.2f, 0.1f).Vol(0.1f));
  }
  return c;
}

ClipDesc Thump(const std::string& name, float pitch, float len) {
  ClipDesc c(name);
  // The fall to 40 % of the starting pitch gives the hit its weight: 180 sinks to 72 Hz. The noise
  // ends first, at 80 % of the length, which leaves the low tone alone in the tail.
  c.Add(voice::Chirp(pitch, pitch * 0.4f, len).Env(0.002f, 0.08f, 0.4f, len * 0.5f).Vol(0.6f));
  c.Add(voice::Noise(len * 0.8f, 900).Env(0.002f, 0.05f, 0.3f, len * 0.4f).Vol(0.4f));
  return c;
}

ClipDesc Ping(const std::string& name, float f, float len = 0.25f) {
  ClipDesc c(name);
  c.Add(voice::Tone(f, len).Env(0.002f, 0.04f, 0.3f, len * 0.7f).Vol(0.4f));
  c.Add(voice::Tone(f * 3, len * 0.6f).Env(0.002f, 0.03f, 0.2f, len * 0.4f).Vol(0.12f));
  return c;
}

ClipDesc Click(const std::string& name, float f) {
  ClipDesc c(name);
  c.Add(voice::Tone(f, 0.05f, Wave::Square).Env(0.001f, 0.02f, 0.2f, 0.02f).Vol(0.25f));
  c.Add(voice::Noise(0.03f, 3000).Env(0.001f, 0.01f, 0.2f, 0.015f).Vol(0.15f));
  return c;
}

ClipDesc Pop(const std::string& name, float from, float to) {
  ClipDesc c(name);
  c.Add(voice::Chirp(from, to, 0.12f).Env(0.002f, 0.03f, 0.5f, 0.06f).Vol(0.45f));
  return c;
}

ClipDesc Arpeggio(const std::string& name, const std::string& notes, float step, Wave w = Wave::Triangle) {
  ClipDesc c(name);
  // Each note is held for 2.5 steps, so neighbours overlap: at a step of 0.06 s a note lasts 0.15
  // s and the next two begin before it ends.
  c.Melody(notes, 0, step, step * 2.5f, w, 0.3f, Envelope{0.005f, 0.06f, 0.4f, 0.12f});
  return c;
}

ClipDesc Loop(const std::string& name, float seconds, float f, float wobble) {
  ClipDesc c(name);
  c.Add(voice::Tone(f, seconds, Wave::Triangle).Env(0.02f, 0.02f, 1, 0.02f).Vol(0.25f).Vibrato(wobble, 0.03f));
  c.Add(voice::Noise(seconds, 2500).Env(0.02f, 0.02f, 1, 0.02f).Vol(0.06f));
  // The clip length must stay equal to the length of both layers. A longer clip would leave a gap
  // at each repeat, and a shorter one would cut the layers off at the seam.
  c.Length(seconds).Loop();
  return c;
}

// Ratchet ticks of a turning wheel over `seconds`: `first` ticks per second at the start, slowing down
// (an ease-out of the wheel) by `slowing` times towards the end.
ClipDesc WheelTicks(const std::string& name, float seconds, float slowing, int first) {
  ClipDesc c(name);
  float t = 0;
  int k = 0;
  // `first` and `slowing` must be above zero so that t moves forward on each pass; a negative
  // `first` would keep the loop from ending. With `seconds` at zero or below there are no ticks,
  // and the division is never reached.
  while (t < seconds) {
    const float share = t / seconds;
    c.Add(voice::Tone(k % 2 ? 2100.f : 1900.f, 0.025f, Wave::Square).At(t).Env(0.001f, 0.01f, 0.2f, 0.01f).Vol(0.18f));
    c.Add(voice::Noise(0.02f, 4000).At(t).Env(0.001f, 0.008f, 0.2f, 0.01f).Vol(0.12f));
    // The interval grows with the square of the elapsed share, so the slowing is gentle at first.
    // With 22 ticks and a factor of 3.2 it is about 0.045 s at the start, 0.070 s halfway and
    // close to 0.145 s at the end; a factor of 1 keeps it constant.
    t += 1.f / (float(first) / (1.f + (slowing - 1.f) * share * share));
    ++k;
  }
  return c;
}

// Gentle looping music of a few bars: a pad of chords under a simple melody, low in the mix.
ClipDesc Music(const std::string& name, const std::vector<std::string>& chords, const std::string& melody,
               float beat) {
  ClipDesc c(name);
  const float bar = beat * 4;
  for (size_t i = 0; i < chords.size(); ++i) {
    // A step of zero starts the notes of a chord together, and each chord fills one bar.
    c.Melody(chords[i], bar * i, 0, bar, Wave::Sine, 0.08f, Envelope{0.3f, 0.2f, 0.8f, 0.4f});
  }
  c.Melody(melody, 0, beat, beat * 0.9f, Wave::Triangle, 0.12f, Envelope{0.01f, 0.1f, 0.5f, 0.2f});
  // The loop length is counted from the chords, four beats each, so the melody has to fill the
  // same span. For "Lobby", four chords at 0.5 s per beat make 8 s, matched by sixteen melody
  // entries, dashes included.
  c.Length(bar * chords.size()).Loop().Gain(0.8f);
  return c;
}

}  // namespace

void RegisterClips() {
  ClipSheet& sheet = ClipSheet::Instance();
  auto add = [&](ClipDesc c) { sheet.Register(std::move(c)); };

  // Matches: a rising two-note chime, higher per combo step.
  for (int i = 1; i <= 10; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "TM_ingame_sfx_combo_%02d", i);
    // The exponent works out as (i - 1) / 6, so each combo step is two semitones higher: 440 Hz at
    // 1, 880 at 7 and about 1245 at 10.
    add(Chime(name, 440.f * std::pow(2.f, (i - 1) / 12.f * 2), 2));
  }
  add(Whoosh("TM_ingame_sfx_move", 1800, 900, 0.22f));            // swap
  add(Whoosh("TM_ingame_sfx_block_move", 1200, 700, 0.15f));      // pieces falling
  add(Pop("TM_ingame_sfx_block_missmatch", 300, 180));
  add(Chime("TM_ingame_sfx_block_clear", 660, 1));
  add(Whoosh("TM_ingame_sfx_shuffle", 2500, 600, 0.6f));
  add(Whoosh("TM_ingame_sfx_slide_in", 900, 2200, 0.3f));
  add(Whoosh("TM_ingame_sfx_slide_out", 2200, 900, 0.3f));
  add(Pop("TM_ingame_sfx_zoom_in", 400, 900));
  add(Pop("TM_ingame_sfx_zoom_out", 900, 400));
  add(Ping("TM_ingame_sfx_Star_1", 784));
  add(Ping("TM_ingame_sfx_Star_2", 988));
  add(Ping("TM_ingame_sfx_Star_3", 1175, 0.4f));
  add(Ping("TM_ingame_sfx_count_end", 1568, 0.3f));
  add(Loop("TM_ingame_sfx_count_loop", 0.25f, 1320, 40));
  add(Arpeggio("TM_ingame_sfx_SF", "C5 E5 G5 C6 E6", 0.06f));
  add(Arpeggio("TM_ingame_bgm_SF", "G4 C5 E5 G5 C6 G5 E5 C5", 0.12f, Wave::Sine));
  add(Arpeggio("TM_ingame_bgm_SF_end", "C6 G5 E5 C5", 0.1f, Wave::Sine));
  add(Loop("TM_ingame_bgm_SF_loop", 1.0f, 523, 6));
  // Loss: a falling tone.
  {
    ClipDesc c("TM_ingame_bgm_gameover");
    c.Melody("G4 E4 C4", 0, 0.25f, 0.3f, Wave::Triangle, 0.3f);
    // The sweep starts at 262 Hz, the pitch of the C4 before it, and overlaps that note's last
    // 0.05 s, so the melody seems to slide down from it.
    c.Add(voice::Chirp(262, 150, 0.8f, Wave::Triangle).At(0.75f).Env(0.01f, 0.2f, 0.5f, 0.4f).Vol(0.3f));
    add(c);
  }
  add(Arpeggio("TM_ingame_bgm_mode_FE", "E5 G5 B5 E6", 0.09f));
  // Boosters and items.
  add(Thump("TM_ingame_item_mh", 180, 0.35f));
  add(Thump("TM_ingame_item_hammer", 140, 0.45f));
  add(Arpeggio("TM_ingame_item_cb", "A4 C5 E5", 0.05f, Wave::Square));
  add(Thump("TM_ingame_item_cb_used", 110, 0.5f));
  add(Whoosh("TM_ingame_item_rocket_used", 600, 3000, 0.45f));
  // Coins and purchases: a bright ping.
  add(Ping("TM_ingame_buy_coin_start", 1760, 0.2f));
  add(Arpeggio("TM_ingame_buy_coin_end", "E6 B6 E7", 0.05f, Wave::Sine));
  add(Ping("TM_ingame_buy_item", 1397, 0.3f));
  add(Chime("TM_ingame_daily_block", 587, 3));
  // Obstacles.
  add(Thump("TM_ingame_obj_chocolet", 220, 0.25f));
  add(Thump("TM_ingame_obj_cracker", 320, 0.18f));
  add(Thump("TM_ingame_obj_diggingblock", 90, 0.4f));
  add(Thump("TM_ingame_obj_diggingblock_s", 130, 0.25f));
  add(Arpeggio("TM_ingame_obj_ginger_L", "C5 G5 C6", 0.08f));
  add(Arpeggio("TM_ingame_obj_ginger_S", "G5 C6", 0.06f));
  add(Pop("TM_ingame_obj_jelly", 500, 250));
  add(Whoosh("TM_ingame_obj_mission_fly", 1500, 3000, 0.35f));
  add(Ping("TM_ingame_obj_mission_get", 1047));
  add(Ping("TM_ingame_sfx_collect", 1319, 0.2f));
  // Special pieces and their combinations: bombs a low thump with noise, rainbow a shimmering arpeggio.
  add(Thump("TM_ingame_sfx_33", 160, 0.4f));
  add(Thump("TM_ingame_sfx_3333", 120, 0.6f));
  add(Thump("TM_ingame_sfx_4133", 100, 0.55f));
  add(Whoosh("TM_ingame_sfx_4141", 800, 2600, 0.4f));
  add(Arpeggio("TM_ingame_sfx_5151", "C5 E5 G5 B5 D6 F#6 A6", 0.04f, Wave::Sine));
  add(Arpeggio("TM_ingame_sfx_5move", "E5 G#5 B5 E6", 0.05f, Wave::Sine));
  add(Arpeggio("TM_ingame_sfx_5move_Fin", "B5 E6 G#6 B6", 0.05f, Wave::Sine));
  add(Chime("TM_ingame_sfx_14_1", 523, 2));
  add(Chime("TM_ingame_sfx_14_2", 698, 2));
  add(Thump("TM_ingame_sfx_15_boom", 70, 0.7f));
  add(Pop("TM_ingame_sfx_15_end", 700, 300));
  add(Arpeggio("TM_ingame_sfx_15_firework", "C6 E6 G6 C7", 0.03f, Wave::Sine));
  add(Loop("TM_ingame_sfx_15_loop", 0.5f, 330, 8));
  add(Whoosh("TM_ingame_sfx_15_start", 500, 2500, 0.35f));
  add(Whoosh("TM_ingame_sfx_22_start", 700, 1900, 0.3f));
  add(Loop("TM_ingame_sfx_22_loop", 0.4f, 392, 10));
  add(Pop("TM_ingame_sfx_22_end", 800, 350));
  add(Loop("TM_ingame_sfx_2222_loop", 0.4f, 294, 12));
  add(Pop("TM_ingame_sfx_2222_end", 650, 260));
  add(Arpeggio("TM_ingame_sfx_fusion", "C5 G5 C6 G6", 0.05f));
  add(Thump("TM_ingame_sfx_exblock", 200, 0.3f));
  add(Click("TM_ingame_sfx_click", 1200));
  // Lobby: clicks, popups (a pop), rewards.
  add(Click("TM_lobby_sfx_click", 1000));
  // The closing pop falls in pitch while the three after it rise, and their starting pitches of
  // 900, 600 and 400 Hz follow the high, mid and low in their names.
  add(Pop("TM_lobby_sfx_popup_close", 700, 350));
  add(Pop("TM_lobby_sfx_popup_high", 900, 1500));
  add(Pop("TM_lobby_sfx_popup_mid", 600, 1000));
  add(Pop("TM_lobby_sfx_popup_low", 400, 700));
  add(Whoosh("TM_lobby_sfx_popup_slide", 1000, 2000, 0.25f));
  add(Arpeggio("TM_Lobby_sfx_dailybonus_get", "C5 E5 G5 C6 G5 C6", 0.07f, Wave::Sine));
  add(Chime("TM_Lobby_sfx_goalbox", 784, 3));
  // The daily spin: the pointer ratchets over the pegs while the wheel turns fast, then the ticks slow
  // down with the wheel over its five seconds and a bright ding marks the reward.
  add(WheelTicks("TM_Lobby_wheel_loop", 1.f, 1.f, 24));
  {
    ClipDesc c = WheelTicks("TM_Lobby_wheel_end", 4.6f, 3.2f, 22);
    // The last tick starts before 4.6 s and lasts 0.025 s, so it is over when the ding begins at
    // 4.7 s. If the tick duration above changes, this start time has to move with it.
    c.Melody("E6 B6", 4.7f, 0.09f, 0.5f, Wave::Sine, 0.3f, Envelope{0.003f, 0.08f, 0.5f, 0.35f});
    add(c);
  }
  // Win: a short fanfare (also usable under its plain name).
  add(Arpeggio("Win", "C5 E5 G5 C6 - G5 C6", 0.12f, Wave::Square));
  // Music connections.
  add(Music("Lobby", {"C4 E4 G4", "A3 C4 E4", "F3 A3 C4", "G3 B3 D4"},
            "E5 G5 A5 G5 E5 D5 C5 D5 E5 - G5 E5 D5 C5 D5 -", 0.5f));
  add(Music("BGM", {"D4 F4 A4", "Bb3 D4 F4", "C4 E4 G4", "A3 C#4 E4"},
            "A4 - D5 F5 E5 D5 C5 - A4 C5 D5 - E5 C#5 A4 -", 0.45f));
}

}  // namespace zoble::content
