#pragma once

#include <Quillmar/Api.h>

#include <cstddef>

extern "C" {

/// 1 when the processor has the CPUID instruction, else 0.
QUILLMAR_API int CPU_haveCPUID();

/// Writes the vendor's 12 characters and a terminator.
/// @return The highest standard CPUID leaf; with 0 only the terminator was written.
QUILLMAR_API int CPU_GetString(char* vendor);

/// The processor's signature (EAX of CPUID leaf 1), or 0 when it has none.
QUILLMAR_API int CPU_getCPUIDFamily();
}

/// The engine's memcpy, tuned for the processor from Quillmar_Main::Init on.
/// The areas may overlap when `to` lies below `from`.
extern QUILLMAR_API void* (*OptMemCopy)(void* to, const void* from, std::size_t size);

/// Points OptMemCopy at the routine of a code path (0 to 7, 10 to 20) and logs the choice.
/// @return False, with nothing changed, for any other number.
QUILLMAR_API bool SelectCodePath(int path);
