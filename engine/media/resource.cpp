/*
 * Stores an upgraded block in place of its old form, and derives the old type's name: "SPR2" gives
 * "SPR".
 */
#include "media/resource.h"

namespace qlm {

bool WriteBack(const LogSource& source, const char* noun, int dpf, const BlockId& id,
               std::uint8_t mode, Bytes upgraded) {
  // A read-only package counts as success, since the caller can use the upgraded bytes from
  // memory.
  if (!IsWritable(dpf)) return true;
  if (ReplaceBlock(dpf, OldType(id.type).c_str(), id, mode, upgraded) <= 0) {
    return source.Error("update to v2.0 was not possible.");
  }
  ILogSystem.Msg(kLogWarning, " . [%s] Info: %s successfully updated from v1.0 to v2.0.\n",
                 source.c_str(), noun);
  return true;
}

std::string OldType(const std::string& type) { return type.substr(0, type.size() - 1); }

}  // namespace qlm
