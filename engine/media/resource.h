#pragma once

// Getting a picture block out of a package, in whichever of its two forms it is stored.

#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/package/manager.h"

namespace qlm {

constexpr char kDamagedBlock[] = "the block is damaged.";

template <class Parsed>
struct ResourceKind {
  const char* noun;       ///< For the log.
  const char* not_found;  ///< Likewise.
  std::optional<Parsed> (*parse)(Bytes);
  std::vector<std::byte> (*upgrade)(Bytes);
};

/// Stores `upgraded` under `id` in place of the old form's block, unless the package is read-only.
bool WriteBack(const LogSource& source, const char* noun, int dpf, const BlockId& id,
               std::uint8_t mode, Bytes upgraded);

/// The type of the old form: that of the current one without its "2".
std::string OldType(const std::string& type);

/// A parsed block, together with the bytes that it points into. False, and logged under `source`,
/// when it is missing or damaged or its old form could not be brought up to date.
template <class Parsed>
class Resource {
 public:
  Resource(const ResourceKind<Parsed>& kind, const LogSource& source, int dpf, const BlockId& id)
      : stored_(dpf, id.type.c_str(), id.name.c_str()) {
    const bool is_old = !stored_;
    if (is_old) stored_ = LoadedBlock(dpf, OldType(id.type).c_str(), id.name.c_str());
    if (!stored_) {
      source.Error("%s", kind.not_found);
      return;
    }

    if (is_old) upgraded_ = kind.upgrade(stored_.bytes());
    parsed_ = kind.parse(is_old ? upgraded_ : stored_.bytes());
    if (!parsed_) {
      source.Error(kDamagedBlock);
    } else if (is_old && !WriteBack(source, kind.noun, dpf, id, stored_.mode(), upgraded_)) {
      parsed_.reset();
    }
  }

  explicit operator bool() const { return parsed_.has_value(); }
  const Parsed* operator->() const { return &*parsed_; }

 private:
  LoadedBlock stored_;
  std::vector<std::byte> upgraded_;
  std::optional<Parsed> parsed_;
};

}  // namespace qlm
