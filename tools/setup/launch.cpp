/*
 * Starts the game through the build's own function and custom documents through the host's opener;
 * the outcome goes to the log, not to the caller.
 */
#include "setup/launch.h"

#include "setup/build.h"
#include "setup/host/host.h"

namespace setup {

void Execute() {
  // A failure is logged in both builds, a success only where reports_launches is set.
  if (!kBuild.start_game(GUI.target)) {
    ILogSystem.Msg(kLogLevel,
                   " \xB7 [Execute Error] - Couldn\xB4t execute the target application\n");
  } else if (kBuild.reports_launches) {
    ILogSystem.Msg(kLogLevel, " \xB7 [Execute Info] - '%s' was successfully executed!\n",
                   GUI.target.c_str());
  }
}

void OpenData(std::size_t index) {
  const sCustomButton& button = GUI.custom[index];
  // Also the case of a slot that the layout left unfilled.
  if (button.data.empty()) return;
  const bool in_text_editor = kBuild.has_text_editor && button.type == sCustomButton::kText;
  if (!host::OpenDocument(button.data, in_text_editor) && kBuild.reports_launches) {
    ILogSystem.Msg(kLogLevel, " \xB7 [OpenData() Error] - Couldn\xB4t open '%s'\n",
                   button.data.c_str());
  }
}

}  // namespace setup
