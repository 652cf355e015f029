#pragma once

#include <Quillmar/Api.h>

/// The video service. It has no operations: the window is Quillmar_Main::SetVideoMode's.
class QUILLMAR_API Quillmar_IVideo {
 public:
  Quillmar_IVideo();
  ~Quillmar_IVideo();
  Quillmar_IVideo(const Quillmar_IVideo&) = delete;
  Quillmar_IVideo& operator=(const Quillmar_IVideo&) = delete;
};

extern QUILLMAR_API Quillmar_IVideo* IVideo;
