#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cpu/code_path.h"

namespace qlm {

constexpr std::size_t kVendorLength = 12;

struct ProcessorModel {
  std::string name;      ///< For GetCPUName: "INTEL - Banias ".
  std::string log_name;  ///< For the log: "INTEL processor - Banias ".
  CodePath code_path;
};

/// Looks up a processor by what CPUID says of it. The extended family is not looked at, so a
/// recent processor goes by the name of an ancestor.
ProcessorModel IdentifyProcessor(std::string_view vendor, std::uint32_t signature);

}  // namespace qlm
