#include "support/host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace qlm::test {

// Windows can neither limit the size of a process's files nor keep its administrator from
// writing, so the tests of these faults are left out there. One that is not fails here.

FullDisk::FullDisk(std::size_t) { ADD_FAILURE() << "Windows cannot fill the disk for a test."; }

FullDisk::~FullDisk() = default;

ReadOnly::ReadOnly(std::filesystem::path path) : path_(std::move(path)) {
  ADD_FAILURE() << "Windows cannot keep " << path_ << " from being written.";
}

ReadOnly::~ReadOnly() = default;

// An empty value takes the name out of the environment.
void UnsetEnvironment(const char* name) { _putenv((std::string(name) + '=').c_str()); }

}  // namespace qlm::test
