#pragma once

// The effects, worked out pixel by pixel. Each takes an area that lies inside `source`, which has
// at least 8 bits, and gives a new surface or null.

#include "core/handles.h"

namespace qlm {

SurfacePtr MirroredLeftRight(SDL_Surface& source, const SDL_Rect& area);
SurfacePtr MirroredUpDown(SDL_Surface& source, const SDL_Rect& area);

/// A negative size mirrors; its fraction is dropped.
SurfacePtr Scaled(SDL_Surface& source, const SDL_Rect& area, bool smooth, double width,
                  double height);

SurfacePtr Rotated(SDL_Surface& source, const SDL_Rect& area, bool smooth, double angle,
                   double zoom);

}  // namespace qlm
