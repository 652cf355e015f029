#pragma once

// The inner loops of the scaling kernels, each of which makes one row of a result. The kernels run
// the fastest ones that the processor has; the plain ones run on any processor, and every other
// set must give the same bytes as they do.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace qlm {

struct ZoomRows {
  /// result[i] := row[columns[i]] for each column.
  void (*pick8)(const Uint8* row, std::span<const int> columns, Uint8* result);
  void (*pick32)(const Uint32* row, std::span<const int> columns, Uint32* result);

  /// Filters across: channel k of pixel i of the result is Blend (kernel.h) of channel k of
  /// left[columns[i]] and of right[columns[i]], by fractions[4 * i + k]. `right` is `left` or the
  /// pixel after it.
  void (*blend_across)(const Uint32* left, const Uint32* right, std::span<const int> columns,
                       const std::int16_t* fractions, std::int16_t* result);

  /// Filters down: each channel of the result's `pixels` pixels is Blend of its `upper` and its
  /// `lower`, by `fraction`.
  void (*blend_down)(const std::int16_t* upper, const std::int16_t* lower, std::int16_t fraction,
                     std::size_t pixels, Uint32* result);
};

/// Loops of plain C++.
extern const ZoomRows kPlainZoomRows;

/// The loops that ZoomSurface8 and ZoomSurface32 run on this processor.
const ZoomRows& FastZoomRows();

/// ZoomSurface8 and ZoomSurface32 of Quillmar_IScreenFX, with the loops of `rows`.
int ZoomPixels8(const ZoomRows& rows, const SDL_Surface& source, const SDL_Rect& from,
                SDL_Surface& target, const SDL_Rect& to, bool flip_x, bool flip_y);
int ZoomPixels32(const ZoomRows& rows, const SDL_Surface& source, const SDL_Rect& from,
                 SDL_Surface& target, const SDL_Rect& to, bool flip_x, bool flip_y, bool smooth);

}  // namespace qlm
