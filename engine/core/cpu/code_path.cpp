/*
 * Chooses the routine behind OptMemCopy, a shared function pointer for copying memory. A path
 * number is looked up in a constant table, and its routine replaces the current one. Until a
 * selection succeeds, the pointer leads to memmove.
 */
#include "core/cpu/code_path.h"

#include <Quillmar/Cpu.h>

#include <algorithm>
#include <cstring>

#include "core/cpu/copy.h"
#include "core/log.h"

namespace qlm {
namespace {

struct Choice {
  int path;
  CopyRoutine* routine;
  const char* description;
};

// Paths can share a routine and differ just in number and description, as the three Athlon ones
// do. Rows are found by path, so their order is free.
constexpr Choice kChoices[] = {
    {kNormalPath, std::memmove, "normal"},  // Not memcpy: blits within a surface overlap.
    {kMmx1Path, CopyMMX1, "'MMX-I' optimized"},
    {kMmx2Path, CopyMMX2, "'MMX-II' optimized"},
    {kMmx3Path, CopyMMX3, "'MMX-III' optimized"},
    {kMmx4Path, CopyMMX4, "'MMX-IV' optimized"},
    {kMmx5Path, CopyMMX5, "'MMX-V' optimized"},
    {kSse2Path, CopySSE2, "'SSE-2' optimized"},
    {kK7Path, CopyK7, "'K7' optimized"},
    {kAthlonPath, CopyAthlon, "'Athlon' optimized"},
    {kAthlonXpPath, CopyAthlon, "'AthlonXP' optimized"},
    {kBaniasPath, CopyBanias, "'Banias' optimized"},
    {kDothanPath, CopyDothan, "'Dothan' optimized"},
    {kPentium3Path, CopyMMX2, "'PentiumIII' optimized"},
    {kWillamettePath, CopyP4Northwood, "'P4 Willamette' optimized"},
    {kNorthwoodPath, CopyP4Northwood, "'P4 Northwood' optimized"},
    {kPrescottPath, CopyP4Prescott, "'P4 Prescott' optimized"},
    {kPrescottPlusPath, CopyP4Prescott, "'P4 Prescott+' optimized"},
    {kAthlon64Path, CopyAthlon, "'Athlon64' optimized"},
    {kCorePath, CopyMMX1, "'Core/Core2' optimized"},
};

}  // namespace
}  // namespace qlm

using namespace qlm;

// constinit sets the pointer before any constructor of a global object runs, so even those can
// copy through it.
constinit CopyRoutine* OptMemCopy = std::memmove;

bool SelectCodePath(int path) {
  const auto* choice = std::ranges::find(kChoices, path, &Choice::path);
  // The numbers have gaps: 8 is in no row, so it returns false and leaves the earlier routine in
  // place.
  if (choice == std::end(kChoices)) return false;
  OptMemCopy = choice->routine;
  ILogSystem.Msg(kLogWarning, " . Selected %s code path.\n", choice->description);
  return true;
}
