#pragma once

#include <Quillmar/Api.h>
#include <Quillmar/VideoLayer.h>

#include <cstdarg>
#include <memory>

class cConsole;
class cDebugWO;

namespace qlm {
struct MainState;
}

/// Values of sConfig::renderer. Where the host lacks the window driver, its own one stands in.
enum {
  RENDER_DEFAULT = 1,  ///< The driver that SDL is running.
  RENDER_WINDIB = 2,
  RENDER_DIRECTX = 4,
  RENDER_X11 = 8,
  RENDER_FBCON = 16,
  RENDER_OPENGL = 64,
  RENDER_QUARTZ = 128
};

/// Values of sConfig::accel.
enum {
  ACCEL_SOFTWARE = 1,
  ACCEL_HARDSMOOTH = 2,  ///< Video memory, double-buffered.
  ACCEL_HARDSPEED = 3    ///< Video memory, single-buffered.
};

/// Values of sConfig::window.
enum { WINDOW_FULLSCREEN = 0, WINDOW_NORMAL = 1, WINDOW_NOFRAME = 2 };

/// The main object: it starts and stops the engine, opens the window and paces the frame loop.
/// A game calls Init, SetVideoMode, Update again and again, and Quit, all on one thread.
class QUILLMAR_API Quillmar_Main {
 public:
  /// How the game runs. The audio fields are for the game to open the audio device with.
  struct sConfig {
    const char* title;   ///< Window caption.
    SDL_Surface* icon;   ///< Window icon or null. Quit frees the main object's.
    Sint8 mtfriendly;    ///< Milliseconds of sleep at the end of Update.
    Uint8 renderer;      ///< A RENDER_ code.
    Uint8 accel;         ///< An ACCEL_ code.
    Uint8 window;        ///< A WINDOW_ code.
    Uint8 colordepth;    ///< Bits per pixel; 0 for the desktop's.
    Uint16 resolutionx;  ///< Screen width.
    Uint16 resolutiony;  ///< Screen height.
    Uint8 enable;        ///< 1 for audio, 0 for none.
    Sint32 format;       ///< AUDIO_S8 or AUDIO_S16LSB.
    Sint32 frequency;    ///< Samples per second.
    Sint32 mode;         ///< Audio channels.
    Sint32 buffer;       ///< Audio buffer in bytes.
    Uint8 musicvol;      ///< 0 to 255.
    Uint8 soundvol;      ///< 0 to 255.
  };

  Quillmar_Main();
  ~Quillmar_Main();
  Quillmar_Main(const Quillmar_Main&) = delete;
  Quillmar_Main& operator=(const Quillmar_Main&) = delete;

  // ---- Start and stop ----

  /// Checks the processor, starts SDL with `flags` (SDL_INIT_...) and creates the services.
  /// @return 1, also when the engine is running already; -1 on failure.
  int Init(unsigned int flags);

  /// Deletes the services, frees the icon, stops SDL and logs what the game has leaked.
  /// Does nothing unless the engine is running.
  void Quit();

  /// Opens the window that `config` describes, writing back the renderer and depth it settled on.
  /// @return 1 with `screen` set, or 0.
  int SetVideoMode();

  /// 1 while the window uses the OpenGL renderer, else 0.
  int IsOpenGL() const;

  // ---- The frame loop ----

  /// One step of the frame loop: polls an event, then runs a logic frame or a render frame when
  /// ITimeSystem's rates say that one is due.
  ///
  /// An event that came is handed over in `event`, if given, and ends the step. When none came
  /// its type is SDL_USEREVENT + 6, and `user.code` is 1 if a frame was rendered, else 0.
  /// @return 0 when the game's own logic is due or the engine is not running; 1 to be called again.
  int Update(SDL_Event* event = nullptr);

  /// 1 when the key (an SDLK_ code) was down at the last logic frame or had been pressed since
  /// the one before, however briefly; else 0. Always 0 before the first logic frame.
  int GetKeystate(int key) const;

  /// The logic frames that have fallen due so far; the fraction is the way to the next one.
  /// Being a float, it gets coarser as the game goes on. The pacing itself does not.
  float GetLogicAccumulator() const;

  /// Asks for what lies over the game to be drawn: 1 once, 2 in every frame from now on.
  /// 0 withdraws either request, provided that there is a single-buffered screen.
  void SetOverlayRedraw(int request);

  /// Whether such a request stands.
  bool GetOverlayRedraw() const;

  /// SDL_BlitSurface that neither damages nor copies the software cursor.
  int BlitWithCursor(SDL_Surface* source, SDL_Rect* from, SDL_Surface* target, SDL_Rect* to);

  // ---- The configuration document ----
  // It is the "FILE" block `name` of the package `dpf`, or the plain file `name` when `dpf` is null
  // or empty. A null `record` means `config`.

