# SPDX-License-Identifier: GPL-3.0-or-later
# ctest: builds the Debian package into a scratch folder and holds it to
# Debian's rules through lintian. Any tag, errors, warnings and the
# informational ones alike (the hardening tags are informational), fails
# unless AUTORISE lets it through with its reason; an entry that no tag
# uses any more fails too, so the list stays short.
#   cmake -DCPACK=... -DCONSTRUCTION=... -DSORTIE=... -DAUTORISE=...
#         -DREADME=... -DCOPYRIGHT=... -P this
cmake_minimum_required(VERSION 3.25)
find_program(LINTIAN lintian)
find_program(DPKG_DEB dpkg-deb)
if(NOT LINTIAN OR NOT DPKG_DEB)
  message(FATAL_ERROR "lintian ou dpkg-deb absent : scripts/setup.sh les installe")
endif()

file(REMOVE_RECURSE ${SORTIE})
execute_process(COMMAND ${CPACK} -G DEB --config ${CONSTRUCTION}/CPackConfig.cmake -B ${SORTIE}
                WORKING_DIRECTORY ${CONSTRUCTION} RESULT_VARIABLE r OUTPUT_VARIABLE sortie_cpack
                ERROR_VARIABLE sortie_cpack)
file(GLOB paquets ${SORTIE}/traject_*.deb)
list(LENGTH paquets n)
if(NOT r EQUAL 0 OR NOT n EQUAL 1)
  message(FATAL_ERROR "cpack a échoué (${r}, ${n} paquet(s)) :\n${sortie_cpack}")
endif()

# The entries: "TAG [CONTEXT] | REASON"; an entry covers every line whose
# tag and context start with it, whatever follows.
file(STRINGS ${AUTORISE} lignes ENCODING UTF-8)
set(autorises)
foreach(ligne IN LISTS lignes)
  if(ligne MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT ligne MATCHES "^([^|]*[^ |])[ ]+\\|[ ]*[^ ]")
    message(FATAL_ERROR "${AUTORISE} : entrée sans raison : « ${ligne} »")
  endif()
  list(APPEND autorises "${CMAKE_MATCH_1}")
endforeach()

execute_process(COMMAND ${LINTIAN} --fail-on none --display-info --pedantic --tag-display-limit 0 --color never
                        ${paquets}
                RESULT_VARIABLE r OUTPUT_VARIABLE rapport ERROR_VARIABLE erreurs)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "lintian n'a pas pu examiner le paquet (${r}) :\n${erreurs}${rapport}")
endif()
message(STATUS "lintian :\n${rapport}")

# Line by line without CMake lists: a "[" in lintian's context would join
# list elements.
set(refuses "")
set(utilises)
set(reste "${rapport}")
while(NOT reste STREQUAL "")
  string(FIND "${reste}" "\n" fin)
  if(fin EQUAL -1)
    set(ligne "${reste}")
    set(reste "")
  else()
    string(SUBSTRING "${reste}" 0 ${fin} ligne)
    math(EXPR fin "${fin} + 1")
    string(SUBSTRING "${reste}" ${fin} -1 reste)
  endif()
  if(NOT ligne MATCHES "^[A-Z]: [^ ]+( [a-z]+)?: (.+)$")
    continue()
  endif()
  set(etiquette "${CMAKE_MATCH_2}")
  set(admis OFF)
  string(LENGTH "${etiquette}" longueur_etiquette)
  foreach(a IN LISTS autorises)
    string(LENGTH "${a}" longueur)
    if(longueur GREATER longueur_etiquette)
      continue()
    endif()
    string(SUBSTRING "${etiquette}" 0 ${longueur} debut)
    string(SUBSTRING "${etiquette}" ${longueur} 1 suivant)
    if(debut STREQUAL a AND (suivant STREQUAL "" OR suivant STREQUAL " "))
      set(admis ON)
      list(APPEND utilises "${a}")
    endif()
  endforeach()
  if(NOT admis)
    string(APPEND refuses "\n  ${ligne}")
  endif()
endwhile()
if(NOT refuses STREQUAL "")
  message(FATAL_ERROR "lintian signale ce que ${AUTORISE} n'autorise pas :${refuses}")
endif()
foreach(a IN LISTS autorises)
  if(NOT a IN_LIST utilises)
    message(FATAL_ERROR "${AUTORISE} autorise « ${a} », que lintian ne signale plus : retirez l'entrée")
  endif()
endforeach()

# The maintainer and the homepage are the ones the README and the copyright
# file give to users.
foreach(champ Maintainer Homepage)
  execute_process(COMMAND ${DPKG_DEB} -f ${paquets} ${champ} RESULT_VARIABLE r OUTPUT_VARIABLE valeur
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT r EQUAL 0 OR valeur STREQUAL "")
    message(FATAL_ERROR "le paquet n'a pas de champ ${champ}")
  endif()
  foreach(document ${README} ${COPYRIGHT})
    file(READ ${document} texte)
    string(FIND "${texte}" "${valeur}" trouve)
    if(trouve EQUAL -1)
      message(FATAL_ERROR "${champ} du paquet, « ${valeur} », absent de ${document}")
    endif()
  endforeach()
endforeach()
