#pragma once

// Everything that a game needs, SDL included.

#include <Quillmar/Cpu.h>
#include <Quillmar/ILogSystem.h>
#include <Quillmar/IStuffDPF.h>
#include <Quillmar/ITimeSystem.h>
#include <Quillmar/IVideo.h>
#include <Quillmar/Main.h>
#include <Quillmar/VideoLayer.h>
