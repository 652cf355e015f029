#include "media/gl/video_memory.h"

#include <utility>

#include "core/never_destroyed.h"
#include "core/video/driver.h"

namespace qlm::gl {
namespace {

/// A game's own objects may free their pictures as the program ends.
VideoMemory& SetAsideSurfaces() {
  static NeverDestroyed<VideoMemory> surfaces;
  return *surfaces;
}

void Forget(SDL_Surface* surface) { SetAsideSurfaces().erase(surface); }

}  // namespace

void SetAside(VideoMemory surfaces) {
  // With the flags left on, SDL would call on a video driver that is no more.
  for (const auto& entry : surfaces) entry.first->flags &= ~kHardware;
  SetAsideSurfaces() = std::move(surfaces);
  WatchFreedSurfaces(Forget);
}

VideoMemory TakeBack() {
  VideoMemory surfaces = std::exchange(SetAsideSurfaces(), {});
  for (const auto& entry : surfaces) entry.first->flags |= kHardware;
  return surfaces;
}

}  // namespace qlm::gl
