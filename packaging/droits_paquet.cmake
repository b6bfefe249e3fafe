# SPDX-License-Identifier: GPL-3.0-or-later
# CPack, once the files are staged and before the archive is made: every
# folder 0755, every file 0755 when it is executable and 0644 otherwise,
# as Debian's dh_fixperms does. Folders made during the staging follow the
# builder's umask, which no install() option overrides (077 would hide
# share/doc from users, 000 make every folder writable by all).
file(GLOB_RECURSE entrees LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(e IN LISTS entrees ITEMS "${CPACK_TEMPORARY_DIRECTORY}")
  if(IS_SYMLINK "${e}")
    continue()
  endif()
  if(IS_DIRECTORY "${e}")
    file(CHMOD "${e}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
    continue()
  endif()
  execute_process(COMMAND test -x "${e}" RESULT_VARIABLE non_executable)
  if(non_executable)
    file(CHMOD "${e}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  else()
    file(CHMOD "${e}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                  WORLD_EXECUTE)
  endif()
endforeach()
