/*
 * Keeps the driver's one state in static storage, empty until it is filled, and answers questions
 * about its window and screen. `SoftwareView` clears surfaces' hardware flags for a scope.
 */
#include "media/gl/device.h"

#include <cassert>

#include "core/never_destroyed.h"

namespace qlm::gl {
namespace {

constinit NeverDestroyed<std::optional<Device>> storage;

}  // namespace

constinit std::optional<Device>& device = *storage;

bool HasDevice() { return device.has_value(); }

Device& TheDevice() {
  assert(device);
  return *device;
}

Window* TheWindow() { return device && device->window ? &*device->window : nullptr; }

bool IsScreen(const SDL_Surface* surface) {
  const Window* window = TheWindow();
  return window && surface == window->screen.get();
}

SoftwareView::SoftwareView(SDL_Surface* first, SDL_Surface* second)
    : surfaces_{first, second == first ? nullptr : second} {
  for (int i = 0; i < 2; ++i) {
    if (!surfaces_[i]) continue;
    // Notes which bits were really set, so views can nest: an inner one finds none, puts none
    // back, and leaves that to the outer.
    taken_[i] = surfaces_[i]->flags & kHardware;
    surfaces_[i]->flags &= ~kHardware;
  }
}

SoftwareView::~SoftwareView() {
  // Only these bits: SDL may have changed others meanwhile, such as its run-length encoding.
  for (int i = 0; i < 2; ++i) {
    if (surfaces_[i]) surfaces_[i]->flags |= taken_[i];
  }
}

}  // namespace qlm::gl
