#include <Quillmar/Cpu.h>

#include <cpuid.h>

#include <cstring>

#include "core/cpu/processor_model.h"

namespace {

constexpr unsigned kVendorLeaf = 0;
constexpr unsigned kSignatureLeaf = 1;

struct Registers {
  unsigned eax, ebx, ecx, edx;
};

/// All zero for a leaf that the processor lacks.
Registers Query(unsigned leaf) {
  Registers out{};
  __get_cpuid(leaf, &out.eax, &out.ebx, &out.ecx, &out.edx);
  return out;
}

}  // namespace

int CPU_haveCPUID() { return 1; }  // The architecture guarantees it.

int CPU_GetString(char* vendor) {
  const Registers leaf = Query(kVendorLeaf);
  const unsigned text[] = {leaf.ebx, leaf.edx, leaf.ecx};
  if (leaf.eax >= kSignatureLeaf) std::memcpy(vendor, text, qlm::kVendorLength);
  vendor[qlm::kVendorLength] = '\0';
  return static_cast<int>(leaf.eax);
}

int CPU_getCPUIDFamily() { return static_cast<int>(Query(kSignatureLeaf).eax); }
