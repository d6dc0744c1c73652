#pragma once

// gcc 12 reports false string overflows out of libstdc++'s char_traits.h (-Warray-bounds, -Wstringop-overflow,
// -Wstringop-overread) for some inlined std::string code. libstdc++ silences them with diagnostic pragmas of its own,
// but gcc drops the pragmas of headers it reads from a precompiled header, so a function that meets the bug there
// silences it itself, between these two lines.
#if defined(__GNUC__) && !defined(__clang__)
#define VELKOR_STRING_FALSE_POSITIVES_BEGIN                                                                            \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")                                \
        _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")                                                      \
            _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")
#define VELKOR_STRING_FALSE_POSITIVES_END _Pragma("GCC diagnostic pop")
#else
#define VELKOR_STRING_FALSE_POSITIVES_BEGIN
#define VELKOR_STRING_FALSE_POSITIVES_END
#endif
