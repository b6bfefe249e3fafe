# SPDX-License-Identifier: GPL-3.0-or-later
# ctest: builds the Debian package into a scratch folder and holds it to
# Debian's rules through lintian. Any tag, errors, warnings and the
# informational ones alike (the hardening tags are informational), fails
# unless AUTORISE lets it through with its reason; an entry that no tag
# uses any more fails too, so the list stays short. The package is built
# under umask 077 and 000, and every folder must be 0755, every file 0644
# or 0755, in both. TYPE is the build type (CMAKE_BUILD_TYPE).
#   cmake -DCPACK=... -DCONSTRUCTION=... -DSORTIE=... -DAUTORISE=...
#         -DREADME=... -DCOPYRIGHT=... -DTYPE=... -P this
cmake_minimum_required(VERSION 3.25)
find_program(LINTIAN lintian)
find_program(DPKG_DEB dpkg-deb)
if(NOT LINTIAN OR NOT DPKG_DEB)
  message(FATAL_ERROR "lintian ou dpkg-deb absent : scripts/setup.sh les installe")
endif()

# Builds the package under the umask given, checks the modes in its
# archive, and gives the package's path in SORTIE_PAQUET.
function(construit_paquet masque dossier)
  file(REMOVE_RECURSE ${dossier})
  execute_process(COMMAND sh -c "umask ${masque} && exec \"$0\" \"$@\"" ${CPACK} -G DEB --config
                          ${CONSTRUCTION}/CPackConfig.cmake -B ${dossier}
                  WORKING_DIRECTORY ${CONSTRUCTION} RESULT_VARIABLE r OUTPUT_VARIABLE sortie_cpack
                  ERROR_VARIABLE sortie_cpack)
  file(GLOB paquets ${dossier}/traject_*.deb)
  list(LENGTH paquets n)
  if(NOT r EQUAL 0 OR NOT n EQUAL 1)
    message(FATAL_ERROR "cpack a échoué sous umask ${masque} (${r}, ${n} paquet(s)) :\n${sortie_cpack}")
  endif()
  execute_process(COMMAND ${DPKG_DEB} --contents ${paquets} RESULT_VARIABLE r OUTPUT_VARIABLE contenu)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --contents ${paquets} : code ${r}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lignes "${contenu}")
  set(fausses "")
  foreach(ligne IN LISTS lignes)
    if(NOT ligne MATCHES "^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x) ")
      string(APPEND fausses "\n  ${ligne}")
    endif()
  endforeach()
  if(NOT fausses STREQUAL "")
    message(FATAL_ERROR "paquet construit sous umask ${masque} : droits autres que 0755 ou 0644 :${fausses}")
  endif()
  set(SORTIE_PAQUET ${paquets} PARENT_SCOPE)
endfunction()
file(REMOVE_RECURSE ${SORTIE})
construit_paquet(077 ${SORTIE}/umask-077)
construit_paquet(000 ${SORTIE}/umask-000)
set(paquets ${SORTIE_PAQUET})

# The entries: "[?] [[TYPES]] TAG [CONTEXT] | REASON"; an entry covers every
# line whose tag and context start with it, whatever follows. "?" marks an
# entry that may or may not be used (the reason says why); "[Debug]" or
# "[Debug,Release]" one that holds only in builds of those types, where it
# must be used.
file(STRINGS ${AUTORISE} lignes ENCODING UTF-8)
set(autorises)
set(obligatoires)
foreach(ligne IN LISTS lignes)
  if(ligne MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT ligne MATCHES "^(\\?[ ]+)?(\\[([A-Za-z,]+)\\][ ]+)?([^?[ |][^|]*[^ |])[ ]+\\|[ ]*[^ ]")
    message(FATAL_ERROR "${AUTORISE} : entrée sans raison ou mal formée : « ${ligne} »")
  endif()
  # A group that took no part is left undefined, not empty.
  set(facultative "${CMAKE_MATCH_1}")
  set(types "${CMAKE_MATCH_3}")
  set(entree "${CMAKE_MATCH_4}")
  if(NOT types STREQUAL "")
    string(REPLACE "," ";" types "${types}")
    if(NOT TYPE IN_LIST types)
      continue()
    endif()
  endif()
  list(APPEND autorises "${entree}")
  if(facultative STREQUAL "")
    list(APPEND obligatoires "${entree}")
  endif()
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
foreach(a IN LISTS obligatoires)
  if(NOT a IN_LIST utilises)
    message(FATAL_ERROR "${AUTORISE} autorise « ${a} », que lintian ne signale plus dans une construction "
                        "${TYPE} : retirez l'entrée, ou dites pour quelles constructions elle vaut")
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
