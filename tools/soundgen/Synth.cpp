/*
 * Synthesises notes, drums and sung vowels as float samples and packs the result into Ogg Vorbis
 * or WAV bytes held in memory. The instruments mix into a track's interleaved buffer through Add,
 * which sums, so sounds may overlap and the total may pass 1.0. Normalise therefore belongs after
 * the last sound and before encoding, since both encoders clip whatever lies outside -1 to 1.
 * Noise draws on a seed the caller owns, so the same calls with the same starting seed repeat the
 * same samples.
 */
#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Note 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz.
double Freq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
double Osc(TWave w, double phase) {
  // Phase counts cycles, not radians; only its fraction selects the point in the wave.
  double x = phase - std::floor(phase);
  switch (w) {
    case TWave::Sine:
      return std::sin(2 * kPi * x);
    case TWave::Square:
      return x < 0.5 ? 0.6 : -0.6;
    case TWave::Saw:
      return 2 * x - 1;
    case TWave::Triangle:
      return 4 * std::abs(x - 0.5) - 1;
    case TWave::Organ:
      return 0.6 * std::sin(2 * kPi * x) + 0.3 * std::sin(4 * kPi * x) + 0.15 * std::sin(6 * kPi * x);
  }
  return 0;
}
float Noise(uint32_t& seed) {
  // Relies on unsigned wraparound; the signed reading of the result is then scaled to -1..1.
  seed = seed * 1664525u + 1013904223u;
  return float(int32_t(seed)) / 2147483648.0f;
}
}  // namespace

// Seconds are cut to whole frames before multiplying by the channels, so the buffer never ends in
// a partial frame.
TTrack::TTrack(double seconds, int r, int c) : rate(r), channels(c), data(std::size_t(seconds * r) * c, 0.0f) {}

void TTrack::Add(int f, float v, float pan) {
  // Frames outside the track are dropped, so a sound may start early or ring past the end without
  // a check by its caller.
  if (f < 0 || f >= Frames()) return;
  if (channels == 1) {
    data[std::size_t(f)] += v;
    return;
  }
  // Pan runs from -1 (left) to 1 (right); at 0 a value of 1.0 puts 0.5 in each channel.
  data[2 * std::size_t(f)] += v * (1 - pan) * 0.5f;
  data[2 * std::size_t(f) + 1] += v * (1 + pan) * 0.5f;
}

void PlayNote(TTrack& t, const TNote& n, TWave w, float pan, double attack, double release) {
  // Zero or a negative note number is a rest.
  if (n.midi <= 0) return;
  double f = Freq(n.midi);
  int first = int(n.start * t.rate), count = int((n.length + release) * t.rate);
  for (int i = 0; i < count; ++i) {
    double s = double(i) / t.rate;
    // Rises from 0 to 1 over the attack, sinks to about 0.7 by the end of the length, then fades
    // to 0 over the release.
    double env = s < attack     ? s / attack
                 : s < n.length ? 1.0 - 0.3 * (s - attack) / std::max(n.length, 0.01)
                                : 0.7 * std::max(0.0, 1 - (s - n.length) / release);
    t.Add(first + i, float(Osc(w, f * s) * env * n.gain), pan);
  }
}

double PlayLine(TTrack& t, double start, double beat, const std::vector<std::pair<int, double>>& line, TWave w,
                float gain, float pan) {
  double at = start;
  for (auto [midi, beats] : line) {
    // Sounds for nine tenths of its slot to separate repeated notes: 2 beats of 0.5 s hold for 0.9
    // s, yet the next starts after 1 s. The returned time lets another line follow on.
    PlayNote(t, {at, beats * beat * 0.9, midi, gain}, w, pan);
    at += beats * beat;
  }
  return at;
}

void Kick(TTrack& t, double at, float gain) {
  int first = int(at * t.rate);
  double phase = 0;
  for (int i = 0; i < t.rate / 5; ++i) {
    double s = double(i) / t.rate;
    // The pitch drops from 170 Hz towards 50 Hz, so phase is summed sample by sample to keep the
    // wave continuous.
    phase += (50 + 120 * std::exp(-s * 30)) / t.rate;
    t.Add(first + i, float(std::sin(2 * kPi * phase) * std::exp(-s * 12) * gain));
  }
}

void Snare(TTrack& t, double at, float gain, uint32_t& seed) {
  int first = int(at * t.rate);
  for (int i = 0; i < t.rate / 6; ++i) {
    double s = double(i) / t.rate;
    double body = std::sin(2 * kPi * 190 * s) * std::exp(-s * 30);
    t.Add(first + i, float((0.6 * Noise(seed) * std::exp(-s * 22) + 0.4 * body) * gain));
  }
}

