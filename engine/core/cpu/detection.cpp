// Quillmar_Main::GetCPUFeatures and GetCPUName.

#include <Quillmar/Cpu.h>
#include <Quillmar/Main.h>

#include <cstdio>
#include <new>
#include <optional>

#include "core/cpu/processor_model.h"
#include "core/log.h"

namespace qlm {
namespace {

constexpr std::size_t kNameSize = 59;

/// Empty when CPUID knows no signature.
std::optional<ProcessorModel> AskProcessor() {
  char vendor[kVendorLength + 1] = "";
  if (CPU_GetString(vendor) < 1) return std::nullopt;
  return IdentifyProcessor(vendor, static_cast<std::uint32_t>(CPU_getCPUIDFamily()));
}

bool Describe(char* name) {
  name[0] = '\0';
  if (!CPU_haveCPUID()) return true;

  const std::optional<ProcessorModel> model = AskProcessor();
  if (!model) {
    std::snprintf(name, kNameSize, "CPUID not available! A Pentium class processor is required");
    return false;
  }
  if (!SDL_HasMMX()) {
    std::snprintf(name, kNameSize, "MMX not available! MMX instruction set are required");
    return false;
  }
  std::snprintf(name, kNameSize, "%s- MMX %s", model->name.c_str(), SDL_HasSSE() ? "- SSE" : "");
  return true;
}

bool CheckAndTune() {
  if (!CPU_haveCPUID()) return SelectCodePath(kNormalPath);

  const std::optional<ProcessorModel> model = AskProcessor();
  if (!model) {
    ILogSystem.Msg(kLogError,
                   " . [Quillmar.GetCPUFeatures()] Error: CPUID not available! "
                   "Your CPU must be 486 or less\n");
    return false;
  }
  ILogSystem.Msg(kLogError, " . Running on %s", model->log_name.c_str());
  if (!SDL_HasMMX()) {
    ILogSystem.Msg(kLogError, " . [Quillmar.GetCPUFeatures()] Error: MMX not present!.\n");
    return false;
  }
  ILogSystem.Msg(kLogError, "- MMX%s\n", SDL_HasSSE() ? " - SSE" : "");
  return SelectCodePath(model->code_path);
}

}  // namespace
}  // namespace qlm

using namespace qlm;

int Quillmar_Main::GetCPUFeatures(char* name) try {
  return name ? Describe(name) : CheckAndTune();
} catch (const std::bad_alloc&) {
  return LogOutOfMemory("Quillmar.GetCPUFeatures()");
}

int Quillmar_Main::GetCPUName(char* name) { return GetCPUFeatures(name); }
