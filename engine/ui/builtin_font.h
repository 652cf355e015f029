#pragma once

// The font that the overlay windows start with, so that they need no package.

#include "core/bytes.h"

namespace qlm {

/// A PNG file for IImage->LoadPNG: the glyphs of '!' to '~' in one row, white with some dark grey
/// on black, in 899x14 RGB pixels whose top and bottom rows are blank. Columns of pure black part
/// them, so Quillmar_CFont::Create makes a font 13 pixels high of the decoded picture.
/// @return Bytes in static storage.
Bytes BuiltinFontPng();

}  // namespace qlm
