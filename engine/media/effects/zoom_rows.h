#pragma once

// The inner loops of the scaling kernels, each of which makes one row of a result. The kernels run
// the fastest ones that the processor has; the plain ones run on any processor, and every other
// set must give the same bytes as they do.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qlm {

/// The source columns that each row of a result is made from, worked out once for all its rows.
struct ColumnPlan {
  std::vector<int> columns;  ///< One for each pixel of a row.
  int neighbour = 0;  ///< From a column to the one that blend_across filters it with: -1, 0 or 1.

  // Filled by the loops that prepare plans: for each group of a register's worth of columns,
  // the first source pixel of a window that holds them all, or -1 when they lie too far apart;
  // and the place of each column in its window.
  std::vector<int> windows;
  std::vector<Uint8> places;
};

struct ZoomRows {
  /// Completes a plan for rows of `width` pixels of `pixel_size` bytes; null where the loops
  /// need nothing but the columns.
  void (*prepare)(ColumnPlan& plan, int width, int pixel_size);

  /// result[i] := row[columns[i]] for each column.
  void (*pick8)(std::span<const Uint8> row, const ColumnPlan& plan, Uint8* result);
  void (*pick32)(std::span<const Uint32> row, const ColumnPlan& plan, Uint32* result);

  /// Filters across: channel k of pixel i of the result is Blend (kernel.h) of channel k of
  /// row[columns[i]] and of row[columns[i] + neighbour], by fractions[4 * i + k].
  void (*blend_across)(std::span<const Uint32> row, const ColumnPlan& plan,
                       const std::int16_t* fractions, std::int16_t* result);

  /// Filters down: each channel of the result's `pixels` pixels is Blend of its `upper` and its
  /// `lower`, by `fraction`.
  void (*blend_down)(const std::int16_t* upper, const std::int16_t* lower, std::int16_t fraction,
                     std::size_t pixels, Uint32* result);
};

/// Loops of plain C++.
extern const ZoomRows kPlainZoomRows;

/// Every set of loops that this processor can run: the plain one first, the fastest last.
std::span<const ZoomRows* const> ZoomRowsOfThisProcessor();

/// ZoomSurface8 and ZoomSurface32 of Quillmar_IScreenFX, with the loops of `rows`.
int ZoomPixels8(const ZoomRows& rows, const SDL_Surface& source, const SDL_Rect& from,
                SDL_Surface& target, const SDL_Rect& to, bool flip_x, bool flip_y);
int ZoomPixels32(const ZoomRows& rows, const SDL_Surface& source, const SDL_Rect& from,
                 SDL_Surface& target, const SDL_Rect& to, bool flip_x, bool flip_y, bool smooth);

}  // namespace qlm
