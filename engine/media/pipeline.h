#pragma once

// The way from a stored picture to a surface that is ready to draw, which all loaders share:
// MakeSurface or MakeKeyedSurface, then FitToScreen, then Upload or, to keep it, Picture.

#include "core/handles.h"
#include "core/log.h"
#include "media/blocks/stored_picture.h"

namespace qlm {

/// How the loaders differ in what they make of a block's alpha and colour key.
struct KeyingRules {
  bool alpha_channel_always_holds;  ///< Otherwise only with a stored alpha of 255.
  bool reduces_32_bits;             ///< To 24, when there is no alpha channel.
};

constexpr KeyingRules kImageRules = {.alpha_channel_always_holds = false, .reduces_32_bits = false};
constexpr KeyingRules kSheetRules = {.alpha_channel_always_holds = true, .reduces_32_bits = true};

/// The pixels and the palette, as they are stored; or null.
SurfacePtr MakeSurface(const StoredPicture& picture);

/// The same with the stored alpha and colour key in force.
SurfacePtr MakeKeyedSurface(const StoredPicture& picture, const KeyingRules& rules);

/// Converts to the screen's format, keeping alpha and key. A failure leaves `surface` as it is.
bool ConvertToDisplayFormat(SurfacePtr& surface);

/// The same when Quillmar_NeedsDisplayFormat says so.
/// @param source Under which an alpha channel is remarked on; null for not at all.
void FitToScreen(SurfacePtr& surface, const LogSource* source);

/// Hands a finished surface to the renderer.
void Upload(SDL_Surface& surface);

}  // namespace qlm