  /// Reads the document, forcing each value into its range.
  /// @return 1; or 0 at the first value that is missing, with those before it stored.
  int LoadConfig(const char* dpf, const char* name, sConfig* record = nullptr);

  /// Writes the document, creating the package and folders that it needs.
  /// @return 1 when it was stored; or 0, with the previous one still there.
  int SaveConfig(const char* dpf, const char* name, const sConfig* record = nullptr);

  // ---- XML documents ----
  // Ten can be open, under the handles 1 to 10, each with one current element. Every operation
  // fails with 0. Texts that are handed out last until the document is changed or closed.
  // To be opened or saved, a document keeps to 1000 levels and 1000 attributes in an element.

  /// Opens a plain file, at any time. No element is current yet.
  int XMLOpen(const char* file);
  int XMLOpen(int dpf, const char* name);               ///< A "FILE" block of an open package.
  int XMLOpen(const char* dpf_path, const char* name);  ///< The same, by the package's path.
  int XMLCreate(const char* root);  ///< Opens a new document; its root is current.
  void XMLClose(int handle);

  /// Saves to a plain file, creating its folders. Any failed save keeps the previous document.
  int XMLSave(int handle, const char* file);
  /// Saves as a "FILE" block of an open package. @return The block's stored size.
  int XMLSave(int handle, int dpf, const char* name);
  /// The same, by the path of the package, which is created when it does not exist.
  int XMLSave(int handle, const char* dpf_path, const char* name);

  /// Moves to the element that `count` names lead to, the first being the root's.
  int XMLNodePointTo(int handle, int count, const char* name, ...);
  int XMLNodeChild(int handle);                     ///< Moves to the first child.
  int XMLNodeNext(int handle);                      ///< Moves to the next sibling.
  int XMLNodeParent(int handle);                    ///< Moves to the parent.
  int XMLNodeCreate(int handle, const char* name);  ///< Adds a last child and moves to it.
  const char* XMLNodeGetName(int handle);           ///< The element's name; "" on failure.

  int XMLAttributeSet(int handle, const char* name, int value);
  int XMLAttributeGet(int handle, const char* name, int* value);  ///< Fails unless it is a number.
  int XMLAttributeGet(int handle, const char* name, const char** value);  ///< Null when missing.
  int XMLTextSet(int handle, const char* text);     ///< Adds to the element's text.
  int XMLCommentSet(int handle, const char* text);  ///< Puts a comment before its first child.

  // ---- The overlay windows, which SetVideoMode makes anew, disabled and hidden ----
  // The back-quote key shows and hides the console. A mouse button drags the debug window.

  cConsole* GetConsole() const;      ///< Null before SetVideoMode and after Quit.
  cDebugWO* GetDebugWindow() const;  ///< The same.

  // Without a console these do nothing.
  void ShowConsole(bool show);
  bool IsConsoleVisible() const;
  void ConsolePrintf(const char* format, std::va_list arguments) QUILLMAR_PRINTF(2, 0);

  // ---- Small services, usable at any time ----

  const char* GetVersion() const;    ///< The engine's name and version.
  const char* GetMakerText() const;  ///< Its maker and year.

  /// Describes the processor in `name`, which holds at least 59 bytes.
  /// @return 1, or 0 when the engine cannot run on it; `name` then says why.
  int GetCPUName(char* name);

  /// With a buffer, GetCPUName. Without, logs the description and selects the code path.
  int GetCPUFeatures(char* name = nullptr);

  /// The CRC-32 that zlib computes; 0 for no data. Safe on any thread.
  int CRC32(const char* data, int length) const;

  /// Creates the folders that lead to the file `path`. Both slashes separate names.
  /// @return 1 when they all exist; 0 when one cannot be made or the path names none.
  int MakeDirectories(const char* path);

  sConfig config;
  SDL_Surface* screen = nullptr;  ///< The window, from SetVideoMode to Quit.
  Sint32 mousex = 0;              ///< The mouse at the last logic frame.
  Sint32 mousey = 0;
  /// The SDL_BUTTON mask of the last logic frame: the buttons held then, and those pressed since
  /// the frame before, however briefly.
  Uint8 mousebuttons = 0;
  Uint8 mouseoldbuttons = 0;      ///< The same of the frame before.
  Uint32 initticks = 0xFFFFFFFF;  ///< SDL's ticks when Init last succeeded; all ones before.
  Uint8 lostsurface = 0;          ///< 1 when the screen's video memory can be lost.
  Sint32 numtiles = 0;            ///< Tiles, sprites and fonts that are alive.
  Sint32 numsprites = 0;
  Sint32 numfonts = 0;

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::MainState> state_;
};

/// Constructed before, and destroyed after, every global of the game.
extern QUILLMAR_API Quillmar_Main Quillmar;
