#pragma once

#include <array>

namespace qlm {

/// The local time as asctime writes it, without the line feed: "Sat Dec 26 14:59:17 2026".
std::array<char, 25> LocalTimeText();

}  // namespace qlm
