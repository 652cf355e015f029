/*
 * Fills GUI and Skin from the layout.xml of the skin package. The root is read first, because the
 * skin's name that it holds goes into the names of the skin's blocks and custom buttons. A Reader
 * carries the first error through all later steps, which then read nothing, so ParseXMLLayout runs
 * straight down and returns one code, 0 for success. Custom buttons go around the Reader: an
 * unusable one is dropped without a code. Each button read is replaced as a whole, its id becoming
 * kNone, so identifiers must be assigned after parsing.
 */
#include "setup/layout.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "setup/build.h"

namespace setup {
namespace {

// The longest texts.
constexpr std::size_t kMaxAppName = 37;
constexpr std::size_t kMaxTarget = 65;
constexpr std::size_t kMaxDocumentName = 255;
constexpr std::size_t kMaxSkin = 20;
constexpr std::size_t kMaxLogoName = 27;
constexpr std::size_t kMaxCustomName = 32;
constexpr std::size_t kMaxCustomData = 254;
// Limits the characters, not the value: "1080" fits, "10240" is refused before IsDimension sees
// it.
constexpr std::size_t kMaxDimension = 4;

// Zero and negative numbers disable, and so does the 0 that Reader::Number gives after an earlier
// error.
signed char LayoutState(int state) { return state > 0 ? BS_NORMAL : BS_DISABLED; }

/// A number of pixels, in plain decimal digits, that SDL's 16 bits can hold.
bool IsDimension(std::string_view text) {
  const char* end = text.data() + text.size();
  unsigned value = 0;
  const auto [last, error] = std::from_chars(text.data(), end, value);
  // Comparing with the end refuses "640x", where from_chars stops at the x. It reports an error
  // itself for an empty text, a leading blank or a minus sign.
  return error == std::errc() && last == end && value >= 1 && value <= UINT16_MAX;
}

/// SDL's coordinates have 16 bits.
int InRange(int coordinate) { return std::clamp(coordinate, INT16_MIN, INT16_MAX); }

/// Reads from the document until something is amiss, and keeps the code of that.
class Reader {
 public:
  // Code 1 means that the document did not open. It is derived from xml_, so xml_ must stay
  // declared before error_.
  Reader() : xml_(Quillmar.XMLOpen(kSkinPackage, "layout.xml")), error_(xml_ ? 0 : 1) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() { Quillmar.XMLClose(xml_); }

  int handle() const { return xml_; }
  int error() const { return error_; }

  /// Goes to the element that these names lead to from the root.
  template <class... Names>
  void Element(int code, Names... names) {
    // The count includes "layout": two names make a path of three. After an error the document is
    // not touched, and the first code stays.
    if (!error_ && !Quillmar.XMLNodePointTo(xml_, 1 + sizeof...(names), "layout", names...))
      error_ = code;
  }

  int Number(int code, const char* attribute) {
    int value = 0;
    if (!error_ && !Quillmar.XMLAttributeGet(xml_, attribute, &value)) error_ = code;
    return value;
  }

  int Coordinate(int code, const char* attribute) { return InRange(Number(code, attribute)); }

  /// One that is too long is not cut, because a cut path would be another one.
  std::string Text(int code, const char* attribute, std::size_t max_length) {
    const char* text = nullptr;
    // The result needs no check: a missing attribute leaves the pointer null, which ends in the
    // same code as a text that is too long.
    if (!error_) Quillmar.XMLAttributeGet(xml_, attribute, &text);
    if (text && std::strlen(text) <= max_length) return text;
    if (!error_) error_ = code;
    return {};
  }

  /// A width or height of a resolution.
  std::string Dimension(int code, const char* attribute) {
    std::string text = Text(code, attribute, kMaxDimension);
    // After an error the text is empty, and checking it would replace the first code with this
    // one.
    if (!error_ && !IsDimension(text)) error_ = code;
    return text;
  }

