#include "core/package/journal.h"

namespace qlm {
namespace {

/// Judged by what the file holds: undoing a write that was cut short fails just where that one did.
bool PutBack(platform::File& file, std::uint64_t offset, Bytes original) {
  if (file.Write(offset, original)) return true;
  return std::ranges::all_of(original, [&](std::byte wanted) {
    std::byte present{};
    return file.Read(offset++, {&present, 1}) && present == wanted;
  });
}

}  // namespace

bool Journal::Append(platform::File& file, std::initializer_list<Bytes> pieces) {
  std::optional<std::uint64_t> end = file.Length();
  if (!end || !Remember(file, *end, 0)) return false;
  for (const Bytes piece : pieces) {
    if (!file.Write(*end, piece)) return false;
    *end += piece.size();
  }
  return true;
}

bool Journal::Overwrite(platform::File& file, std::uint64_t offset, Bytes bytes) {
  return Remember(file, offset, bytes.size()) && file.Write(offset, bytes);
}

bool Journal::RollBack(platform::File& file, std::size_t kept) {
  for (; undo_.size() > kept; undo_.pop_back()) {
    const auto& [offset, original] = undo_.back();
    if (!(original.empty() ? file.Truncate(offset) : PutBack(file, offset, original))) return false;
  }
  return true;
}

bool Journal::Remember(const platform::File& file, std::uint64_t offset, std::size_t size) {
  std::vector<std::byte> original(size);
  if (!file.Read(offset, original)) return false;
  undo_.push_back({offset, std::move(original)});
  return true;
}

}  // namespace qlm
