#pragma once

#include <Quillmar/SimpleWin.h>

#include <string>
#include <vector>

class cConsole;

namespace qlm {
struct DebugState;
}

/// A value that the debug window shows. It only reads through the pointers, and keeps the name:
/// all three must outlive the watch.
struct sDebugWatch {
  const char* name;
  const Sint32* integer;  ///< Or null.
  const double* number;   ///< Or null.
};

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"  // See SimpleWin.h.
#endif

/// The debug watch window: an overlay window that shows its title over a watch per value, read
/// anew every half second. The console's "debug" command works it; its answers go to the console.
///
/// It starts disabled and hidden, in the middle of the screen's nine parts and green.
class QUILLMAR_API cDebugWO final : public cSimpleWin {
 public:
  /// `title` is drawn at the top; without one it is "Quillmar Debug Window". Without a console
  /// there is no "debug" command.
  explicit cDebugWO(cConsole* console = nullptr, const char* title = nullptr);
  ~cDebugWO();

  /// Also reads the watches every 500 ms. @return True when it has just read them.
  bool Update() override;
  void Draw() override;
  void Layout() override;

  /// Adds a watch after the others; a name may be used more than once.
  /// @return 1; or 0 when the name is null.
  int AddWatch(const char* name, const Sint32* integer, const double* number);

  /// @return 1 when the first watch of that name went; 0 when the name is null or no watch has it.
  int RemoveWatch(const char* name);

  Sint32 DebugCommand(const std::vector<std::string>& words);  ///< "debug": works the window.

 private:
  friend struct qlm::Internals;
  std::unique_ptr<qlm::DebugState> state_;
};

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