void Normalise(TTrack& t, float peak) {
  float m = 0;
  for (float v : t.data) m = std::max(m, std::abs(v));
  // A silent track stays as it is, which avoids dividing by zero.
  if (m <= 0) return;
  for (float& v : t.data) v *= peak / m;
}

// Pitch must be above zero, because the harmonic loop ends only when h * f reaches 4000.
void Speak(TTrack& t, double start, double pitch, const std::string& vowels, double syllable, float gain) {
  // formant pairs of a, i, u, e, o
  auto formants = [](char v) -> std::pair<double, double> {
    switch (v) {
      case 'a':
        return {800, 1200};
      case 'i':
        return {300, 2300};
      case 'u':
        return {350, 1300};
      case 'e':
        return {500, 1900};
      // Takes 'o' and any other character except the space, which Speak handles as a pause.
      default:
        return {500, 850};
    }
  };
  double at = start;
  for (std::size_t k = 0; k < vowels.size(); ++k) {
    char v = vowels[k];
    if (v == ' ') {
      at += syllable * 0.6;
      continue;
    }
    auto [f1, f2] = formants(v);
    int first = int(at * t.rate), count = int(syllable * t.rate);
    // the pitch falls over the phrase and wavers a little within the syllable
    double f0 = pitch * (1.1 - 0.25 * double(k) / double(vowels.size()));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
      double s = double(i) / t.rate;
      // Half a sine starts and ends each syllable at silence, so neighbours join without a click.
      double env = std::sin(kPi * s / syllable);
      double f = f0 * (1 + 0.03 * std::sin(2 * kPi * 5 * s));
      phase += f / t.rate;
      double out = 0;
      // harmonics weighted by their closeness to the two formants
      for (int h = 1; h * f < 4000; ++h) {
        double hf = h * f;
        double w = 1.0 / (1 + std::pow((hf - f1) / 120, 2)) + 0.6 / (1 + std::pow((hf - f2) / 160, 2));
        out += w * std::sin(2 * kPi * h * phase) / h;
      }
      t.Add(first + i, float(out * env * gain));
    }
    at += syllable;
  }
}

std::vector<uint8_t> EncodeOgg(const TTrack& t, float quality) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Settings the encoder rejects end the program; no empty result is returned.
  if (vorbis_encode_init_vbr(&vi, t.channels, t.rate, quality) != 0) std::abort();
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "tavrin soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 20261219);  // fixed serial: the same build writes the same bytes
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  // The three headers go first, in this order, and are flushed so that audio begins on a new page.
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  auto put = [&](const ogg_page& p) {
    // Copied at once, because the page points into memory the stream reuses.
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &og)) put(og);
  const int frames = t.Frames();
  // The extra pass at the end writes 0 frames, which tells Vorbis the stream is over: 10000 frames
  // go in as 4096, 4096, 1808 and 0.
  for (int at = 0; at <= frames;) {
    int n = std::min(4096, frames - at);
    if (n > 0) {
      float** buf = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < t.channels; ++c)
          buf[c][i] = std::clamp(t.data[std::size_t(at + i) * t.channels + c], -1.0f, 1.0f);
    }
    vorbis_analysis_wrote(&vd, n);
    // One chunk may complete no block or several, so everything ready is drained before more
    // input.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) put(og);
      }
    }
    if (n == 0) break;
    at += n;
  }
  while (ogg_stream_flush(&os, &og)) put(og);
  // The info is cleared last because the encoder state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::vector<uint8_t> EncodeWav(const TTrack& t, int bits) {
  std::vector<uint8_t> w;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(uint8_t(v));
    w.push_back(uint8_t(v >> 8));
  };
  const uint32_t bytes = uint32_t(t.data.size()) * uint32_t(bits / 8);
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // Counts everything after this field: 36 remaining header bytes plus the samples.
  u32(36 + bytes);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(uint16_t(t.channels));
  u32(uint32_t(t.rate));
  u32(uint32_t(t.rate * t.channels * bits / 8));
  u16(uint16_t(t.channels * bits / 8));
  u16(uint16_t(bits));
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  u32(bytes);
  for (float v : t.data) {
    float c = std::clamp(v, -1.0f, 1.0f);
    if (bits == 8) {
      // Eight-bit samples are unsigned around 128, so -1, 0 and 1 become 1, 128 and 255; wider
      // ones are signed, low byte first.
      w.push_back(uint8_t(std::lround(c * 127) + 128));
    } else {
      u16(uint16_t(int16_t(std::lround(c * 32767))));
    }
  }
  return w;
}
