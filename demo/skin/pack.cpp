// Packs the default skin. Usage: pack_skin FOLDER_OF_THIS_FILE PACKAGE

#include <Quillmar/Quillmar.h>

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "encoders/picture_encoders.h"
#include "skin/sounds.h"

namespace demo {
namespace {

// Holds one open package from construction to destruction. Copies are barred because each would
// close the same handle.
class Packer {
 public:
  Packer(std::string sources, const char* package)
      : sources_(std::move(sources)), package_(IStuffDPF->Create(package)) {}
  Packer(const Packer&) = delete;
  Packer& operator=(const Packer&) = delete;
  ~Packer() { IStuffDPF->Close(package_); }

  void Add(const std::string& name, const std::string& type, std::string data) const {
    sDataBlock block{};
    // copy adds no terminator; the zeroed block supplies it for a name shorter than the field.
    name.copy(block.name, sizeof block.name);
    type.copy(block.type, sizeof block.type);
    block.size = static_cast<Uint32>(data.size());
    // The block only borrows the bytes, which live in the parameter until Add returns.
    block.data = data.data();
    // Empty data is refused too, which is how a text file that Text could not open comes to light.
    if (data.empty() || IStuffDPF->AddData(package_, &block) <= 0) {
      throw std::runtime_error("Could not add " + name);
    }
  }

  std::string Text(const std::string& file) const {
    std::ostringstream text;
    text << std::ifstream(sources_ + "/" + file).rdbuf();
    return text.str();
  }

  // The returned pointer frees the surface, so a caller can use it as a temporary within one
  // expression. A picture that does not load throws, so the result is never null.
  auto Picture(const std::string& name) const {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> picture(
        IMG_Load((sources_ + "/pictures/" + name + ".png").c_str()), SDL_FreeSurface);
    if (!picture) throw std::runtime_error(SDL_GetError());
    return picture;
  }

 private:
  std::string sources_;
  int package_;
};

/// The layout's `skin`, with which the name of every block begins.
std::string Named(const std::string& name) { return "quill_" + name; }

// Stores the description under the button's name, then one tile for each state: "exit" as
// BT_COMPLEX gives quill_exit, quill_exit_n, quill_exit_p, quill_exit_o and quill_exit_s. Each
// tile needs a picture file of the same name without the prefix.
void PackButton(const Packer& packer, const std::string& name, Uint8 type) {
  sButtonDesc button{};
  button.type = type;
  if (type == BT_SLIDER) button.range = 255;
  packer.Add(Named(name), "BUT", EncodeButton(button));
  for (const char state : std::string(type == BT_COMPLEX ? "npos" : "npo")) {
    const std::string tile = name + '_' + state;
    packer.Add(Named(tile), "TILB2", EncodeTile(*packer.Picture(tile)));
  }
}

void Pack(const Packer& packer) {
  packer.Add("layout.xml", "FILE", packer.Text("layout.xml"));
  for (const char* name : {"bggeneral", "bgvideo", "bgaudio", "cursor", "icon"}) {
    packer.Add(Named(name), "IMG", EncodeImage(*packer.Picture(name)));
  }
  packer.Add(Named("icon_mac"), "IMG", EncodeImage(*packer.Picture("icon")));
  packer.Add(Named("font"), "FONT2", EncodeFont(*packer.Picture("font")));

  // Square frames, each shorter than one of setup's logic frames so that every one of those steps.
  const auto logo = packer.Picture("logo");
  // One frame for each time the height fits into the width: 480 by 48 pixels would give 10 delays
  // of 40 ms.
  const std::vector<Uint32> delays(static_cast<std::size_t>(logo->w / logo->h), 40);
  for (const char* name : {"logo_win", "logo_mac"}) {
    packer.Add(Named(name), "SPR2", EncodeSprite(*logo, {logo->h, logo->h, {{kLoop, delays}}}));
  }

  for (const char* name : {"exit", "save", "play", "benchmark", "readme"}) {
    PackButton(packer, name, BT_COMPLEX);
  }
  for (const char* name : {"tabgeneral", "tabvideo", "tabaudio", "check", "radio"}) {
    PackButton(packer, name, BT_CHECK);
  }
  PackButton(packer, "slider", BT_SLIDER);

  packer.Add(Named("click"), "SND", Click());
  packer.Add(Named("music"), "MUS", Tune());
}

}  // namespace
}  // namespace demo

int main(int argc, char** argv) try {
  if (argc != 3) throw std::runtime_error("Usage: pack_skin SOURCES PACKAGE");
  if (Quillmar.Init(0) < 0) throw std::runtime_error("The engine did not start.");
  ILogSystem.Init(nullptr, LOG_STDOUT, 2, nullptr);
  // The temporary Packer is destroyed at the end of this statement, so the package is closed
  // before the engine quits. If Pack throws, unwinding closes it as well.
  demo::Pack(demo::Packer(argv[1], argv[2]));
  ILogSystem.Init(nullptr, 0, 0, nullptr);
  Quillmar.Quit();
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
