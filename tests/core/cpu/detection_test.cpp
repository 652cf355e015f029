/*
 * Tests how a processor is named and which code path and copy routine follow from it. One test
 * hands signatures straight to IdentifyProcessor; others describe a processor in `processor`,
 * which the engine then takes for the one it runs on, and check results, names and the log. The
 * last test reads the real processor and compares it with what the kernel says.
 */
#include "core/cpu/copy.h"
#include "core/cpu/processor_model.h"
#include "support/engine_test.h"

namespace qlm::test {
namespace {

using ::testing::FieldsAre;

constexpr char kAmd[] = "AuthenticAMD";
constexpr char kIntel[] = "GenuineIntel";

// In a signature 0xE0FM0, E is the extended model, F the family and M the model.
TEST(ProcessorModel, NamesAProcessorAndChoosesItsCodePath) {
  // For 0x306B0, E is 3, F is 6 and M is 11, hence "Model 3-11". In 0xA70F12 the leading A and the
  // final 2 do not show in the name, which has 7-1. Spaces at the end of a name are compared too,
  // and they differ from case to case.
  const struct {
    const char* vendor;
    std::uint32_t signature;
    std::string name, log_name;
    int code_path;
  } cases[] = {
      {kAmd, 0x00570, "AMD - K6 ", "AMD processor - K6 ", 0},
      {kAmd, 0x005A0, "AMD - K5/K6 (Model 10) ", "AMD processor - K5/K6 (10) ", 0},
      {kAmd, 0x00680, "AMD - Sempron ", "AMD processor - Sempron ", 11},
      {kAmd, 0x00690, "AMD - Duron/Athlon (Model 9) ", "AMD processor - Duron/Athlon (9)", 10},
      {kAmd, 0x00F20, "AMD - Phenom X3/X4 ", "AMD processor - Phenom X3/X4", 19},
      {kAmd, 0xA70F12, "AMD - Athlon64 (Model 7-1) ", "AMD processor - Athlon64 (7-1)", 19},
      {kAmd, 0x20430, "AMD - Family 4 - Model 2-3", "AMD processor - Family 4 - Model: 2-3 ", 0},
      {kIntel, 0x306B0, "INTEL - Pentium (Model 3-11) ", "INTEL processor - Pentium (3-11) ", 0},
      {kIntel, 0x00680, "INTEL - Pentium III ", "INTEL processor - Pentium III ", 14},
      {kIntel, 0x10680, "INTEL - Core 2 Dual core ", "INTEL processor - Core 2 Dual core ", 20},
      {kIntel, 0x206C0, "INTEL - Atom ", "INTEL processor - Atom ", 12},
      {kIntel, 0x00F00, "INTEL - Pentium 4(Willamette) ",
       "INTEL processor - Pentium 4(Willamette) ", 0},
      {kIntel, 0x00F60, "INTEL - Pentium 4(DualCore) ", "INTEL processor - Pentium 4(DualCore) ",
       18},
      {"CentaurHauls", 0x106F0, "CentaurHauls - Family 6 - Model 1-15",
       "CentaurHauls - Family 6 - Model: 1-15  ", 0},
  };
  for (const auto& [vendor, signature, name, log_name, code_path] : cases) {
    // FieldsAre matches by position, so this relies on the order of the fields in the result.
    EXPECT_THAT(IdentifyProcessor(vendor, signature), FieldsAre(name, log_name, code_path));
  }
}

using Detection = FreshEngineTest;

TEST_F(Detection, DescribesAndChecksTheProcessor) {
  const std::string core2 = " . Running on INTEL processor - Core 2 Duo ";
  const std::string selected = " . Selected 'Core/Core2' optimized code path.\n";
  const std::string error = " . [Quillmar.GetCPUFeatures()] Error: ";
  const struct {
    Processor found;
    int result;
    std::string name, log;
  } cases[] = {
      {{kIntel, 0x6F0}, 1, "INTEL - Core 2 Duo - MMX - SSE", core2 + "- MMX - SSE\n" + selected},
      {{.vendor = kIntel, .signature = 0x6F0, .sse = false},
       1,
       "INTEL - Core 2 Duo - MMX ",
       core2 + "- MMX\n" + selected},
      {{.vendor = kIntel, .signature = 0x6F0, .mmx = false},
       0,
       "MMX not available! MMX instruction set are required",
       core2 + error + "MMX not present!.\n"},
      {{""},
       0,
       "CPUID not available! A Pentium class processor is required",
       error + "CPUID not available! Your CPU must be 486 or less\n"},
      {{.vendor = "", .cpuid = false, .mmx = false}, 1, "", " . Selected normal code path.\n"},
  };
  for (const auto& [found, result, name, log] : cases) {
    processor = found;
    // The longest text expected here has 58 characters, so with its terminator it fills the buffer
    // exactly.
    char buffer[59] = "unwritten";
    EXPECT_EQ(Quillmar.GetCPUName(buffer), result);
    EXPECT_EQ(buffer, name);
    EXPECT_EQ(Quillmar.GetCPUFeatures(), result);
    // Taken after both calls, so the expected log is all that the two write together.
    EXPECT_EQ(TakeLog(), log);
  }
}

TEST_F(Detection, InitRefusesAProcessorWithoutMmxAndTunesTheCopyForOthers) {
  processor = {.vendor = kAmd, .signature = 0x660, .mmx = false};
  EXPECT_EQ(Quillmar.Init(SDL_INIT_VIDEO), -1);
  // The refusal has to come before SDL's video is started.
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  // Shows that the routine was not in place already, so that the check after Start proves
  // something.
  EXPECT_NE(OptMemCopy, CopyAthlon);

  processor->mmx = true;
  Start();
  EXPECT_EQ(OptMemCopy, CopyAthlon);
}

TEST_F(Detection, AnUnassignedCodePathChangesNothing) {
  ASSERT_TRUE(SelectCodePath(15));
  // Taking the log also empties it, so the last check sees only what the refused paths might
  // write.
  EXPECT_EQ(TakeLog(), " . Selected 'P4 Willamette' optimized code path.\n");
  for (const int path : {8, 9, 21, -1}) EXPECT_FALSE(SelectCodePath(path));
  EXPECT_EQ(OptMemCopy, CopyP4Northwood);
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(Detection, ReadsWhatTheKernelReads) {
  const std::string kernel = ReadFile("/proc/cpuinfo");
  // On a system without /proc/cpuinfo the text is empty, and there is nothing to hold the results
  // against.
  if (!CPU_haveCPUID() || kernel.empty()) GTEST_SKIP() << "Nothing to compare.";
  // Twelve characters, as in "GenuineIntel", and the terminator.
  char vendor[13];
  ASSERT_GE(CPU_GetString(vendor), 1);
  EXPECT_THAT(kernel, HasSubstr("vendor_id\t: " + std::string(vendor) + "\n"));
  const int signature = CPU_getCPUIDFamily();
  // The family field plus the extended family: 0xA70F12 gives 15 + 10 = 25. The line break in the
  // text sought keeps 6 from matching a longer number that begins with it.
  const int family = (signature >> 8 & 0xF) + (signature >> 20 & 0xFF);
  EXPECT_THAT(kernel, HasSubstr("cpu family\t: " + std::to_string(family) + "\n"));
}

}  // namespace
}  // namespace qlm::test
