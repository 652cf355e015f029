#pragma once

/// Marks what Quillmar.dynlib exports.
#if defined(__GNUC__) && !defined(_WIN32)
#define QUILLMAR_API __attribute__((visibility("default")))
#else
#define QUILLMAR_API
#endif

/// Has the compiler check the arguments from `first` on against the printf format at `text`.
#if defined(__MINGW32__)
// The engine formats with MinGW's own printf, which has the C99 conversions.
#define QUILLMAR_PRINTF(text, first) __attribute__((format(gnu_printf, text, first)))
#elif defined(__GNUC__)
#define QUILLMAR_PRINTF(text, first) __attribute__((format(printf, text, first)))
#else
#define QUILLMAR_PRINTF(text, first)
#endif

/// The engine's inside. Nothing in this namespace is for games.
namespace qlm {
struct Internals;
}
