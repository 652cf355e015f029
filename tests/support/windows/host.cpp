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

// The tests of users, owners and extended attributes are POSIX's.
bool RunsAsRoot() { return false; }

bool AsNobody(const std::function<bool()>&) {
  ADD_FAILURE() << "Windows has no user nobody.";
  return false;
}

Ownership OwnershipOf(const std::filesystem::path&) { return {}; }

void SetOwnership(const std::filesystem::path&, const Ownership&) {}

std::map<std::string, std::string> ExtendedAttributes(const std::filesystem::path&) { return {}; }

void SetExtendedAttribute(const std::filesystem::path&, const std::string&, std::string_view) {}

HeldFile::HeldFile(const std::filesystem::path&) {}

HeldFile::~HeldFile() = default;

Spy::Spy(const std::filesystem::path&) { ADD_FAILURE() << "The test does not watch Windows."; }

Spy::~Spy() = default;

std::string Spy::Finish() { return {}; }

// An empty value takes the name out of the environment.
void UnsetEnvironment(const char* name) { _putenv((std::string(name) + '=').c_str()); }

}  // namespace qlm::test
