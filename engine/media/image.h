#pragma once

#include <Quillmar/IImage.h>

#include "core/handles.h"

namespace qlm {

enum class ImageUse {
  kDrawing,     ///< Fitted to the screen and handed to the renderer.
  kRawMaterial  ///< Left in the block's own format.
};

/// Quillmar_IImage::Load.
SurfacePtr LoadImageBlock(int dpf, const char* name, sHeaderIPF* info, ImageUse use);

}  // namespace qlm
