// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// traject-cli run as a script runs it, beside pictures drawn in ASCII art in
// a folder of the test's own.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/image_ascii.h"
#include "common/processus.h"
#include "imageio/fichier_image_qt.h"

namespace traject::test {

// What traject-cli says.
struct TSortieCli {
  int code = -1;
  std::string out, err;
};

inline TSortieCli LanceCli(const std::vector<std::string>& args, const std::string& entree = {}) {
  const TSortie s = Lance(TRAJECT_CLI, args, 30000, entree);
  return {s.Code, s.Sortie, s.Erreur};
}

// A usage error: code 2, nothing on standard output, and on standard error
// one line that says why and points to --help, not the whole help.
inline ::testing::AssertionResult ErreurUsage(const TSortieCli& s) {
  const std::string_view fin = ". Voir « traject-cli --help ».\n";
  if (s.code != 2) return ::testing::AssertionFailure() << "code " << s.code << ", not 2: " << s.err;
  if (!s.out.empty()) return ::testing::AssertionFailure() << "standard output: " << s.out;
  if (s.err.rfind("traject-cli : ", 0) != 0 || s.err.find('\n') != s.err.size() - 1 ||
      s.err.size() < fin.size() || s.err.compare(s.err.size() - fin.size(), fin.size(), fin) != 0)
    return ::testing::AssertionFailure() << "not one line pointing to --help: " << s.err;
  return ::testing::AssertionSuccess();
}

class TBancCli : public ::testing::Test {
 protected:
  QTemporaryDir dossier_;
  std::string Dossier() const { return dossier_.path().toStdString(); }

  // Writes a picture as a 24-bit BMP and returns its path.
  std::string Ecrit(const std::string& nom, const TImage24& img) {
    QImage q(img.Largeur(), img.Hauteur(), QImage::Format_BGR888);
    for (int y = 0; y < img.Hauteur(); ++y)
      for (int x = 0; x < img.Largeur(); ++x) {
        const TCouleur c = img.Pixel(x, y);
        q.setPixel(x, y, qRgb(Rouge(c), Vert(c), Bleu(c)));
      }
    const std::string chemin = Dossier() + "/" + nom;
    QString raison;
    EXPECT_TRUE(SauveBmp24(q, QString::fromStdString(chemin), raison)) << raison.toStdString();
    return chemin;
  }
  std::string Ecrit(const std::string& nom, std::initializer_list<std::string_view> lignes) {
    return Ecrit(nom, ImageAscii(lignes));
  }
};

}  // namespace traject::test
