// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes a folder read-only for this process and its children, whoever runs
// the tests. For a user, its permissions. Root writes through permissions,
// so for root a read-only bind mount, inside the private mount namespace the
// test runner gives root's tests (espace_prive.sh); the machine's own mounts
// are never touched.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace traject::test {

// A current folder at or below a new mount still points to the old one:
// going there again by its name lands on the new one.
inline void ReprendDossierCourant() {
  char courant[4096];
  if (::getcwd(courant, sizeof courant) != nullptr && ::chdir(courant) != 0) std::perror("chdir");
}

// Empty when done, otherwise why it cannot be done here.
inline std::string RendLectureSeule(const std::string& dossier) {
  if (::geteuid() != 0) {
    if (::chmod(dossier.c_str(), 0555) != 0) return std::string("chmod: ") + std::strerror(errno);
    return {};
  }
  if (std::getenv("TRAJECT_ESPACE_PRIVE") == nullptr)
    return "root writes through permissions, and this test has no private mount namespace";
  if (::mount(dossier.c_str(), dossier.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
      ::mount(nullptr, dossier.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return std::string("read-only bind mount: ") + std::strerror(errno);
  ReprendDossierCourant();
  return {};
}

inline void RendInscriptible(const std::string& dossier) {
  if (::geteuid() != 0)
    ::chmod(dossier.c_str(), 0755);
  else if (::umount2(dossier.c_str(), MNT_DETACH) == 0)
    ReprendDossierCourant();
}

// What the system says when writing there fails.
inline const char* RaisonLectureSeule() {
  return ::geteuid() != 0 ? "permission refusée" : "système de fichiers en lecture seule";
}

}  // namespace traject::test
