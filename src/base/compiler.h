// Compiler-specific hints for the hot loops, in one place. Each expands to nothing where the
// compiler has no such hint, so the code stays portable (MSVC builds on Windows).
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define QX4_ALWAYS_INLINE __attribute__((always_inline))
#elif defined(_MSC_VER)
#define QX4_ALWAYS_INLINE [[msvc::forceinline]]
#else
#define QX4_ALWAYS_INLINE
#endif

// Unroll the loop that follows up to n times.
#if defined(__clang__)
#define QX4_PRAGMA(x) _Pragma(#x)
#define QX4_UNROLL(n) QX4_PRAGMA(unroll n)
#elif defined(__GNUC__)
#define QX4_PRAGMA(x) _Pragma(#x)
#define QX4_UNROLL(n) QX4_PRAGMA(GCC unroll n)
#else
#define QX4_UNROLL(n)
#endif
