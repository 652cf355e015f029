/*
 * Turns stored image blocks and PNG data in memory into SDL surfaces that are ready to draw. Both
 * Load methods end in LoadImageBlock, which parses, keys and fits the picture and answers null on
 * failure; LoadPNG takes the same last steps without a package. The public methods release the
 * smart pointer, so the caller owns the surface.
 */
#include "media/image.h"

#include <SDL_image.h>

#include <cstdio>
#include <new>

#include "media/blocks/picture_blocks.h"
#include "media/pipeline.h"
#include "media/resource.h"
#include "media/surface.h"

namespace qlm {
namespace {

sHeaderIPF Describe(const StoredPicture& picture, const char* name) {
  sHeaderIPF info = {.width = picture.width,
                     .height = picture.height,
                     .bpp = static_cast<Uint8>(picture.format.depth),
                     .alpha = picture.format.alpha,
                     .colorkey = static_cast<Sint32>(picture.format.color_key),
                     .name = ""};
  std::snprintf(info.name, sizeof info.name, "%s", name);
  return info;
}

}  // namespace

SurfacePtr LoadImageBlock(int dpf, const char* name, sHeaderIPF* info, ImageUse use) try {
  if (dpf <= 0) return nullptr;
  const LogSource source("IImage->Load('%s','%s',0x%jx)", PackageName(dpf), Shown(name),
                         Shown(info));
  const LoadedBlock block(dpf, "IMG", name);
  const std::optional<StoredPicture> picture = ParseImageBlock(block.bytes());
  // A missing block is parsed too, so one test covers both failures and the block itself then
  // picks the message.
  if (!picture) {
    source.Error("%s", block ? kDamagedBlock : "image not found.");
    return nullptr;
  }
  SurfacePtr surface = MakeKeyedSurface(*picture, kImageRules);
  if (!surface) return nullptr;

  // An 8-bit picture keeps its own format even for drawing; it is only warned about.
  if (picture->format.depth == 8) {
    source.Warning("8bits surface loaded, it could be a different screen format.");
  } else if (use == ImageUse::kDrawing) {
    FitToScreen(surface, &source);
  }
  // Has to follow the fitting, which may put another surface in place of this one.
  if (use == ImageUse::kDrawing) Upload(*surface);
  // Describes the stored picture, not the fitted surface: a 16-bit block on a 32-bit screen still
  // reports 16.
  if (info) *info = Describe(*picture, name);
  return surface;
} catch (const std::bad_alloc&) {
  LogOutOfMemory("IImage->Load()");
  return nullptr;
}

}  // namespace qlm

using namespace qlm;

Quillmar_IImage* IImage = nullptr;

Quillmar_IImage::Quillmar_IImage() { ILogSystem.Msg(kLogInfo, " . [IImage] Interfaz created.\n"); }

Quillmar_IImage::~Quillmar_IImage() { ILogSystem.Msg(kLogInfo, " . [IImage] Interfaz deleted.\n"); }

SDL_Surface* Quillmar_IImage::Load(int dpf, const char* name, sHeaderIPF* info) {
  return LoadImageBlock(dpf, name, info, ImageUse::kDrawing).release();
}

SDL_Surface* Quillmar_IImage::Load(const char* dpf_path, const char* name, sHeaderIPF* info) {
  // The temporary package lives until this statement ends, so it outlasts the nested Load.
  return Load(OpenPackage(dpf_path).handle(), name, info);
}

SDL_Surface* Quillmar_IImage::LoadPNG(const char* data, int size) {
  if (!data || size <= 0) return nullptr;
  const MemoryStreamPtr stream = MemoryStream(AsBytes({data, static_cast<std::size_t>(size)}));
  SurfacePtr surface(stream ? IMG_LoadPNG_RW(stream.get()) : nullptr);
  if (!surface) return nullptr;

  SetSurfaceKey(*surface, kNoColorKey);
  FitToScreen(surface, nullptr);
  Upload(*surface);
  return surface.release();
}
