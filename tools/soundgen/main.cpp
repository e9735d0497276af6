// soundgen <out>: writes the sample music, voices and effects into <out>/sound/.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Synth.h"

namespace {
std::string gDir;

void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream f(gDir + "/" + name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!f) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", name.c_str());
    std::exit(1);
  }
}

// The 200-byte loop header: records of {JumpTo, At, Count}, the rest zero.
std::vector<uint8_t> LoopHeader(const std::vector<std::pair<float, float>>& jumps, int32_t count) {
  std::vector<uint8_t> h(200, 0);
  std::memcpy(h.data(), "ALPHAOGG", 8);
  for (std::size_t k = 0; k < jumps.size() && k < 16; ++k) {
    std::memcpy(&h[8 + 12 * k], &jumps[k].first, 4);
    std::memcpy(&h[12 + 12 * k], &jumps[k].second, 4);
    std::memcpy(&h[16 + 12 * k], &count, 4);
  }
  return h;
}

using Line = std::vector<std::pair<int, double>>;

// Block chords, one per bar of four beats.
void Chords(TTrack& t, double start, double beat, const std::vector<std::vector<int>>& bars, TWave w, float gain) {
  for (std::size_t b = 0; b < bars.size(); ++b)
    for (int n : bars[b]) PlayNote(t, {start + double(b) * 4 * beat, 4 * beat * 0.95, n, gain}, w, 0, 0.08, 0.3);
}

// The title: a stately theme in C major. Bar 1 is the opening, bars 2 to 5 the
// part the header loops (2 s to 10 s), then a short close.
void TitleMusic() {
  const double beat = 0.5;
  TTrack t(11.0);
  Chords(t, 0, beat, {{48, 55, 64}, {53, 57, 65}, {55, 59, 62}, {48, 52, 55}, {53, 57, 60}, {48, 55, 64}}, TWave::Organ,
         0.18f);
  PlayLine(t, 0, beat, {{67, 2}, {72, 2}}, TWave::Triangle, 0.35f, 0.2f);
  PlayLine(t, 2, beat,
           {{72, 1}, {74, 1}, {76, 2}, {77, 1}, {76, 1}, {74, 2}, {71, 1}, {72, 1}, {74, 1}, {67, 1}, {72, 3}, {0, 1}},
           TWave::Triangle, 0.35f, 0.2f);
  PlayLine(t, 0, beat, {{36, 4}, {41, 4}, {43, 4}, {36, 4}, {41, 4}, {36, 2}}, TWave::Sine, 0.4f);
  Normalise(t, 0.7f);
  std::vector<uint8_t> ogg = EncodeOgg(t, 0.2f);
  std::vector<uint8_t> file = LoopHeader({{2.0f, 10.0f}}, -1);
  file.insert(file.end(), ogg.begin(), ogg.end());
  Write("BGM01.ogg", file);
}

// The strategy map: a march in G, snare on every beat.
void MapMusic() {
  const double beat = 0.45;
  TTrack t(8 * 4 * beat);
  uint32_t seed = 7;
  for (int b = 0; b < 32; ++b) {
    if (b % 2 == 0) Kick(t, b * beat, 0.5f);
    Snare(t, b * beat + (b % 4 == 3 ? beat / 2 : 0), 0.15f, seed);
  }
  Line tune = {{67, 1}, {71, 0.5}, {74, 0.5}, {79, 2}, {78, 1}, {76, 1}, {74, 2},
               {72, 1}, {71, 1},   {69, 1},   {67, 1}, {69, 2}, {62, 2}};
  double end = PlayLine(t, 0, beat, tune, TWave::Square, 0.22f, -0.2f);
  PlayLine(t, end, beat, tune, TWave::Square, 0.22f, -0.2f);
  Chords(
      t, 0, beat,
      {{55, 59, 62}, {55, 60, 64}, {54, 57, 62}, {55, 59, 62}, {55, 59, 62}, {55, 60, 64}, {54, 57, 62}, {55, 59, 62}},
      TWave::Saw, 0.06f);
  Line bass;  // root and fifth, two beats each
  for (int bar = 0; bar < 8; ++bar)
    for (int n : {bar % 4 == 1 ? 48 : 43, 50}) bass.push_back({n, 2});
  PlayLine(t, 0, beat, bass, TWave::Triangle, 0.35f);
  Normalise(t, 0.7f);
  Write("BGM02.ogg", EncodeOgg(t, 0.1f));
}

