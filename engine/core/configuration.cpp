// The configuration document: Quillmar_Main::LoadConfig and SaveConfig.

#include <Quillmar/Cpu.h>
#include <Quillmar/Main.h>

#include <algorithm>
#include <span>
#include <type_traits>

#include "core/build/facts.h"
#include "core/bytes.h"

namespace qlm {
namespace {

using Config = Quillmar_Main::sConfig;

// ---- The rules that take a value from the document to the record, or back ----

using Rule = int(int value);

// For values that are taken unchecked, and the default rule when saving.
int AsItIs(int value) { return value; }

template <int kLowest, int kHighest>
int Between(int value) {
  // A value out of range goes to the nearer end: for 0 to 255, 300 becomes 255 and -5 becomes 0.
  return std::clamp(value, kLowest, kHighest);
}

/// Any other value becomes the first.
template <int kFirst, int... kOthers>
int OneOf(int value) {
  // The fallback must therefore stand first in the list. With 0, 8, 16 and 32, a colour depth of
  // 24 becomes 0.
  return ((value == kOthers) || ...) ? value : kFirst;
}

/// The same, except that a value above the highest becomes the highest.
template <int... kValues>
int UpToOneOf(int value) {
  // Only values above the highest are pulled down; those in between still become the first. Of
  // 11025, 22050 and 44100, 48000 gives 44100 but 32000 gives 11025.
  return OneOf<kValues...>(std::min(value, std::max({kValues...})));
}

// The list comes from the build that is linked, so a document written by the other build falls
// back unless it names a renderer that both accept, such as OpenGL.
int KnownRenderer(int code) {
  return std::ranges::count(kBuild.renderers, code) ? code : kBuild.usual_renderer;
}

/// Documents used to be written with SDL's codes, which is why AUDIO_S8 is no number of bits.
int FormatOfBits(int bits) { return bits >= 16 && bits != AUDIO_S8 ? AUDIO_S16LSB : AUDIO_S8; }

/// The low byte of SDL's codes is their number of bits, so a plain 8 or 16 passes too.
int BitsOfFormat(int format) { return (format & 0xFF) >= 16 ? 16 : 8; }

// ---- The document ----

struct Attribute {
  const char* name;
  // Plain function pointers let attributes of different field types share one constant table.
  void (*load)(Config& config, int value);
  int (*save)(const Config& config);
};

// The field and its rules are template arguments, so the lambdas capture nothing and convert to
// the pointers of Attribute. The load rule runs before the cast, so it sees the whole number and
// not one already narrowed to the field's type.
template <auto kField, Rule kLoadRule, Rule kSaveRule = AsItIs>
constexpr Attribute Field(const char* name) {
  using Type = std::remove_reference_t<decltype(Config().*kField)>;
  return {name,
          [](Config& config, int value) { config.*kField = static_cast<Type>(kLoadRule(value)); },
          [](const Config& config) { return kSaveRule(config.*kField); }};
}

// One node of the document. Reading and writing walk the same attributes, so a new entry takes
// part in both, and a document that lacks it then counts as incomplete.
struct Section {
  const char* name;
  std::span<const Attribute> attributes;
  const char* help;
};

constexpr char kRoot[] = "setup";
constexpr char kComment[] = "Quillmar SDK Setup System. Made by the Quillmar developers.";

constexpr Attribute kGeneralAttributes[] = {
    Field<&Config::mtfriendly, Between<0, 127>>("mtfriendly"),
};

constexpr Section kGeneral = {"general", kGeneralAttributes, "General information"};

constexpr Attribute kVideoAttributes[] = {
    Field<&Config::renderer, KnownRenderer>("renderer"),
    Field<&Config::resolutionx, AsItIs>("resolutionx"),
    Field<&Config::resolutiony, AsItIs>("resolutiony"),
    Field<&Config::colordepth, OneOf<0, 8, 16, 32>>("colordepth"),
    Field<&Config::window, Between<WINDOW_FULLSCREEN, WINDOW_NOFRAME>>("window"),
    Field<&Config::accel, Between<ACCEL_SOFTWARE, ACCEL_HARDSPEED>>("accel"),
};

constexpr Section kVideo = {
    "video", kVideoAttributes,
    "Renderer: Windib(2), DirectX(4), X11(8), FBCon(16), Quartz(128) and OpenGL(64) .\n"
    "ResolutionX: width of the desired screen.\n"
    "ResolutionY: height of the desired screen.\n"
    "Colordepth: 0,8, 16 or 32 bits.\n"
    "Window: Window(1), Window with no-frame(2) or fullscreen(0).\n"
    "Accel: Software(1), Hardware smooth(2) and Hardware speed(3).\n"};

// The record keeps format as an SDL code while the document gets 8 or 16, so this field alone
// needs a save rule.
constexpr Attribute kAudioAttributes[] = {
    Field<&Config::enable, Between<0, 1>>("enable"),
    Field<&Config::format, FormatOfBits, BitsOfFormat>("format"),
    Field<&Config::frequency, UpToOneOf<11025, 22050, 44100>>("frequency"),
    Field<&Config::mode, UpToOneOf<1, 2, 4>>("mode"),
    Field<&Config::musicvol, Between<0, 255>>("musicvol"),
    Field<&Config::soundvol, Between<0, 255>>("soundvol"),
    Field<&Config::buffer, Between<1024, 16384>>("buffer"),
};

constexpr Section kAudio = {
    "audio", kAudioAttributes,
    "Enable: could be 1(enabled) or 0(disabled).\n"
    "Format: 8 or 16 for 8bits/16bits audio stream.\n"
    "Frequency: 11025/22050/44100 samples per second (Hz).\n"
    "Mode: number of channels. 1 for mono, 2 for stereo and 4 for surround.\n"
    "Musicvol: from 0 to 255 is the music volumen.\n"
    "Soundvol: from 0 to 255 is the sound volumen.\n"
    "Buffer: internal buffer(in bytes) to avoid playback problems. 4096 is a good value.\n"};

// ---- Reading and writing it ----

bool ReadSection(Quillmar_Main& engine, int xml, const Section& section, Config& config) {
  if (!engine.XMLNodePointTo(xml, 2, kRoot, section.name)) return false;
  for (const Attribute& attribute : section.attributes) {
    int value = 0;
    // A missing attribute ends the read, and the values loaded before it stay in the record.
    if (!engine.XMLAttributeGet(xml, attribute.name, &value)) return false;
    attribute.load(config, value);
  }
  return true;
}

bool ReadDocument(Quillmar_Main& engine, int xml, Config& config) {
  if (!ReadSection(engine, xml, kGeneral, config)) return false;
  // optcore is read here because the general node is still the current one; the video section
  // moves on from it. It is optional, and a number that SelectCodePath does not know changes
  // nothing.
  if (int path = 0; engine.XMLAttributeGet(xml, "optcore", &path)) SelectCodePath(path);
  return ReadSection(engine, xml, kVideo, config) && ReadSection(engine, xml, kAudio, config);
}

bool WriteSection(Quillmar_Main& engine, int xml, const Section& section, const Config& config) {
  if (!engine.XMLNodeCreate(xml, section.name)) return false;
  for (const Attribute& attribute : section.attributes) {
    if (!engine.XMLAttributeSet(xml, attribute.name, attribute.save(config))) return false;
  }
  // Going back to the parent makes the next section a sibling of this one and not its child.
  return engine.XMLTextSet(xml, section.help) && engine.XMLNodeParent(xml);
}

bool WriteDocument(Quillmar_Main& engine, int xml, const Config& config) {
  return engine.XMLCommentSet(xml, kComment) && WriteSection(engine, xml, kGeneral, config) &&
         WriteSection(engine, xml, kVideo, config) && WriteSection(engine, xml, kAudio, config);
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::LoadConfig(const char* dpf, const char* name, sConfig* record) {
  if (!IsGiven(name)) return 0;
  const int xml = IsGiven(dpf) ? XMLOpen(dpf, name) : XMLOpen(name);
  // Without a record, the engine's own config is filled. Values are stored as they are read, so
  // after a failure it can hold a mix of new and earlier ones.
  const bool complete = ReadDocument(*this, xml, record ? *record : config);
  XMLClose(xml);
  return complete;
}

int Quillmar_Main::SaveConfig(const char* dpf, const char* name, const sConfig* record) {
  if (!IsGiven(name)) return 0;
  const int xml = XMLCreate(kRoot);
  // The save comes last in the chain, so a document that was not fully built is not stored.
  const bool stored = WriteDocument(*this, xml, record ? *record : config) &&
                      (IsGiven(dpf) ? XMLSave(xml, dpf, name) : XMLSave(xml, name)) > 0;
  XMLClose(xml);
  return stored;
}
