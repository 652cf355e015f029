#include "setup/host/posix.h"

#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "setup/host/command_line.h"
#include "setup/host/host.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): only glibc declares it.

namespace setup::host {
namespace {

/// Has the system itself remove children that have ended.
void LeaveNoZombies() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  action.sa_flags = SA_NOCLDWAIT;
  sigaction(SIGCHLD, &action, nullptr);
}

/// Keeps from a child what is this process's own: its files, and the signals that SDL ignores.
struct CleanSlate {
  CleanSlate() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    for (const int ignored : {SIGALRM, SIGPIPE}) sigaddset(&signals, ignored);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    const int flags = POSIX_SPAWN_SETSIGDEF | KeepFilesFromChild(actions);
    posix_spawnattr_setflags(&attributes, static_cast<short>(flags));
  }
  ~CleanSlate() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  CleanSlate(const CleanSlate&) = delete;
  CleanSlate& operator=(const CleanSlate&) = delete;

  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
};

/// Unlike fork, this tells whether the program started, and runs none of our code in the child.
/// @param spawn posix_spawn for a path, posix_spawnp to search PATH.
bool Start(decltype(&posix_spawn) spawn, const std::string& program,
           std::vector<std::string> arguments) {
  std::vector<char*> argv(arguments.size() + 1);
  std::ranges::transform(arguments, argv.begin(), [](std::string& each) { return each.data(); });
  LeaveNoZombies();
  const CleanSlate clean;
  pid_t child = 0;
  return spawn(&child, program.c_str(), &clean.actions, &clean.attributes, argv.data(), environ) ==
         0;
}

}  // namespace

bool StartCommandLine(const std::string& line) {
  const std::vector<std::string> arguments = SplitCommandLine(line);
  if (arguments.empty()) return false;
  std::string program = arguments.front();
  std::ranges::replace(program, '\\', '/');

  // Windows looks in the working folder before it searches PATH.
  std::error_code unreadable;
  const bool is_here = std::filesystem::is_regular_file(program, unreadable);
  return Start(is_here ? posix_spawn : posix_spawnp, program, arguments);
}

bool StartProgram(const std::string& path) { return Start(posix_spawn, path, {path}); }

bool OpenDocument(const std::string& document, bool in_text_editor) {
  std::vector<std::string> command = OpenerCommand(in_text_editor);
  // It can only be a relative path then, and xdg-open knows no "--" to end its options.
  command.push_back(document.starts_with('-') ? "./" + document : document);
  return Start(posix_spawnp, command.front(), command);
}

}  // namespace setup::host