// Battle: fast, in D minor, with drums.
void BattleMusic() {
  const double beat = 0.3;
  TTrack t(32 * beat);
  uint32_t seed = 11;
  for (int b = 0; b < 32; ++b) {
    Kick(t, b * beat, 0.6f);
    if (b % 2) Snare(t, b * beat, 0.3f, seed);
  }
  for (int b = 0; b < 64; ++b)
    PlayNote(t, {b * beat / 2, beat / 2 * 0.8, (b / 16) % 2 ? 46 : 38, 0.3f}, TWave::Saw, 0, 0.005, 0.03);
  Line riff = {{62, 1}, {65, 1}, {69, 2}, {67, 1}, {65, 1}, {64, 2}, {62, 1}, {61, 1}, {62, 2}, {57, 4}};
  double end = PlayLine(t, 0, beat, riff, TWave::Square, 0.2f, 0.3f);
  PlayLine(t, end, beat, riff, TWave::Square, 0.2f, 0.3f);
  Normalise(t, 0.75f);
  Write("BGM03.ogg", EncodeOgg(t, 0.1f));
}

// Scenes: a quiet waltz in A minor, and a solemn hymn.
void SceneMusic() {
  {
    const double beat = 0.5;
    TTrack t(24 * beat + 1);
    const int roots[] = {45, 50, 52, 45, 41, 50, 52, 45};
    for (int bar = 0; bar < 8; ++bar) {
      int root = roots[bar];
      PlayNote(t, {bar * 3 * beat, beat, root, 0.35f}, TWave::Sine);
      for (int k = 1; k < 3; ++k) {
        PlayNote(t, {(bar * 3 + k) * beat, beat * 0.8, root + 12 + 3, 0.12f}, TWave::Triangle, -0.3f);
        PlayNote(t, {(bar * 3 + k) * beat, beat * 0.8, root + 12 + 7, 0.12f}, TWave::Triangle, -0.3f);
      }
    }
    PlayLine(t, 0, beat,
             {{76, 2}, {72, 1}, {74, 2}, {77, 1}, {76, 3}, {69, 3}, {72, 2}, {71, 1}, {74, 2}, {76, 1}, {69, 6}},
             TWave::Sine, 0.3f, 0.3f);
    Normalise(t, 0.6f);
    Write("BGM04.ogg", EncodeOgg(t, 0.1f));
  }
  {
    const double beat = 0.8;
    TTrack t(16 * beat + 1);
    Chords(t, 0, beat, {{50, 57, 62, 65}, {46, 53, 58, 62}, {48, 55, 60, 64}, {45, 52, 57, 61}}, TWave::Organ, 0.15f);
    PlayLine(t, 0, beat, {{74, 2}, {72, 2}, {70, 3}, {69, 1}, {67, 2}, {69, 2}, {69, 4}}, TWave::Organ, 0.2f);
    Normalise(t, 0.6f);
    Write("BGM05.ogg", EncodeOgg(t, 0.1f));
  }
  // the scenes' last two: a lament in D minor, a victory fanfare in C
  struct TPiece {
    const char* name;
    double beat;
    std::vector<std::vector<int>> chords;
    std::vector<std::pair<int, double>> line;
  };
  const TPiece pieces[] = {
      {"BGM06.ogg", 0.9, {{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}},
       {{69, 3}, {67, 1}, {65, 2}, {64, 2}, {62, 4}, {61, 2}, {62, 2}}},
      {"BGM07.ogg", 0.45, {{48, 52, 55}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55}},
       {{67, 1}, {67, 1}, {72, 2}, {76, 2}, {79, 3}, {76, 1}, {79, 4}, {84, 2}}},
  };
  for (const TPiece& p : pieces) {
    TTrack t(16 * p.beat + 1);
    Chords(t, 0, p.beat, p.chords, TWave::Organ, 0.15f);
    PlayLine(t, 0, p.beat, p.line, TWave::Sine, 0.25f);
    Normalise(t, 0.6f);
    Write(p.name, EncodeOgg(t, 0.1f));
  }
}

