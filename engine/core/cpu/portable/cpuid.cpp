// Without CPUID a processor passes the engine's check and gets the normal code path.

#include <Quillmar/Cpu.h>

#include "core/cpu/processor_model.h"

int CPU_haveCPUID() { return 0; }

int CPU_GetString(char* vendor) {
  vendor[qlm::kVendorLength] = '\0';
  return 0;
}

int CPU_getCPUIDFamily() { return 0; }
