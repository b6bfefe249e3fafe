# SPDX-License-Identifier: GPL-3.0-or-later
# ctest: traject-cli links only what it needs, no Qt: every library a program
# names is loaded and bound at its start (-z now).   cmake -DCLI=... -P this
execute_process(COMMAND readelf -d ${CLI} RESULT_VARIABLE r OUTPUT_VARIABLE sections)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "readelf -d ${CLI} : code ${r}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" bibliotheques "${sections}")
set(admises libm libc ld-linux-x86-64)
# The sanitizers' build adds their runtimes and the shared libstdc++, which
# they need.
if(SANITIZE)
  list(APPEND admises libasan libubsan libstdc++ libgcc_s)
endif()
foreach(b IN LISTS bibliotheques)
  string(REGEX REPLACE "Shared library: \\[([^.]+)\\..*\\]" "\\1" nom "${b}")
  list(FIND admises "${nom}" i)
  if(i EQUAL -1)
    message(FATAL_ERROR "traject-cli charge ${b} au démarrage : seules ${admises} sont prévues")
  endif()
endforeach()
message(STATUS "traject-cli : ${bibliotheques}")
