#pragma once

#include <string>

namespace demo {

std::string Click();  ///< A WAVE file.
std::string Tune();   ///< A MOD file of eight seconds.

}  // namespace demo
