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

// Nor are there named pipes in its file system, or a name for the standard output.

NamedPipe::NamedPipe(const std::filesystem::path&, bool) {
  ADD_FAILURE() << "Windows has no named pipes among its files.";
}

NamedPipe::~NamedPipe() = default;

std::string NamedPipe::Drain() { return ""; }

OutputToFile::OutputToFile(const std::filesystem::path&, bool) {
  ADD_FAILURE() << "The test does not move Windows' standard output.";
}

OutputToFile::~OutputToFile() = default;

void OutputToFile::Print(std::string_view) const {}

// An empty value takes the name out of the environment.
void UnsetEnvironment(const char* name) { _putenv((std::string(name) + '=').c_str()); }

}  // namespace qlm::test
