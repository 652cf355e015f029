#pragma once

#include <Quillmar/Quillmar.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/files.h"

namespace qlm::test {

/// Valid inputs to start from. Called once, with the engine running.
std::vector<std::string> Seeds();

/// Tries one input, on a freshly started engine in an empty working folder.
void Try(const std::string& input);

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "It does not hold that %s.\n", what);
  std::abort();
}

}  // namespace qlm::test
