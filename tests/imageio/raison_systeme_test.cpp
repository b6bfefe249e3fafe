// SPDX-License-Identifier: GPL-3.0-or-later
// The system's reason in a message reads the same in every locale.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "imageio/ecriture_fichier.h"

namespace traject {
namespace {

TEST(RaisonSysteme, SameWordsWhateverTheLocale) {
  const std::string avant = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "C.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "tr_TR.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) continue;  // not generated on this machine
    SCOPED_TRACE(locale);
    EXPECT_EQ(RaisonSysteme(EACCES), "permission refusée");
    // One the French table leaves to the C library, whose words would be
    // German under de_DE (glibc's catalogues, package libc-l10n).
    EXPECT_EQ(RaisonSysteme(EPROTO), "erreur système " + std::to_string(EPROTO) + " (Protocol error)");
  }
  std::setlocale(LC_ALL, avant.c_str());
}

}  // namespace
}  // namespace traject
