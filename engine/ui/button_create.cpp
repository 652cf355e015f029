// How buttons come to be: Quillmar_IButton::Load, Create and Clone.

#include <Quillmar/Main.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <new>

#include "core/log.h"
#include "core/package/manager.h"
#include "core/video/rect.h"
#include "ui/button_table.h"

namespace qlm {
namespace {

constexpr std::size_t kMaxNameLength = 24;

// Reads the fields in the order in which the block stores them, so the order of these calls is the
// layout and must not change. The reader is asked only once, at the end, whether it ran out of
// bytes; a block that is too short gives no description at all.
std::optional<sButtonDesc> ParseButtonBlock(Bytes bytes) {
  ByteReader in(bytes);
  sButtonDesc description{};
  description.callback = in.Uint32();
  description.key = in.Uint16();
  description.type = in.Uint8();
  // Belongs to no field, but must be skipped to keep the later ones in step.
  in.Take(1);
  description.selectcolor = in.Uint32();
  description.x = in.Uint16();
  description.y = in.Uint16();
  description.range = in.Uint16();
  in.Take(2);
  description.value = in.Int32();
  if (in.Overran()) return std::nullopt;
  return description;
}

// The type must be exactly one bit: 0 and 3 are refused. The `type & mask` tests elsewhere and the
// lookup in TypeName, which counts trailing zeros, depend on this.
bool IsSound(const sButtonDesc& description) {
  return std::has_single_bit(description.type) && description.type <= BT_INPUTBOX &&
         description.selectcolor != 0xFFFFFFFF;
}

/// Tries them all, so that the log names each one that is missing.
std::shared_ptr<ButtonTiles> LoadTiles(int dpf, const std::string& name, int type) {
  auto tiles = std::make_shared<ButtonTiles>();
  bool complete = true;
  const auto load = [&](Quillmar_CTile& tile, const char* suffix) {
    // Load stands left of `&&`, so it runs even after an earlier tile has failed.
    complete = tile.Load(dpf, (name + suffix).c_str(), "TILB2") && complete;
    tile.SetTileset(0, 0, 0);  // A button shows the whole picture.
  };
  load(tiles->normal, "_n");
  load(tiles->press, "_p");
  load(tiles->off, "_o");
  // For the other types `select` stays empty, and DrawPushButton then falls back on the outline.
  if (type == BT_COMPLEX) load(tiles->select.emplace(), "_s");
  return complete ? tiles : nullptr;
}

// Turns 0xRRGGBB into a pixel of the screen's format: 0xFF8000 is split into red 255, green 128
// and blue 0. Zero is passed through because it means no outline, and without a screen there is no
// format to convert to.
Uint32 OutlineColor(Uint32 rgb) {
  if (rgb == 0 || !Quillmar.screen) return rgb;
  return SDL_MapRGB(Quillmar.screen->format, static_cast<Uint8>(rgb >> 16),
                    static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
}

Button MakeButton(const sButtonDesc& description, const char* name,
                  std::shared_ptr<ButtonTiles> tiles) {
  Button button;
  button.name = name;
  button.type = description.type;
  button.tiles = std::move(tiles);
  button.key = description.key;
  button.outline = OutlineColor(description.selectcolor);
  // Needs the type and the tiles, which give the margins and the size of the hit box, so both are
  // set above.
  button.MoveTo(description.x, description.y);
  // An empty box holds no point, so the mouse leaves the bar in BS_NORMAL, the state in which its
  // cells are drawn.
  if (button.type == BT_PROGRESSBAR) button.hit_box = {};  // Until it is moved.

  // The field is read as unsigned but means a signed number: 0xFFFF becomes -1.
  const int range = static_cast<Sint16>(description.range);
  if (button.HasValue()) {
    button.range = range;
    button.value = description.value;
  } else if (button.type == BT_INPUTBOX) {
    // An input box has no range or value; the two fields carry its margins instead, `value` the
    // one at the sides and `range` the one above and below. A box of 200x30 with 5 and 4 gets a
    // text area at (5,4) of 189x22.
    const int margin = static_cast<Sint16>(description.value);
    const Quillmar_CTile& box = button.tiles->normal;
    button.field.area =
        MakeRect(margin, range, box.GetWidth() - 2 * margin - 1, box.GetHeight() - 2 * range);
  }
  return button;
}

/// The index of the first free slot; the number of slots when there is none.
std::size_t FirstFree(std::span<const ButtonSlot> slots) {
  return static_cast<std::size_t>(std::ranges::find_if(slots, std::logical_not()) - slots.begin());
}

int RefuseFullLayer(const LogSource& source, const ButtonTable& table) {
  source.Warning("we have reached maximum buttons number(%zu) in this layer(%zu).",
                 table.layers[table.working_layer].slots.size(), table.working_layer);
  return kNoButton;
}

int Refuse(const LogSource& source, const char* reason) {
  source.Error("%s", reason);
  return kNoButton;
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_IButton::Load(int dpf, const char* name, Uint8 master) try {
  if (dpf <= 0 || !IsGiven(name)) return kNoButton;
  const LogSource source("IButton->Load('%s','%s',%d)", name, PackageName(dpf), master);
  sDataBlock record = RecordOf({.id = {name, "BUT"}});
  // Search must report exactly one match. The checks before it stop the evaluation when there is
  // no package service or the name cannot be a block's.
  if (!IStuffDPF || !FitsAsBlockName(name) || IStuffDPF->Search(dpf, &record) != 1) {
    return Refuse(source, "button not found.");
  }
  const auto description = ParseButtonBlock(LoadedBlock(dpf, "BUT", name).bytes());
  if (!description) return Refuse(source, "load 'BUT' block of DPF failed!.");

  const int id = Create(&*description, name, static_cast<char>(master), dpf);
  source.Info("added new button(%d).", id);
  return id;
} catch (const std::bad_alloc&) {
  LogOutOfMemory("IButton->Load()");
  return kNoButton;
}

int Quillmar_IButton::Load(const char* dpf_path, const char* name, Uint8 master) {
  const ScopedPackage package = OpenPackage(dpf_path);
  // A package that does not open gives 0 here, while the other failures give kNoButton.
  // Identifiers start at 1, so neither can be mistaken for a button.
  return package ? Load(package.handle(), name, master) : 0;
}

// Makes a master or a button of the working layer. All that can be refused is checked, and the
// tiles are loaded, before the slot is written, so a failed call leaves the table as it was.
int Quillmar_IButton::Create(const sButtonDesc* description, const char* name, char master,
                             int dpf) try {
  const LogSource source("IButton->Create(0x%jx,'%s',%d,'%s')", Shown(description), Shown(name),
                         static_cast<Uint8>(master), PackageName(dpf));
  if (!description || !IsSound(*description) || dpf <= 0 || !IsGiven(name)) {
    return Refuse(source, "wrong parameters.");
  }
  if (std::string_view(name).size() > kMaxNameLength) {
    return Refuse(source, "button name too long, limit on 25 characters.");
  }

  ButtonTable& table = *state_;
  // Masters have one array for the whole table; other buttons compete only for the slots of the
  // working layer.
  const auto slots = master ? std::span<ButtonSlot>(table.masters)
                            : std::span<ButtonSlot>(table.layers[table.working_layer].slots);
  const std::size_t slot = FirstFree(slots);
  if (slot == slots.size()) {
    if (!master) return RefuseFullLayer(source, table);
    source.Warning("we have reached the maximum master buttons limit(%zu).", slots.size());
    return kNoButton;
  }
  std::shared_ptr<ButtonTiles> tiles = LoadTiles(dpf, name, description->type);
  if (!tiles) return Refuse(source, "we could not find valid tiles for this kind of button.");

  slots[slot] = MakeButton(*description, name, std::move(tiles));
  // Slot 0 of layer 2 becomes 201. For a master this is the bare slot, which the log shows; the
  // caller gets 1000 more, so slot 3 is returned as 1003.
  const int number = master ? static_cast<int>(slot) : ButtonTable::IdOf(table.working_layer, slot);
  source.Info("created new button(%d).", number);
  return master ? ButtonTable::kFirstMasterId + number : number;
} catch (const std::bad_alloc&) {
  LogOutOfMemory("IButton->Create()");
  return kNoButton;
}

int Quillmar_IButton::Clone(int master_id) try {
  const LogSource source("IButton->Clone(%d)", master_id);
  ButtonTable& table = *state_;
  // Find would also accept the identifier of a button in a layer, so the lower bound is tested
  // first. That keeps clones from being cloned.
  const Button* master = master_id >= ButtonTable::kFirstMasterId ? table.Find(master_id) : nullptr;
  if (!master) return Refuse(source, "master button not found");
  auto& slots = table.layers[table.working_layer].slots;
  const std::size_t slot = FirstFree(slots);
  if (slot == slots.size()) return RefuseFullLayer(source, table);

  // The copy takes over the master's present position, state, value and callback, but shares its
  // tiles through the shared_ptr. Later changes to the master's own fields do not reach the clone.
  slots[slot].emplace(*master).master_id = master_id;
  source.Info("added new clone button(%zu).", slot);
  return ButtonTable::IdOf(table.working_layer, slot);
} catch (const std::bad_alloc&) {
  LogOutOfMemory("IButton->Clone()");
  return kNoButton;
}
