#include "core/cpu/processor_model.h"

#include <algorithm>
#include <span>

namespace qlm {
namespace {

struct Signature {
  unsigned family;
  unsigned model;
  unsigned extended_model;

  explicit Signature(std::uint32_t bits)
      : family(bits >> 8 & 0xF), model(bits >> 4 & 0xF), extended_model(bits >> 16 & 0xF) {}
};

/// A set of the numbers 0 to 15.
using Nibbles = unsigned;
constexpr Nibbles kAny = 0xFFFF;

template <class... Numbers>
constexpr Nibbles Of(Numbers... numbers) {
  return ((1U << numbers) | ...);
}

/// In the names, $f, $m and $e stand for the family, the model and the extended model.
struct Row {
  Nibbles families;
  Nibbles models;
  Nibbles extended_models;
  CodePath code_path;
  std::string_view name;
  std::string_view log_name = name;

  bool Matches(const Signature& cpu) const {
    return (families >> cpu.family & models >> cpu.model & extended_models >> cpu.extended_model) &
           1;
  }
};

constexpr Row kUnknownFamily = {
    kAny, kAny, kAny, kNormalPath, "- Family $f - Model $e-$m", "- Family $f - Model: $e-$m "};

// The first row that matches holds.
constexpr Row kAmd[] = {
    {Of(5), Of(0, 1, 2, 3, 6, 7), kAny, kNormalPath, "- K6 "},
    {Of(5), Of(8), kAny, kNormalPath, "- K6-2 "},
    {Of(5), Of(9), kAny, kNormalPath, "- K6-III "},
    {Of(5), kAny, kAny, kNormalPath, "- K5/K6 (Model $m) ", "- K5/K6 ($m) "},
    {Of(6), Of(1, 2, 4), kAny, kAthlonPath, "- Athlon "},
    {Of(6), Of(3), kAny, kAthlonPath, "- Duron(A) "},
    {Of(6), Of(6), kAny, kAthlonXpPath, "- AthlonXP(A) "},
    {Of(6), Of(7), kAny, kAthlonXpPath, "- Duron(B) "},
    {Of(6), Of(8), kAny, kAthlonXpPath, "- Sempron "},
    {Of(6), Of(10), kAny, kAthlonXpPath, "- AthlonXP(B) "},
    {Of(6), kAny, kAny, kAthlonPath, "- Duron/Athlon (Model $m) ", "- Duron/Athlon ($m)"},
    {Of(15), Of(2), kAny, kAthlon64Path, "- Phenom X3/X4 ", "- Phenom X3/X4"},
    {Of(15), Of(3, 11), kAny, kAthlon64Path, "- Athlon X2 "},
    {Of(15), kAny, kAny, kAthlon64Path, "- Athlon64 (Model $e-$m) ", "- Athlon64 ($e-$m)"},
    kUnknownFamily,
};

constexpr Row kIntel[] = {
    {Of(5), kAny, kAny, kNormalPath, "- Pentium "},
    {Of(6), Of(0, 1), kAny, kNormalPath, "- Pentium Pro "},
    {Of(6), Of(2, 4, 11), kAny, kNormalPath, "- Pentium (Model $e-$m) ", "- Pentium ($e-$m) "},
    {Of(6), Of(3, 5), Of(1), kCorePath, "- Core i5 (Arrandale) "},
    {Of(6), Of(3, 5), kAny, kNormalPath, "- Pentium II "},
    {Of(6), Of(6), Of(1), kCorePath, "- Core 2 Single core "},
    {Of(6), Of(6), kAny, kNormalPath, "- Celeron "},
    {Of(6), Of(7, 8), Of(1), kCorePath, "- Core 2 Dual core "},
    {Of(6), Of(7, 8), kAny, kPentium3Path, "- Pentium III "},
    {Of(6), Of(9), kAny, kBaniasPath, "- Banias "},
    {Of(6), Of(10), kAny, kCorePath, "- Core i7 (Sandy Bridge) "},
    {Of(6), Of(12), Of(1), kCorePath, "- Core i7 (Westmere) "},
    {Of(6), Of(12), kAny, kBaniasPath, "- Atom "},
    {Of(6), Of(13), kAny, kDothanPath, "- Dothan "},
    {Of(6), Of(14), Of(1), kCorePath, "- Core i7 (Nehalem) "},
    {Of(6), Of(14), kAny, kCorePath, "- Core Duo "},
    {Of(6), Of(15), kAny, kCorePath, "- Core 2 Duo "},
    {Of(15), Of(0, 1), kAny, kNormalPath, "- Pentium 4(Willamette) "},
    {Of(15), Of(2), kAny, kNorthwoodPath, "- Pentium 4(Northwood) "},
    {Of(15), Of(3), kAny, kPrescottPath, "- Pentium 4(Prescott) "},
    {Of(15), Of(4), kAny, kPrescottPlusPath, "- Pentium 4(Prescott+) "},
    {Of(15), Of(6), kAny, kPrescottPlusPath, "- Pentium 4(DualCore) "},
    {Of(15), kAny, kAny, kNormalPath, "- Pentium 4 (Model $e-$m) ", "- Pentium 4 ($e-$m) "},
    kUnknownFamily,
};

std::string FillIn(std::string_view pattern, const Signature& cpu) {
  const std::pair<std::string_view, unsigned> fields[] = {
      {"$f", cpu.family}, {"$m", cpu.model}, {"$e", cpu.extended_model}};
  std::string text(pattern);
  for (const auto& [mark, number] : fields) {
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), std::to_string(number));
  }
  return text;
}

ProcessorModel LookUp(const std::string& brand, std::span<const Row> rows, const Signature& cpu) {
  const Row& row = *std::ranges::find_if(rows, [&](const Row& each) { return each.Matches(cpu); });
  return {brand + " " + FillIn(row.name, cpu), brand + " processor " + FillIn(row.log_name, cpu),
          row.code_path};
}

}  // namespace

ProcessorModel IdentifyProcessor(std::string_view vendor, std::uint32_t signature) {
  const Signature cpu(signature);
  if (vendor.starts_with('A')) return LookUp("AMD", kAmd, cpu);
  if (vendor.starts_with('G')) return LookUp("INTEL", kIntel, cpu);

  const std::string brand = std::string(vendor) + " ";
  return {brand + FillIn(kUnknownFamily.name, cpu),
          brand + FillIn(kUnknownFamily.log_name, cpu) + " ", kNormalPath};
}

}  // namespace qlm
