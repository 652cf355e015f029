/*
 * Holds the global pointer to the video interface and logs the interface's creation and deletion.
 */
#include <Quillmar/IVideo.h>

#include "core/log.h"

using namespace qlm;

Quillmar_IVideo* IVideo = nullptr;

Quillmar_IVideo::Quillmar_IVideo() { ILogSystem.Msg(kLogInfo, " . [IVideo] Interfaz created.\n"); }

Quillmar_IVideo::~Quillmar_IVideo() { ILogSystem.Msg(kLogInfo, " . [IVideo] Interfaz deleted.\n"); }
