# SPDX-License-Identifier: GPL-3.0-or-later
# Installing like Linux software (the programs install themselves from their
# own folders) and the Debian package: cpack -G DEB in the build folder.
include(GNUInstallDirs)

# Folders made by an installation are at most 0755, never writable by all
# under umask 000 (the umask still narrows them; the package's are set
# exactly by droits_paquet.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                               WORLD_READ WORLD_EXECUTE)

set(TRAJECT_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
install(FILES ${TRAJECT_PACKAGING}/traject.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TRAJECT_PACKAGING}/traject.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Debian's machine-readable form, where Debian looks for it (share/doc/traject).
install(FILES ${TRAJECT_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian ships man pages and changelogs compressed, without a time stamp in
# the archive. Gives in SORTIE the file to install: SOURCE compressed into
# the build folder as NOM.gz, or SOURCE itself without gzip.
find_program(TRAJECT_GZIP gzip)
function(traject_compresse source nom sortie)
  if(TRAJECT_GZIP)
    set(compresse ${CMAKE_BINARY_DIR}/compresses/${nom}.gz)
    add_custom_command(OUTPUT ${compresse}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/compresses
                       COMMAND ${TRAJECT_GZIP} -9 -n -c ${source} > ${compresse}
                       DEPENDS ${source} VERBATIM)
    set(${sortie} ${compresse} PARENT_SCOPE)
  else()
    set(${sortie} ${source} PARENT_SCOPE)
  endif()
endfunction()

foreach(page traject traject-cli)
  traject_compresse(${TRAJECT_PACKAGING}/${page}.1 ${page}.1 fichier)
  list(APPEND TRAJECT_PAGES_MAN ${fichier})
endforeach()
install(FILES ${TRAJECT_PAGES_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A native package's changelog is share/doc/traject/changelog.gz. Its first
# entry is the version being built: a version raised in project() alone
# would ship a package that says it is another.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TRAJECT_PACKAGING}/changelog)
file(STRINGS ${TRAJECT_PACKAGING}/changelog TRAJECT_ENTREE_CHANGELOG LIMIT_COUNT 1)
string(REPLACE "." "\\." TRAJECT_VERSION_MOTIF ${PROJECT_VERSION})
if(NOT TRAJECT_ENTREE_CHANGELOG MATCHES "^traject \\(${TRAJECT_VERSION_MOTIF}\\) ")
  message(FATAL_ERROR "packaging/changelog: the first entry must be for version ${PROJECT_VERSION}, "
                      "not \"${TRAJECT_ENTREE_CHANGELOG}\"")
endif()
traject_compresse(${TRAJECT_PACKAGING}/changelog changelog TRAJECT_CHANGELOG)
install(FILES ${TRAJECT_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(fichiers_compresses ALL DEPENDS ${TRAJECT_PAGES_MAN} ${TRAJECT_CHANGELOG})

if(TRAJECT_TESTS)
  add_test(NAME installation
           COMMAND ${CMAKE_COMMAND} -DCONSTRUCTION=${CMAKE_BINARY_DIR}
                   -DPREFIXE=${CMAKE_BINARY_DIR}/essai-installation
                   -P ${TRAJECT_PACKAGING}/verifie_installation.cmake)
  set_tests_properties(installation PROPERTIES TIMEOUT 120 RESOURCE_LOCK installation_construction)
  add_test(NAME page_man_cli
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:traject-cli> -DPAGE=${TRAJECT_PACKAGING}/traject-cli.1
                   -P ${TRAJECT_PACKAGING}/verifie_page_cli.cmake)
  set_tests_properties(page_man_cli PROPERTIES TIMEOUT 30)
  # Not where the sanitizers' runtimes or no hardening would make a package
  # Debian's rules refuse; a Debug build's lack of fortification is allowed
  # for that build type only (lintian-autorise.txt).
  if(TRAJECT_DURCI AND CMAKE_BUILD_TYPE MATCHES "^(Debug|Release|RelWithDebInfo|MinSizeRel)$")
    add_test(NAME paquet_lintian
             COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DCONSTRUCTION=${CMAKE_BINARY_DIR}
                     -DSORTIE=${CMAKE_BINARY_DIR}/essai-paquet -DAUTORISE=${TRAJECT_PACKAGING}/lintian-autorise.txt
                     -DREADME=${CMAKE_SOURCE_DIR}/README.md -DCOPYRIGHT=${TRAJECT_PACKAGING}/copyright
                     -DTYPE=${CMAKE_BUILD_TYPE} -P ${TRAJECT_PACKAGING}/verifie_paquet.cmake)
    set_tests_properties(paquet_lintian PROPERTIES TIMEOUT 300 RESOURCE_LOCK installation_construction)
  else()
    message(STATUS "No paquet_lintian test: this build is not one a package is made from")
  endif()
endif()

if(TRAJECT_SANITIZE)
  message(WARNING "A package built with TRAJECT_SANITIZE needs the sanitizer runtimes; build it without.")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME traject)
set(CPACK_PACKAGE_VENDOR "traject maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The project's own address, as the README gives it; the homepage comes from
# project().
set(CPACK_PACKAGE_CONTACT "traject maintainers <maintainers@users.noreply.c-seed-ba708c0d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "numérisation de trajectoires d'un pixel de large dans des images bitmap")
# Real lines of at most 80 columns: Debian shows the description as it is
# written, and a blank line in the file starts a new paragraph. Read here
# rather than named in CPACK_PACKAGE_DESCRIPTION_FILE, which CPack escapes
# for XML (an apostrophe would become &apos;).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TRAJECT_PACKAGING}/description.txt)
file(READ ${TRAJECT_PACKAGING}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${TRAJECT_PACKAGING}/droits_paquet.cmake)
if(CMAKE_OBJCOPY)
  set(CPACK_TRAJECT_OBJCOPY ${CMAKE_OBJCOPY})
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${TRAJECT_PACKAGING}/retire_sections.cmake)
endif()

# Libraries come from dpkg-shlibdeps (package dpkg-dev) when it is there; the
# Qt platform plugin, the window's default font, libpng and libjpeg (opened
# when a PNG or JPEG is read) are loaded at run time, so no tool sees them:
# they are named here, with the OCR library's English data. The pages' fonts
# are inside the programs.
set(TRAJECT_DEPENDANCES_EXECUTION "qt6-qpa-plugins (>= 6.4), fonts-dejavu-core, libpng16-16 (>= 1.6.2), libjpeg62-turbo (>= 1:2.0), tesseract-ocr-eng")
find_program(TRAJECT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TRAJECT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TRAJECT_DEPENDANCES_EXECUTION}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libstdc++6 (>= 12), libc6 (>= 2.36), libtesseract5, ${TRAJECT_DEPENDANCES_EXECUTION}")
endif()
# Qt's own dialogs in French.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# "Afficher trajectoire" opens the desktop's text editor, or else the first
# installed of the editors src/app/editeur_texte.cpp looks for, in its order;
# xed and leafpad are left out, Debian 12 has neither.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-text-editor | gedit | kate | kwrite | mousepad | pluma | featherpad | geany")

include(CPack)