// Voices: syllables of vowels at a speaker's pitch, in the formats the game
// converts (mono and stereo, 44100 and 22050 Hz).
struct TVoice {
  const char* name;
  double pitch;
  const char* vowels;
  int rate, channels;
};
void Voices() {
  const TVoice voices[] = {
      {"VO_GER_01", 110, "aie oua eia", 22050, 1}, {"VO_GER_02", 115, "oaea uie", 22050, 1},
      {"VO_GER_03", 105, "eao iaoa ue", 22050, 1}, {"VO_GBR_01", 130, "aiei oua", 44100, 1},
      {"VO_GBR_02", 125, "eoa uiae o", 44100, 1},  {"VO_GBR_03", 135, "iao eua", 44100, 1},
      {"VO_SOV_01", 95, "oaa uoe ia", 22050, 2},   {"VO_SOV_02", 100, "aou eoa", 22050, 2},
      {"VO_SOV_03", 90, "uoa iea oa", 22050, 2},   {"VO_NAR_01", 210, "aeio uae io", 44100, 2},
      {"VO_NAR_02", 220, "ioa eua ie", 44100, 2},  {"VO_NAR_03", 200, "eai oau", 44100, 2},
  };
  // the dialogue file's voices: Elsa, Charlotte Grey and Lyudmila Orlova, in
  // the formats of the speakers' test voices above
  std::vector<TVoice> lines(std::begin(voices), std::end(voices));
  static std::string names[18];
  const struct {
    const char* stem;
    int count, first;  // the first of the speaker's three test voices
  } speakers[] = {{"elza", 5, 0}, {"grey", 8, 3}, {"orlova", 5, 6}};
  int n = 0;
  for (const auto& sp : speakers)
    for (int k = 1; k <= sp.count; ++k, ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "%s%03d", sp.stem, k);
      names[n] = name;
      const TVoice& like = voices[sp.first + k % 3];
      lines.push_back({names[n].c_str(), like.pitch, like.vowels, like.rate, like.channels});
    }
  for (const TVoice& v : lines) {
    double syllable = 0.16;
    TTrack t(std::strlen(v.vowels) * syllable + 0.3, v.rate, v.channels);
    Speak(t, 0.1, v.pitch, v.vowels, syllable, 0.5f);
    Normalise(t, 0.7f);
    Write(std::string(v.name) + ".ogg", EncodeOgg(t, 0.1f));
  }
  // an air-raid siren that loops by its name
  TTrack t(3.0, 22050, 1);
  double phase = 0;
  for (int i = 0; i < t.Frames(); ++i) {
    double s = double(i) / t.rate;
    phase += (500 + 250 * std::sin(2 * 3.14159265 * s / 3.0 - 1.5708)) / t.rate;
    t.data[std::size_t(i)] = float(0.5 * std::sin(2 * 3.14159265 * phase));
  }
  Write("VO_SIREN_LOOP.ogg", EncodeOgg(t, 0.1f));
}

// Effects: short WAV files, as their screens use them.
void WriteEffect(int no, TTrack& t, int bits) {
  Normalise(t, 0.8f);
  char name[16];
  std::snprintf(name, sizeof name, "SE%.3d.wav", no);
  Write(name, EncodeWav(t, bits));
}

void Effect(int no, double seconds, int rate, int bits, void (*make)(TTrack&)) {
  TTrack t(seconds, rate, 1);
  make(t);
  WriteEffect(no, t, bits);
}

// A tonal effect: a few notes of one wave, each with its own release.
struct TBlip {
  int no;
  double seconds;
  int rate, bits;
  TWave wave;
  double attack;
  std::vector<std::pair<TNote, double>> notes;
};

