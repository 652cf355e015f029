#pragma once

#include <regex.h>

#include "setup/build.h"
#include "setup/dispatch.h"
#include "setup/layout.h"
#include "setup/options.h"
#include "setup/skin.h"
#include "setup/tabs.h"
#include "support/button_test.h"

namespace setup {

using namespace qlm::test;

/// The tests are linked with each build in turn.
inline bool IsMacOs() { return kBuild.renderer == RENDER_QUARTZ; }

/// The program's window with a copy of the default skin, for a test to change before it opens.
class SetupTest : public ButtonTest {
 protected:
  SetupTest() {
    Quillmar.config.resolutionx = 430;
    Quillmar.config.resolutiony = 400;
    EXPECT_EQ(Quillmar.SetVideoMode(), 1);
    ICursor->Init();
    IStuffDPF->Close(handle);
    WriteFile(kSkinPackage, ReadFile(DEFAULT_SKIN));
    handle = IStuffDPF->Open(kSkinPackage);
    layout = Load("layout.xml", "FILE");
  }

  ~SetupTest() override { Close(); }

  void Replace(const std::string& name, const std::string& type, const std::string& data) {
    Delete(name, type);
    ASSERT_GT(Add(name, type, data), 0);
  }

  /// Finds a regular expression in the layout, and replaces what its one group matches.
  void Edit(const std::string& pattern, const std::string& replacement) {
    regex_t expression;
    ASSERT_EQ(regcomp(&expression, pattern.c_str(), REG_EXTENDED), 0);
    regmatch_t found[2];
    const int result = regexec(&expression, layout.c_str(), 2, found, 0);
    regfree(&expression);
    ASSERT_EQ(result, 0) << pattern;
    layout.replace(layout.begin() + found[1].rm_so, layout.begin() + found[1].rm_eo, replacement);
  }

  void Disable(const std::string& element) { Edit("<" + element + " state=\"(1)", "0"); }

  int Parse() {
    Close();
    Replace("layout.xml", "FILE", layout);
    return ParseXMLLayout();
  }

  /// Starts the program, or starts it again.
  void Open() {
    ASSERT_EQ(Parse(), 0);
    ASSERT_STREQ(LoadGUI(), nullptr) << TakeLog();
    LoadOptions();
    SetTab(kGeneralTab);
    TakeLog();
  }

  static void Close() {
    FreeGUI();
    GUI = {};
    Config = {};
  }

  /// Clicks on each with the mouse, which first goes to its tab.
  static void ClickOn(Tab tab, std::initializer_list<std::size_t> entries) {
    ClickOn(GUI.buttons[tab][kTabButton]);
    for (const std::size_t entry : entries) ClickOn(GUI.buttons[tab][entry]);
  }

  static void ClickOn(const sSetupButton& button) {
    if (const int id = Click(button.x + 1, button.y + 1); id != kNone) {
      Quillmar.SetOverlayRedraw(1);  // As it is until that logic frame has been rendered.
      HandleClick(id);
      Quillmar.SetOverlayRedraw(0);
    }
    Frame(0, 0);
  }

  static bool IsEnabled(MainButton button) { return !GUI.mainbuttons[button].Is(BS_DISABLED); }

  /// '*' for each pressed button, 'o' for a normal one and '-' for a disabled one.
  static std::string States(Tab tab, std::size_t first, std::size_t last) {
    std::string states;
    for (std::size_t entry = first; entry <= last; ++entry) {
      const sSetupButton& button = GUI.buttons[tab][entry];
      states += button.Is(BS_PRESSED) ? '*' : button.Is(BS_DISABLED) ? '-' : 'o';
    }
    return states;
  }

  std::string layout;
};

}  // namespace setup
