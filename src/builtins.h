// The compiler builtins the program uses, each with what stands in for it
// where the compiler has no such builtin. Only speed depends on which is
// used, never a result.
#pragma once

#include <cstdint>

#if defined(_MSC_VER) && !defined(__clang__)
#include <cstdlib>  // _byteswap_uint64
#if defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>  // _mm_prefetch
#endif
#endif

// Asks for the cache line at `address` to be brought in, without waiting for
// it. GCC and clang: __builtin_prefetch; MSVC on x86: _mm_prefetch; elsewhere
// nothing, and the line comes when it is read.
inline void Prefetch([[maybe_unused]] const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
  _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
#endif
}

// `value` with its bytes in the reverse order. GCC and clang:
// __builtin_bswap64; MSVC: _byteswap_uint64; elsewhere shifts, which
// compilers turn into the one instruction where there is one.
inline std::uint64_t ByteSwap64(std::uint64_t value) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_bswap64(value);
#elif defined(_MSC_VER)
  return _byteswap_uint64(value);
#else
  std::uint64_t swapped = 0;
  for (int i = 0; i < 8; ++i, value >>= 8) swapped = swapped << 8 | (value & 0xff);
  return swapped;
#endif
}
