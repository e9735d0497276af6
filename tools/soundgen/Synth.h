#pragma once
// A tiny synthesiser: notes with envelopes, mixed into float stereo buffers.
#include <cstdint>
#include <string>
#include <vector>

struct TTrack {
  int rate = 44100;
  int channels = 2;
  std::vector<float> data;  // interleaved, -1..1
  explicit TTrack(double seconds, int rate = 44100, int channels = 2);
  int Frames() const { return int(data.size()) / channels; }
  // Adds `v` at frame f, panned -1 (left) .. 1 (right).
  void Add(int f, float v, float pan = 0);
};

enum class TWave { Sine, Square, Saw, Triangle, Organ };

struct TNote {
  double start;   // seconds
  double length;  // seconds
  int midi;       // 69 = A4
  float gain;
};

// Plays a note with an attack/decay envelope.
void PlayNote(TTrack& t, const TNote& n, TWave w, float pan = 0, double attack = 0.01, double release = 0.08);
// Plays a line of notes given as {midi, beats} pairs (midi 0 rests), from `start`.
double PlayLine(TTrack& t, double start, double beat, const std::vector<std::pair<int, double>>& line, TWave w,
                float gain, float pan = 0);
void Kick(TTrack& t, double at, float gain);
void Snare(TTrack& t, double at, float gain, uint32_t& seed);
void Normalise(TTrack& t, float peak);

// A voice-like phrase: syllables of voiced vowels with a pitch contour.
void Speak(TTrack& t, double start, double pitch, const std::string& vowels, double syllable, float gain);

std::vector<uint8_t> EncodeOgg(const TTrack& t, float quality);
std::vector<uint8_t> EncodeWav(const TTrack& t, int bits);
