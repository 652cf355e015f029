#include "skin/sounds.h"

#include <cmath>
#include <numbers>

#include "encoders/sound_encoders.h"

namespace demo {
namespace {

/// A tone of `period` samples, with a little of its octave, that fades away within `length`.
std::vector<double> Pluck(int length, double period, double loudness) {
  std::vector<double> samples;
  for (int i = 0; i < length; ++i) {
    const double phase = 2 * std::numbers::pi * i / period;
    const double envelope = std::pow(1 - static_cast<double>(i) / length, 3);
    samples.push_back(loudness * envelope * (0.8 * std::sin(phase) + 0.2 * std::sin(2 * phase)));
  }
  return samples;
}

}  // namespace

std::string Click() {
  constexpr int kRate = 22050;
  return EncodeWave(Pluck(kRate / 25, 20, 0.35), kRate);
}

std::string Tune() {
  // Three broken chords over their roots, and a fourth that is struck at once.
  constexpr int kChords[][4] = {{0, 7, 12, 16}, {-3, 4, 12, 16}, {-7, 5, 9, 14}};
  constexpr int kFigure[] = {0, 1, 2, 3, 2, 1, 2, 3};
  std::vector<Note> notes;
  int row = 0;
  for (const auto& chord : kChords) {
    for (const int voice : kFigure) {
      notes.push_back({row, voice, chord[voice], voice == 0 ? 28 : 18});
      row += 2;
    }
  }
  for (int voice = 0; voice < 4; ++voice) notes.push_back({row, voice, kChords[0][voice], 16});
  return EncodeModule(Pluck(16000, 32, 1), notes);
}

}  // namespace demo
