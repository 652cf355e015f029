#pragma once

#include <Quillmar/VideoLayer.h>

#include <cstdio>
#include <memory>

#include "core/bytes.h"

namespace qlm {

/// Makes a C library's release function the deleter of a std::unique_ptr.
template <auto kRelease>
struct Deleter {
  template <class Handle>
  void operator()(Handle* handle) const {
    kRelease(handle);
  }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, Deleter<SDL_FreeSurface>>;
using StreamPtr = std::unique_ptr<std::FILE, Deleter<std::fclose>>;

using MemoryStreamPtr = std::unique_ptr<SDL_RWops, Deleter<SDL_FreeRW>>;

/// A stream over `bytes`, which must outlive it; or null.
inline MemoryStreamPtr MemoryStream(Bytes bytes) {
  return MemoryStreamPtr(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

}  // namespace qlm
