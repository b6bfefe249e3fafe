// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fresh memory costs a fault per page at its first touch. For the large
// buffers of a long walk (Traj, pass 1's moves), asking the system for huge
// pages (Linux's madvise MADV_HUGEPAGE) makes that one fault per 2 MiB. Off
// unless asked: measured (bench_grandes_pages), they saved a quarter of the
// following's time at 4096 but cost as much or more at 8192, where a fault
// may wait for the kernel to gather 2 MiB.
#include <cstddef>

namespace traject {

// Buffers of at least this many bytes are worth it.
inline constexpr std::size_t SeuilGrandesPages = std::size_t{2} << 20;

// Asks for huge pages over the 2 MiB-aligned part of [debut, debut + n),
// when n reaches the threshold and the system has them; otherwise nothing.
// Only advice: what the buffer holds does not change.
void ConseilleGrandesPages(void* debut, std::size_t n);

// Off by default; bench_grandes_pages turns it on to measure what it brings.
void UtiliseGrandesPages(bool oui);

}  // namespace traject
