# SPDX-License-Identifier: GPL-3.0-or-later
# CPack, once the files are staged and before the archive is made: removes
# the .comment and .note sections from every ELF file, as Debian's dh_strip
# does. They hold only the compiler's and the linker's versions.
# CPACK_TRAJECT_OBJCOPY is the build's objcopy.
file(GLOB_RECURSE fichiers LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(f IN LISTS fichiers)
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magie LIMIT 4 HEX)
  if(NOT magie STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND ${CPACK_TRAJECT_OBJCOPY} --remove-section=.comment --remove-section=.note "${f}"
                  RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "objcopy a échoué sur ${f} (${r})")
  endif()
endforeach()