 private:
  int xml_;
  int error_;
};

// Replaces the whole of Skin, so checkid and radioid return to kNone. With a skin called "blue"
// the cursor's block is "blue_cursor"; only the icon's ending depends on the build.
void NameSkinBlocks(const std::string& skin) {
  Skin = {.cursor = skin + "_cursor",
          .icon = skin + kBuild.icon_suffix,
          .click = skin + "_click",
          .music = skin + "_music",
          .font = skin + "_font",
          .bggeneral = skin + "_bggeneral",
          .bgaudio = skin + "_bgaudio",
          .bgvideo = skin + "_bgvideo",
          .play = skin + "_play",
          .save = skin + "_save",
          .exit = skin + "_exit",
          .tabgeneral = skin + "_tabgeneral",
          .tabvideo = skin + "_tabvideo",
          .tabaudio = skin + "_tabaudio",
          .check = skin + "_check",
          .radio = skin + "_radio",
          .slider = skin + "_slider",
          .benchmark = skin + "_benchmark"};
}

/// @return The skin's name.
std::string ReadRoot(Reader& in) {
  // Without names this goes to the root element itself, whose attributes follow.
  in.Element(10);
  GUI.title = in.Text(11, "appname", kMaxAppName) + " - Setup";
  GUI.target = in.Text(12, kBuild.target_attribute, kMaxTarget);
  GUI.setupdpf = in.Text(13, "setupdpf", kBuild.max_setupdpf_length);
  GUI.setupxml = in.Text(14, "setupxml", kMaxDocumentName);
  return in.Text(15, "skin", kMaxSkin);
}

// Indexed by Tab, so the order must be that of the enumeration.
constexpr const char* kTabElements[] = {"general", "video", "audio"};

/// What is always shown. Here each element and attribute has a code of its own, counting up.
void ReadFrame(Reader& in) {
  // The order of the reads fixes the codes: the logotype's element has 15 and its name 16, the
  // exit button's element has 19, its x 20 and its y 21. A read added in between would shift all
  // codes after it.
  int code = 15;
  in.Element(code++, "main", "logotype");
  GUI.logoname = in.Text(code++, "name", kMaxLogoName) + kBuild.logo_suffix;
  GUI.logox = in.Coordinate(code++, "x");
  GUI.logoy = in.Coordinate(code++, "y");

  for (const auto& [button, element] :
       {std::pair(kExit, "butexit"), {kPlay, "butplay"}, {kSave, "butsave"}}) {
    in.Element(code++, "main", element);
    // Braces evaluate their parts from left to right, so x surely takes the lower code. The
    // arguments of an ordinary function call would give no such promise.
    GUI.mainbuttons[button] = {.x = in.Coordinate(code++, "x"), .y = in.Coordinate(code++, "y")};
  }
  for (const Tab tab : {kGeneralTab, kVideoTab, kAudioTab}) {
    in.Element(code++, kTabElements[tab]);
    GUI.buttons[tab][kTabButton] = {.state = LayoutState(in.Number(code++, "state")),
                                    .x = in.Coordinate(code++, "x"),
                                    .y = in.Coordinate(code++, "y")};
  }
}

/// An element of a tab. One code stands for it and for its attributes.
struct Item {
  int code;
  const char* element;
  std::size_t entry;
};

// For texts, which have no state in the layout: the entry gets the default, BS_NORMAL.
void LoadXMLTag(Reader& in, Tab tab, const Item& item) {
  in.Element(item.code, kTabElements[tab], item.element);
  GUI.buttons[tab][item.entry] = {.x = in.Coordinate(item.code, "x"),
                                  .y = in.Coordinate(item.code, "y")};
}

void LoadXMLButton(Reader& in, Tab tab, const Item& item) {
  LoadXMLTag(in, tab, item);
  // Must come after LoadXMLTag, which overwrites the whole entry, state included. The document
  // still stands at the same element, so its attribute can be read directly.
  GUI.buttons[tab][item.entry].state = LayoutState(in.Number(item.code, "state"));
}

constexpr Item kGeneralButtons[] = {{1001, "benchmark", kBenchmark},
                                    {1002, "mtfriendly", kMtFriendly}};

constexpr Item kGeneralTexts[] = {
    {1003, "cpuid", kCpuText}, {1004, "memoryinfo", kMemoryText}, {1005, "pindex", kPointsText}};

// The codes of the resolutions are three apart, because ReadVideoButton uses the two after each
// for the width and the height.
constexpr Item kVideoButtons[] = {
    {2001, "vidrenderer_opengl", kOpenGl},
    {2002, "vidrenderer_windib", kWindib},
    {2003, "vidrenderer_ddraw", kDirectX},
    {2004, "vidrenderer_x11", kX11},
    {2005, "vidrenderer_fbcon", kFbcon},
    {2006, "vidrenderer_quartz", kQuartz},
    {2010, "vidresolution1", kFirstResolution},
    {2013, "vidresolution2", kFirstResolution + 1},
    {2016, "vidresolution3", kFirstResolution + 2},
    {2019, "vidresolution4", kFirstResolution + 3},
    {2030, "vidcolordepth8", kDepth8},
    {2031, "vidcolordepth16", kDepth16},
    {2032, "vidcolordepth32", kDepth32},
    {2040, "vidaccelsoftware", kSoftware},
    {2041, "vidaccelhardsmooth", kHardSmooth},
    {2042, "vidaccelhardspeed", kHardSpeed},
    {2050, "vidmodewindow", kWindow},
    {2051, "vidmodefullscreen", kFullScreen},
    {2052, "vidmodewindownoframe", kNoFrame},
};

// Each row names its entry, so the order here is free: kFreq11 comes before kFreq44, though their
// entries are 6 and 4.
constexpr Item kAudioButtons[] = {
    {3001, "butaudioenabled", kAudioEnabled},
    {3010, "butformat8", kFormat8},
    {3011, "butformat16", kFormat16},
    {3020, "butfreq11", kFreq11},
    {3021, "butfreq22", kFreq22},
    {3022, "butfreq44", kFreq44},
    {3030, "butmono", kMono},
    {3031, "butstereo", kStereo},
    {3032, "butmulti", kMultichannel},
    {3040, "butmusicvol", kMusicVolume},
    {3041, "butsoundvol", kSoundVolume},
};

void ReadVideoButton(Reader& in, const Item& item) {
  LoadXMLButton(in, kVideoTab, item);
  // Only entries 7 to 10 pass, since lower ones wrap around. Entry 9 fills resolution 2 and, with
  // code 2016, reports a bad width as 2017 and a bad height as 2018.
  if (const std::size_t index = item.entry - kFirstResolution; index < GUI.resolution.size()) {
    GUI.resolution[index] = {in.Dimension(item.code + 1, "width"),
                             in.Dimension(item.code + 2, "height")};
  }
}

/// Takes the current element as a custom button, if it is a usable one.
void ReadCustomButton(int xml, const std::string& skin) {
  // A missing attribute counts as 0, which makes the type 1, the state disabled and the id one
  // that is refused below.
  const auto number = [xml](const char* attribute) {
    int value = 0;
    Quillmar.XMLAttributeGet(xml, attribute, &value);
    return value;
  };
  const char* data = nullptr;
  Quillmar.XMLAttributeGet(xml, "data", &data);
  // The clamp keeps the type at 1 or 2, never kNone, so a type other than kNone can mark a slot as
  // taken.
  const sCustomButton button = {
      .type = std::clamp(number("type"), sCustomButton::kText, sCustomButton::kAnyDocument),
      .data = data ? data : "",
      .name = skin + "_" + Quillmar.XMLNodeGetName(xml)};
  if (button.data.size() > kMaxCustomData || button.name.size() > kMaxCustomName) return;

  const auto entry = static_cast<std::size_t>(number("id"));
  // Ids 10 to 16 give slots 0 to 6. A lower or negative id wraps to a huge index and is refused,
  // and of two buttons with the same id the first stays.
  const std::size_t index = entry - kFirstCustom;
  if (index >= GUI.custom.size() || GUI.custom[index].type != kNone) return;
  GUI.custom[index] = button;
  General(entry) = {
      .state = LayoutState(number("state")), .x = InRange(number("x")), .y = InRange(number("y"))};
}

void ReadCustomButtons(int xml, const std::string& skin) {
  // Slots still filled from an earlier layout would count as taken.
  GUI.custom = {};
  // A layout without this element, or with an empty one, just has no custom buttons.
  bool more = Quillmar.XMLNodePointTo(xml, 3, "layout", "general", "custombuttons") &&
              Quillmar.XMLNodeChild(xml);
  // Counts the elements looked at, not those accepted, so a refused one uses up one of the seven
  // turns.
  for (std::size_t seen = 0; more && seen < GUI.custom.size(); ++seen) {
    ReadCustomButton(xml, skin);
    more = Quillmar.XMLNodeNext(xml);
  }
}

}  // namespace

int ParseXMLLayout() {
  Reader in;
  const std::string skin = ReadRoot(in);
  NameSkinBlocks(skin);
  ReadFrame(in);
  for (const Item& item : kGeneralButtons) LoadXMLButton(in, kGeneralTab, item);
  for (const Item& item : kGeneralTexts) LoadXMLTag(in, kGeneralTab, item);
  // ReadCustomButtons works on the bare handle and does not look at the error, so this check keeps
  // it from a document that did not open. Moving the position in the document does no harm, as
  // each later Element starts from the root.
  if (!in.error()) ReadCustomButtons(in.handle(), skin);
  for (const Item& item : kVideoButtons) ReadVideoButton(in, item);
  for (const Item& item : kAudioButtons) LoadXMLButton(in, kAudioTab, item);
  return in.error();
}

}  // namespace setup