void Effects() {
  const TBlip blips[] = {
      {102, 0.06, 44100, 16, TWave::Sine, 0.001, {{{0, 0.02, 96, 1}, 0.03}}},  // click: a short bright tick
      {105, 0.15, 44100, 16, TWave::Triangle, 0.002, {{{0, 0.04, 84, 1}, 0.02}, {{0.06, 0.05, 88, 1}, 0.03}}},  // tag
      {107, 0.25, 44100, 16, TWave::Sine, 0.005, {{{0, 0.08, 79, 1}, 0.05}, {{0.09, 0.1, 76, 1}, 0.06}}},       // page
      {110, 0.3, 22050, 8, TWave::Square, 0.003, {{{0, 0.1, 50, 1}, 0.02}, {{0.12, 0.12, 46, 1}, 0.05}}},  // refused
      {111, 0.5, 44100, 16, TWave::Sine, 0.001, {{{0, 0.05, 88, 1}, 0.4}, {{0, 0.05, 95, 0.6f}, 0.4}}},  // "$": a coin
      {114, 0.04, 44100, 16, TWave::Triangle, 0.001, {{{0, 0.01, 91, 1}, 0.02}}},  // list scroll tick
      {124, 0.04, 44100, 16, TWave::Triangle, 0.001, {{{0, 0.01, 86, 1}, 0.02}}},  // chart scroll tick
      {901, 0.4, 44100, 16, TWave::Sine, 0.002, {{{0, 0.1, 81, 1}, 0.2}, {{0.08, 0.1, 76, 1}, 0.2}}},  // backlog chime
      {904, 0.12, 44100, 16, TWave::Square, 0.002, {{{0, 0.05, 93, 1}, 0.04}}},                        // save slot blip
      // the scenes' own
      {201, 0.8, 22050, 16, TWave::Square, 0.002, {{{0, 0.1, 31, 1}, 0.6}, {{0.02, 0.1, 36, 0.7f}, 0.5}}},  // explosion
      {202, 1.6, 44100, 16, TWave::Sine, 0.05, {{{0, 0.7, 76, 1}, 0.05}, {{0.75, 0.7, 81, 1}, 0.1}}},       // siren
      {203, 0.7, 44100, 16, TWave::Square, 0.002,
       {{{0, 0.06, 88, 1}, 0.01}, {{0.12, 0.18, 88, 1}, 0.01}, {{0.4, 0.06, 88, 1}, 0.01}}},  // telegraph
      {204, 0.9, 22050, 16, TWave::Triangle, 0.001, {{{0, 0.05, 33, 1}, 0.4}, {{0.45, 0.05, 31, 1}, 0.4}}},  // guns
  };
  for (const TBlip& b : blips) {
    TTrack t(b.seconds, b.rate, 1);
    for (auto& [note, release] : b.notes) PlayNote(t, note, b.wave, 0, b.attack, release);
    WriteEffect(b.no, t, b.bits);
  }
  // destroyed: a deep boom with a rumble
  Effect(120, 0.9, 44100, 16, [](TTrack& t) {
    uint32_t seed = 3;
    Kick(t, 0, 1);
    Kick(t, 0.05, 0.7f);
    Snare(t, 0, 0.5f, seed);
  });
  // attack on the ground: two gun cracks
  Effect(121, 0.4, 44100, 16, [](TTrack& t) {
    uint32_t seed = 5;
    Snare(t, 0, 1, seed);
    Snare(t, 0.18, 0.8f, seed);
  });
  // air: a machine-gun rattle
  Effect(122, 0.5, 44100, 16, [](TTrack& t) {
    uint32_t seed = 9;
    for (int i = 0; i < 8; ++i) Snare(t, i * 0.055, 0.6f, seed);
  });
  // bombs: a falling whistle, then the blast
  Effect(123, 1.0, 44100, 16, [](TTrack& t) {
    double phase = 0;
    for (int i = 0; i < t.rate / 2; ++i) {
      double s = double(i) / t.rate;
      phase += (1400 - 1600 * s) / t.rate;
      t.Add(i, float(0.3 * std::sin(2 * 3.14159265 * phase)));
    }
    uint32_t seed = 13;
    Kick(t, 0.5, 1);
    Snare(t, 0.5, 0.6f, seed);
  });
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soundgen <out>\n");
    return 2;
  }
  gDir = std::string(argv[1]) + "/sound";
  TitleMusic();
  MapMusic();
  BattleMusic();
  SceneMusic();
  Voices();
  Effects();
  return 0;
}
