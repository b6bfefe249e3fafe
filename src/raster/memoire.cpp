// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/memoire.h"

#include <atomic>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace traject {

namespace {
std::atomic<bool> GrandesPages{false};
}

void UtiliseGrandesPages(bool oui) { GrandesPages = oui; }

void ConseilleGrandesPages(void* debut, std::size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (n < SeuilGrandesPages || !GrandesPages) return;
  constexpr std::uintptr_t Page = std::uintptr_t{2} << 20;
  const auto d = reinterpret_cast<std::uintptr_t>(debut);
  const std::uintptr_t a = (d + Page - 1) & ~(Page - 1), b = (d + n) & ~(Page - 1);
  // A refusal (no huge pages here) leaves the memory as it was.
  if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_HUGEPAGE);
#else
  (void)debut, (void)n;
#endif
}

}  // namespace traject
