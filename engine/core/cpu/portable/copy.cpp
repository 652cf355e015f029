// Where nobody has tuned a routine, the C library has.

#include "core/cpu/copy.h"

#include <cstring>

namespace qlm {

using std::memmove;
using std::size_t;

void* CopyMMX1(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyMMX2(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyMMX3(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyMMX4(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyMMX5(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopySSE2(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyK7(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyBanias(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyDothan(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyAthlon(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyP4Northwood(void* to, const void* from, size_t size) { return memmove(to, from, size); }
void* CopyP4Prescott(void* to, const void* from, size_t size) { return memmove(to, from, size); }

}  // namespace qlm
