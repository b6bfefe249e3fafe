// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli on the loader's table of broken files: each exits 1 with one
// French line naming the file and its reason, and prints nothing else.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "common/droits_stricts.h"
#include "common/fichiers_casses.h"
#include "common/processus.h"

// GCC 12 warns about the members that designated initializers leave to
// their defaults, which is the point of them here.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace traject::test {
namespace {

class BrokenFile : public ::testing::TestWithParam<TCasCasse> {};

TEST_P(BrokenFile, CommandExitsOneWithTheReason) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString chemin = dossier.filePath(QString::fromUtf8(GetParam().NomFichier));
  ASSERT_TRUE(PrepareCas(GetParam(), chemin));
  // As a user runs it, root included: a file without read permission is refused.
  const auto [programme, args] = AvecDroitsStricts(TRAJECT_CLI, {"trace", chemin.toStdString(), "0", "0"});
  const TSortie s = Lance(programme, args, 5000);
  ASSERT_FALSE(s.HorsDelai) << "traject-cli still runs after 5 s";
  EXPECT_EQ(s.Code, 1) << "1, or -1 for a crash";
  EXPECT_NE(s.Erreur.find("Impossible d'ouvrir le fichier « " + chemin.toStdString() + " »"),
            std::string::npos)
      << s.Erreur;
  EXPECT_NE(s.Erreur.find(GetParam().Raison), std::string::npos) << s.Erreur;
  EXPECT_EQ(std::count(s.Erreur.begin(), s.Erreur.end(), '\n'), 1)
      << "one French line, no library chatter: " << s.Erreur;
  EXPECT_TRUE(s.Sortie.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenFile, ::testing::ValuesIn(CasCasses()),
                         [](const auto& info) { return std::string(info.param.Nom); });

// A file is known by its content, whatever its name promises.
TEST(ContenuDeguise, CommandReadsWhatTheFileHolds) {
  QTemporaryDir dossier;
  for (const TCasDeguise& c : CasDeguises()) {
    SCOPED_TRACE(c.Nom);
    const QString chemin = dossier.filePath(QString::fromUtf8(c.NomFichier));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.Contenu());
    f.close();
    const TSortie s = Lance(TRAJECT_CLI, {"trace-all", chemin.toStdString()}, 5000);
    EXPECT_EQ(s.Code, 0) << s.Erreur;
    EXPECT_EQ(s.Erreur.find("Impossible d'ouvrir"), std::string::npos) << s.Erreur;
  }
}

// The palette colours reach the tracer's 24-bit picture through the command.
TEST(PaletteRle, CommandFollowsThePaletteColour) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("rle.bmp"));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Octets(Rle8(OctetsBruts({4, 1, 0, 0, 4, 2, 0, 1}))));
  f.close();
  const TSortie s = Lance(TRAJECT_CLI, {"trace", chemin.toStdString(), "1", "0"});
  ASSERT_EQ(s.Code, 0) << s.Erreur;
  // Row 0 from the top is the second one written: palette entry 2, green.
  EXPECT_NE(s.Sortie.find("\"colour\":65280"), std::string::npos) << s.Sortie;
}

}  // namespace
}  // namespace traject::test
