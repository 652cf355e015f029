/*
 * Edits the text of the skin's layout in memory, stores it in the copied package and checks the
 * code that ParseXMLLayout returns, 0 for a layout that it takes. Edits collect in `layout` during
 * a test, so a loop either builds on the earlier ones or puts the original text back.
 */
#include "setup_test.h"

namespace setup {
namespace {

class Layout : public SetupTest {
 protected:
  const std::string target_ = IsMacOs() ? "target_mac" : "target_win";
};

TEST_F(Layout, TheFirstThingThatIsMissingGivesItsCode) {
  struct Case {
    int code;
    std::string element;
    std::string attribute = {};
  };
  // Last to first, and each stays missing, so this also shows the order in which they are read.
  const Case cases[] = {{3041, "butsoundvol"},
                        {3022, "butfreq44", "state"},
                        {3020, "butfreq11", "y"},
                        {2052, "vidmodewindownoframe"},
                        {2021, "vidresolution4", "height"},
                        {2011, "vidresolution1", "width"},
                        {2010, "vidresolution1", "x"},
                        {2006, "vidrenderer_quartz"},
                        {2002, "vidrenderer_windib"},
                        {1005, "pindex", "x"},
                        {1001, "benchmark"},
                        {39, "audio", "y"},
                        {33, "video", "state"},
                        {30, "general", "x"},
                        {25, "butsave"},
                        {23, "butplay", "x"},
                        {21, "butexit", "y"},
                        {16, "logotype", "name"},
                        {15, "logotype"},
                        {14, "layout", "setupxml"},
                        {12, "layout", target_},
                        {11, "layout", "appname"}};
  ASSERT_EQ(Parse(), 0);
  for (const auto& [code, element, attribute] : cases) {
    // Without an attribute the group is the element's name, otherwise the attribute's, and [^>]*
    // keeps the match inside one tag. The code in the replacement makes each new name different:
    // the layout element ends up with other14, other12 and other11, where one repeated name would
    // be a duplicate attribute, which is not well-formed XML.
    Edit(attribute.empty() ? "<(" + element + ") " : "<" + element + "[^>]* (" + attribute + ")=",
         "other" + std::to_string(code));
    EXPECT_EQ(Parse(), code);
  }
  layout = "<other/>";
  EXPECT_EQ(Parse(), 10);
  layout = "<layout";
  EXPECT_EQ(Parse(), 1);
}

TEST_F(Layout, ATextThatIsTooLongIsRefusedAndNeverCut) {
  const std::tuple<std::string, std::size_t, int> cases[] = {
      {"appname", 37, 11},   {target_, 65, 12}, {"setupdpf", IsMacOs() ? 254 : 255, 13},
      {"setupxml", 255, 14}, {"skin", 20, 15},  {"name", 27, 16},
      {"height", 4, 2012}};
  for (const auto& [attribute, longest, code] : cases) {
    // The length that fits comes last, so the next case starts from a layout that parses. Digits
    // suit the height as well: 11111 gives 2012 and 1111 gives 0.
    for (const std::size_t length : {longest + 1, longest}) {
      Edit(" " + attribute + "=\"([^\"]*)", std::string(length, '1'));
      EXPECT_EQ(Parse(), length > longest ? code : 0) << attribute;
    }
  }
}

TEST_F(Layout, AWidthOrHeightThatIsNoNumberOfPixelsGivesItsCode) {
  const std::string original = layout;
  const std::tuple<std::string, std::string, int> places[] = {{"vidresolution2", "width", 2014},
                                                              {"vidresolution4", "height", 2021}};
  // Of these, the texts made of digits alone with a value above zero pass: 0800 may have its
  // leading zero, but 0000 is still zero.
  const std::pair<const char*, bool> texts[] = {{"wide", false}, {"-1", false},   {"0", false},
                                                {"", false},     {"0000", false}, {"+64", false},
                                                {"0x10", false}, {"1e3", false},  {"64px", false},
                                                {"1", true},     {"0800", true},  {"9999", true}};
  for (const auto& [element, attribute, code] : places) {
    for (const auto& [text, taken] : texts) {
      layout = original;
      Edit("<" + element + "[^>]* " + attribute + "=\"([^\"]*)", text);
      EXPECT_EQ(Parse(), taken ? 0 : code) << element << ' ' << attribute << "='" << text << "'";
    }
  }
}

TEST_F(Layout, OfTheFirstSevenCustomButtonsTheUsableOnesAreTaken) {
  const std::string too_long = "<" + std::string(27, 'n') + " id='12'/>" +  //
                               "<e id='13' data='" + std::string(255, 'd') + "'/>";
  // The id picks the slot, counted from 10: `a` with 16 lands in slot 6 and `f` with 10 in slot 0.
  // `b` repeats 16, 17 is out of range, the next two have a name or data that is too long, and `g`
  // has no id. `h` would fit slot 1 but comes eighth.
  Edit("(<readme [^>]*>)",
       "<a id='16' type='9' data='A' state='5' x='1' y='2'/> <b id='16'/> <c id='17'/>" + too_long +
           "<f id='10'/> <g/> <h id='11'/>");
  ASSERT_EQ(Parse(), 0);

  std::vector<std::string> taken;
  for (std::size_t i = 0; i < GUI.custom.size(); ++i) {
    const auto& [type, data, name] = GUI.custom[i];
    const sSetupButton& button = General(kFirstCustom + i);
    if (type == kNone) continue;
    taken.push_back(
        testing::PrintToString(std::tuple(i, name, type, data, int{button.state}, button.y)));
  }
  // Type 9 has become 2 and state 5 has become 1, while `f`, which gives neither, gets 1 and 16.
  EXPECT_THAT(taken,
              ElementsAre(R"((0, "quill_f", 1, "", 16, 0))", R"((6, "quill_a", 2, "A", 1, 2))"));
}

}  // namespace
}  // namespace setup
