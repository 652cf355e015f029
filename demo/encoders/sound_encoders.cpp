/*
 * Turns samples into complete WAVE and MOD files, held in strings. Both encoders scale through
 * Samples, but WAVE fields are little-endian and the module's 16-bit ones big-endian, so those go
 * through BigEndian16. A module's header is built after its patterns, because it lists them.
 */
#include "encoders/sound_encoders.h"

#include <cmath>

#include "encoders/fields.h"

namespace demo {
namespace {

std::string Samples(int size, const std::vector<double>& samples) {
  // This is 32767 for 2 bytes and 127 for 1. Nothing clamps, so samples must stay within -1 to 1.
  const double peak = std::ldexp(1, 8 * size - 1) - 1;
  std::string bytes;
  for (const double sample : samples) bytes += Numbers(size, {std::lround(sample * peak)});
  return bytes;
}

std::string BigEndian16(std::int64_t value) { return Numbers(1, {value >> 8, value}); }

}  // namespace

std::string EncodeWave(const std::vector<double>& samples, int rate) {
  constexpr int kPcm = 1;
  const std::string data = Samples(2, samples);
  const std::string format =
      Numbers(2, {kPcm, 1}) + Numbers(4, {rate, std::int64_t{rate} * 2}) + Numbers(2, {2, 16});
  const std::string chunks = "WAVEfmt " + Numbers(4, {std::ssize(format)}) + format + "data" +
                             Numbers(4, {std::ssize(data)}) + data;
  // The RIFF size leaves out its own 8 bytes, the tag and the size.
  return "RIFF" + Numbers(4, {std::ssize(chunks)}) + chunks;
}

std::string EncodeModule(const std::vector<double>& instrument, const std::vector<Note>& notes) {
  constexpr std::size_t kPatternSize = 1024;  // 64 rows of 4 cells of 4 bytes.
  constexpr int kFirstInstrumentAtVolume = 0x1C00;

  std::string patterns;
  for (const auto& [row, channel, pitch, volume] : notes) {
    // Row 64, channel 1 gives byte 1028, past the first pattern, so the string grows to 2048 bytes
    // with zeros in the unused cells.
    const auto cell = static_cast<std::size_t>(row * 4 + channel) * 4;
    if (cell >= patterns.size()) patterns.resize((cell / kPatternSize + 1) * kPatternSize);
    // An octave up halves the period: pitch 12 gives 214.
    const std::int64_t period = std::lround(428 / std::exp2(pitch / 12.0));
    patterns.replace(cell, 4, BigEndian16(period) + BigEndian16(kFirstInstrumentAtVolume + volume));
  }
  std::string order;
  while (order.size() < patterns.size() / kPatternSize) order += static_cast<char>(order.size());

  // After the title and the instrument's name: its length in words, tuning, volume and no loop.
  const std::string header = Padded("", 20 + 22) + BigEndian16(std::ssize(instrument) / 2) +
                             Numbers(1, {0, 64, 0, 0, 0, 1});
  return Padded(header, 950) + Numbers(1, {std::ssize(order), 127}) + Padded(order, 128) + "M.K." +
         patterns + Samples(1, instrument);
}

}  // namespace demo
