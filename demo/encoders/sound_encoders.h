#pragma once

// The simplest files that "SND" and "MUS" blocks can hold. Samples run from -1 to 1.

#include <string>
#include <vector>

namespace demo {

/// A mono WAVE file of 16 bits.
std::string EncodeWave(const std::vector<double>& samples, int rate);

struct Note {
  int row;      ///< Eight to the second, counted through all patterns.
  int channel;  ///< 0 to 3; 0 and 3 sound on the left.
  int pitch;    ///< In semitones, from -12 to 23; at 0 the instrument plays 8287 samples a second.
  int volume;   ///< 0 to 64.
};

/// A four-channel MOD file with one instrument.
std::string EncodeModule(const std::vector<double>& instrument, const std::vector<Note>& notes);

}  // namespace demo
