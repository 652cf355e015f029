#pragma once

// Everything that a game needs, SDL included.

#include <Quillmar/CFont.h>
#include <Quillmar/CSprite.h>
#include <Quillmar/CTile.h>
#include <Quillmar/Console.h>
#include <Quillmar/Cpu.h>
#include <Quillmar/DebugWO.h>
#include <Quillmar/IButton.h>
#include <Quillmar/ICursor.h>
#include <Quillmar/IImage.h>
#include <Quillmar/ILogSystem.h>
#include <Quillmar/INetwork.h>
#include <Quillmar/IPrimitives.h>
#include <Quillmar/IScreenFX.h>
#include <Quillmar/ISoundFX.h>
#include <Quillmar/IStuffDPF.h>
#include <Quillmar/ITimeSystem.h>
#include <Quillmar/IVideo.h>
#include <Quillmar/Main.h>
#include <Quillmar/OpenGL.h>
#include <Quillmar/SimpleWin.h>
#include <Quillmar/VideoLayer.h>
