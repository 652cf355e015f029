#pragma once

namespace qlm {

/// The numbers that SelectCodePath takes. Configuration documents hold them, so they are fixed.
enum CodePath {
  kNormalPath = 0,
  kMmx1Path = 1,
  kMmx2Path = 2,
  kMmx3Path = 3,
  kMmx4Path = 4,
  kMmx5Path = 5,
  kSse2Path = 6,
  kK7Path = 7,
  kAthlonPath = 10,
  kAthlonXpPath = 11,
  kBaniasPath = 12,
  kDothanPath = 13,
  kPentium3Path = 14,
  kWillamettePath = 15,
  kNorthwoodPath = 16,
  kPrescottPath = 17,
  kPrescottPlusPath = 18,
  kAthlon64Path = 19,
  kCorePath = 20,
};

}  // namespace qlm
