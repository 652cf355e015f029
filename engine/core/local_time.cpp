#include "core/local_time.h"

#include <cstdio>
#include <ctime>

namespace qlm {

std::array<char, 25> LocalTimeText() {
  std::array<char, 25> text{};
  const std::time_t now = std::time(nullptr);
  // Not strftime, whose names follow the game's locale.
  if (const std::tm* local = std::localtime(&now)) {
    std::snprintf(text.data(), text.size(), "%.24s", std::asctime(local));
  }
  return text;
}

}  // namespace qlm
