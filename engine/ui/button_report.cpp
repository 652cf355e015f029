// Quillmar_IButton::Info and its report.

#include <algorithm>
#include <bit>
#include <string_view>

#include "core/log.h"
#include "media/surface.h"
#include "ui/button_table.h"

namespace qlm {
namespace {

/// How far each list indents the lines under a button.
constexpr int kMasterIndent = 8;
constexpr int kLayerIndent = 10;

/// Types and states are single bits, and these are their names from the lowest one up.
constexpr const char* kTypeNames[] = {"Normal button", "Icon (deprecated)", "Complex button",
                                      "Slider",        "Progress bar",      "Check button",
                                      "Input box"};
constexpr const char* kStateNames[] = {"Normal", "Selected", "Pressed", "Action", "Disabled"};

// The number of trailing zeros is the index: type 8 has three and gives "Slider". Zero would lead
// past the end of the table, which IsSound rules out by demanding exactly one bit.
const char* TypeName(int type) { return kTypeNames[std::countr_zero(static_cast<unsigned>(type))]; }

// Works like TypeName. Quillmar_IButton::SetState lets in only single bits up to BS_DISABLED,
// which keeps the index within the table.
const char* StateName(int state) {
  return kStateNames[std::countr_zero(static_cast<unsigned>(state))];
}

const char* KeyName(int key) {
  if (key == 0) return "none";
  // The key comes from the button's description, where its range is not checked. SDL 1.2 finds
  // names by indexing an array of SDLK_LAST entries, so a larger number is replaced by
  // SDLK_UNKNOWN.
  return SDL_GetKeyName(key < SDLK_LAST ? static_cast<SDLKey>(key) : SDLK_UNKNOWN);
}

// Counts the buttons for which `counts` returns true. Hidden layers are included; masters are not,
// as they live outside the layers.
template <class Counts>
int CountInLayers(const ButtonTable& table, Counts counts) {
  std::ptrdiff_t count = 0;
  for (const ButtonLayer& layer : table.layers) {
    count += std::ranges::count_if(layer.slots, [&](auto& slot) { return slot && counts(*slot); });
  }
  return static_cast<int>(count);
}

/// Calls `visit` with the name and the surface of each tile.
template <class Visit>
void ForEachTile(const Button& button, Visit visit) {
  // All of these tiles are dereferenced without a test. That rests on LoadTiles, which yields
  // nothing unless each tile of the set has loaded.
  const ButtonTiles& tiles = *button.tiles;
  visit("Normal", *tiles.normal.GetSurface());
  visit("Press", *tiles.press.GetSurface());
  if (tiles.select) visit("Select", *tiles.select->GetSurface());
  visit("Off", *tiles.off.GetSurface());
}

void ReportBlending(const SDL_Surface& tile, int indent) {
  // The `%*s` with an empty string prints just `indent` spaces. The messages up to the colour key
  // continue this same line, so only the last of them ends it.
  ILogSystem.Msg(kLogError, "%*sAlpha blending: ", indent, "");
  // Tested first because SDL 1.2 ignores the per-surface alpha of a surface that has an alpha
  // channel.
  if (HasPerPixelAlpha(tile)) {
    ILogSystem.Msg(kLogError, "per-pixel");
  } else if (tile.flags & SDL_SRCALPHA) {
    ILogSystem.Msg(kLogError, "per-surface (%d)", tile.format->alpha);
  } else {
    ILogSystem.Msg(kLogError, "disabled");
  }

  if (const std::optional<Uint32> key = SurfaceKey(tile)) {
    SDL_Color color{};
    // The key is a pixel value in the tile's own format, so it must be unpacked with that format
    // and not the screen's.
    SDL_GetRGB(*key, tile.format, &color.r, &color.g, &color.b);
    ILogSystem.Msg(kLogError, " - Colorkey: RGB(%d,%d,%d)\n", color.r, color.g, color.b);
  } else {
    ILogSystem.Msg(kLogError, " - Colorkey: disabled\n");
  }
}

void ReportTiles(const Button& button, int indent) {
  ForEachTile(button, [&](std::string_view name, const SDL_Surface& tile) {
    // The size is divided as an integer, so a tile under 1024 bytes shows as 0 Kb. Passing
    // `name.data()` to `%s` works because the names are string literals and so end in a zero; a
    // view of part of a string would not do.
    ILogSystem.Msg(kLogError, "%*s+ %s state button of %zu Kb located at %s memory\n", indent, "",
                   name.data(), PixelMemorySize(tile) / 1024,
                   tile.flags & SDL_HWSURFACE ? "video" : "system");
    ILogSystem.Msg(kLogError, "%*sSize: %dx%d - Color depth: %dbits\n",
                   (name == "Select" ? kLayerIndent : indent) + 2, "", tile.w, tile.h,
                   tile.format->BitsPerPixel);
    ReportBlending(tile, indent + 2);
  });
}

// The state is a parameter because it is not always `button.state`: a master of the check type is
// reported by its mark.
void ReportSettings(const Button& button, int state, int indent) {
  ILogSystem.Msg(kLogError,
                 "%*s+ Type: '%s' - Visible: 'yes' - Position: (%d,%d) - SelectBox: %d\n", indent,
                 "", TypeName(button.type), button.x, button.y, static_cast<int>(button.outline));
  ILogSystem.Msg(kLogError, "%*s+ State: '%s' - Last state: '%s' - ", indent, "", StateName(state),
                 StateName(button.last_state));
  if (button.type == BT_INPUTBOX) {
    ILogSystem.Msg(kLogError, "Font: '%s' - Value: '%s'\n", button.field.font_name(),
                   button.field.text());
  } else {
    // A check button has no range or value, so the two columns carry its marks instead: the
    // present one, then the one saved when it was last disabled.
    const bool check = button.type == BT_CHECK;
    ILogSystem.Msg(kLogError, "Range: %d - Value: %d\n", check ? button.checked : button.range,
                   check ? button.checked_before_disabling : button.value);
  }
  ILogSystem.Msg(kLogError, "%*s+ Associated key: '%s' - Mouse sensibility: ' left ' buttons.\n",
                 indent, "", KeyName(button.key));
}

/// @return The kilobytes that its clones save, against each having tiles of its own.
double ReportMaster(const ButtonTable& table, const Button& master, int id) {
  // Clones are recognised by the identifier they keep, so `id` must be the full one, from 1000 up,
  // and not the slot.
  const int clones = CountInLayers(table, [&](const Button& each) { return each.master_id == id; });
  double size = 0;
  ForEachTile(master,
              [&](auto, auto& tile) { size += static_cast<double>(PixelMemorySize(tile)); });
  // One set of tiles would be needed in any case, hence the minus one. Three clones of a master
  // with 20480 bytes of tiles save 2 * 20 = 40.0 kilobytes. A master without clones gives a
  // negative number, the cost of its own tiles, and so lowers the total.
  const double saved = (clones - 1) * size / 1024;

  ILogSystem.Msg(kLogError, "\n     -> Button name '%s' - MasterID '%d':\n", master.name.c_str(),
                 id);
  ILogSystem.Msg(kLogError, "        + Cloned buttons: %d - Saved memory: %.1f Kbytes\n", clones,
                 saved);
  ReportSettings(master, master.type == BT_CHECK ? master.checked : master.state, kMasterIndent);
  ReportTiles(master, kMasterIndent);
  return saved;
}

// `any` only chooses the wording: it adds "None" to the heading or prints the total at the end.
void ReportMasters(const ButtonTable& table, bool any) {
  ILogSystem.Msg(kLogError, "\n   - Dumping Master button list:%s\n", any ? "" : " None\n");
  double saved = 0;
  int id = ButtonTable::kFirstMasterId;
  for (const ButtonSlot& master : table.masters) {
    if (master) saved += ReportMaster(table, *master, id);
    // Advances over empty slots too, since the identifier is the slot plus 1000.
    ++id;
  }
  if (any) ILogSystem.Msg(kLogError, "\n     -> Total saved memory: %.1f KBytes\n", saved);
}

void ReportLayer(const ButtonLayer& layer, std::size_t number) {
  ILogSystem.Msg(kLogError, "\n     -> Layer %zu - %s state\n", number,
                 layer.visible ? "Visible" : "Hidden");
  for (std::size_t slot = 0; slot < layer.slots.size(); ++slot) {
    const ButtonSlot& button = layer.slots[slot];
    if (!button) continue;
    ILogSystem.Msg(kLogError, "\n        > Button name '%s' - ID '%d':\n", button->name.c_str(),
                   ButtonTable::IdOf(number, slot));
    ReportSettings(*button, button->state, kLayerIndent);
    // A clone's tiles are the master's and are described in the list of masters, so only the
    // reference is printed.
    if (button->master_id) {
      ILogSystem.Msg(kLogError, "          + Cloned button. MasterID '%d'.\n", *button->master_id);
    } else {
      ReportTiles(*button, kLayerIndent);
    }
  }
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_IButton::Info(char dump) {
  const ButtonTable& table = *state_;
  const auto masters = static_cast<int>(
      std::ranges::count_if(table.masters, [](auto& slot) { return slot.has_value(); }));
  // Includes the clones, which are counted once more on the next line.
  const int working = CountInLayers(table, [](const Button&) { return true; });
  const int clones = CountInLayers(table, [](const Button& each) { return each.master_id; });
  if (dump) {
    ILogSystem.Msg(kLogError, "\n . IButton information:\n");
    ILogSystem.Msg(kLogError,
                   "\n   - Masterbuttons: %d - Cloned buttons: %d - Total working buttons: %d - "
                   "Current layer %zu.\n",
                   masters, clones, working, table.working_layer);
    ReportMasters(table, masters > 0);
    ILogSystem.Msg(kLogError, "\n   - Dumping Working layer list:\n");
    for (std::size_t i = 0; i < table.layers.size(); ++i) ReportLayer(table.layers[i], i);
  }
  // A clone adds two, being a working button as well: one master with two clones gives 1 + 2 + 2 =
  // 5. The result is 0 only when no button is left, which is what the destructor tests.
  return masters + working + clones;
}
