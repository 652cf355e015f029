#pragma once

// What a change that was cut short, by a kill or a power cut, can leave of a package, and how it
// is made whole again.

#include "core/platform/files.h"

namespace qlm {

enum class Mending {
  kWhole,      ///< The package passes its check, and no change of it was cut short.
  kCompleted,  ///< The deletion that the header notes was carried out, and the package sealed.
  kCutBack,    ///< Blocks appended after the last seal were cut off.
  kDamaged,    ///< It fails its check, and no cut-short change explains how.
};

/// Checks a version 4 package and mends what a cut-short save of the engine left. Needs the
/// file's exclusive lock and write access, unless it is whole. A failed read counts as damage.
Mending Mend(platform::File& file);

/// What Mend would do, without writing: a package that only wants mending can be read as the
/// cut-short save left it, which is its old or its new content.
Mending Examine(platform::File& file);

/// Tells the log how the package at `path` was mended.
void LogMended(const char* path, Mending mending);

}  // namespace qlm
