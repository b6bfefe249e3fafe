# SPDX-License-Identifier: GPL-3.0-or-later
# ctest: installs the build into a scratch prefix and checks what a desktop
# and a shell find there.   cmake -DCONSTRUCTION=... -DPREFIXE=... -P this
file(REMOVE_RECURSE ${PREFIXE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${CONSTRUCTION} --prefix ${PREFIXE}
                RESULT_VARIABLE r OUTPUT_QUIET)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "cmake --install a échoué (${r})")
endif()

foreach(f bin/traject bin/traject-cli share/applications/traject.desktop share/icons/hicolor/scalable/apps/traject.svg
          share/doc/traject/copyright)
  if(NOT EXISTS ${PREFIXE}/${f})
    message(FATAL_ERROR "absent de l'installation : ${f}")
  endif()
endforeach()
foreach(page traject traject-cli)
  if(NOT EXISTS ${PREFIXE}/share/man/man1/${page}.1.gz AND NOT EXISTS ${PREFIXE}/share/man/man1/${page}.1)
    message(FATAL_ERROR "page de manuel absente : ${page}.1")
  endif()
endforeach()
if(NOT EXISTS ${PREFIXE}/share/doc/traject/changelog.gz AND NOT EXISTS ${PREFIXE}/share/doc/traject/changelog)
  message(FATAL_ERROR "absent de l'installation : share/doc/traject/changelog.gz")
endif()

file(READ ${PREFIXE}/share/applications/traject.desktop entree)
foreach(ligne "Exec=traject" "Icon=traject" "Categories=Graphics;" "Name=" "Comment=Numériser")
  string(FIND "${entree}" "\n${ligne}" trouve)
  if(trouve EQUAL -1)
    message(FATAL_ERROR "entrée de bureau sans « ${ligne} »")
  endif()
endforeach()
find_program(VALIDE desktop-file-validate)
if(VALIDE)
  execute_process(COMMAND ${VALIDE} ${PREFIXE}/share/applications/traject.desktop RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate refuse l'entrée de bureau")
  endif()
endif()

# traject-cli demo finds its helper where the installation put it.
execute_process(COMMAND ${PREFIXE}/bin/traject-cli demo croisements ${PREFIXE}/page.bmp --size 300x200
                RESULT_VARIABLE r ERROR_VARIABLE erreur)
if(NOT r EQUAL 0 OR NOT EXISTS ${PREFIXE}/page.bmp)
  message(FATAL_ERROR "traject-cli demo installé : code ${r} ${erreur}")
endif()
execute_process(COMMAND ${PREFIXE}/bin/traject-cli --help RESULT_VARIABLE r OUTPUT_VARIABLE aide)
string(FIND "${aide}" "traject-cli trace IMAGE X Y" trouve)
if(NOT r EQUAL 0 OR trouve EQUAL -1)
  message(FATAL_ERROR "traject-cli --help installé : code ${r}")
endif()
