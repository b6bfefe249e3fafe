// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/fichier_repere.h"

#include <gtest/gtest.h>

#include <string>

namespace traject {
namespace {

constexpr const char* Quatre = R"({"x": {"echelle": "lineaire"}, "y": {"echelle": "log10"},
  "points": [{"px": 80, "py": 420, "x": 0}, {"px": 560, "py": 420, "x": 10},
             {"px": 80, "py": 400, "y": 1}, {"px": 80, "py": 100, "y": 1000}]})";

TEST(FichierRepere, ReadsTheDocumentedFormatAndWritesWhatItReadsBack) {
  std::string pourquoi;
  const auto r = LitRepere(Quatre, pourquoi);
  ASSERT_TRUE(r) << pourquoi;
  EXPECT_EQ(r->EchelleY(), TEchelleAxe::Log10);
  EXPECT_NEAR(r->VersPlan({320, 250}).x, 5, 1e-12);
  EXPECT_NEAR(r->VersPlan({320, 200}).y, 100, 1e-9);
  const auto relu = LitRepere(TexteRepere(*r), pourquoi);
  ASSERT_TRUE(relu) << pourquoi;
  EXPECT_EQ(relu->Coefficients(), r->Coefficients());
}

// A definition as the window makes it, not complete yet or complete: read
// back as it was written, ticks still flagged for their marks.
TEST(FichierRepere, ADefinitionIsReadBackAsItWasLeft) {
  TDefinitionRepere d;
  d.Y = TEchelleAxe::Log10;
  d.Points = {{{80.5, 420}, 0.0, std::nullopt, true}, {{320, 250}, 5.0, 31.6, false}};
  std::string pourquoi;
  TDefinitionRepere relue;
  ASSERT_TRUE(LitDefinitionRepere(TexteDefinitionRepere(d), relue, pourquoi)) << pourquoi;
  EXPECT_EQ(relue.X, TEchelleAxe::Lineaire);
  EXPECT_EQ(relue.Y, TEchelleAxe::Log10);
  ASSERT_EQ(relue.Points.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(relue.Points[i].Image.x, d.Points[i].Image.x);
    EXPECT_EQ(relue.Points[i].Image.y, d.Points[i].Image.y);
    EXPECT_EQ(relue.Points[i].X, d.Points[i].X);
    EXPECT_EQ(relue.Points[i].Y, d.Points[i].Y);
    EXPECT_EQ(relue.Points[i].Graduation, d.Points[i].Graduation);
  }
  d.Points.push_back({{560, 420}, 10.0, std::nullopt, true});
  d.Points.push_back({{80, 400}, std::nullopt, 1.0, true});
  d.Points.push_back({{80, 100}, std::nullopt, 1000.0, true});
  const auto r = TRepere::Ajuste(d.Points, d.X, d.Y, pourquoi);
  ASSERT_TRUE(r) << pourquoi;
  const std::string texte = TexteDefinitionRepere(d, &*r);
  EXPECT_NE(texte.find("\"residu\""), std::string::npos);
  const auto relu = LitRepere(texte, pourquoi);
  ASSERT_TRUE(relu) << pourquoi;
  EXPECT_EQ(relu->Coefficients(), r->Coefficients());
}

TEST(FichierRepere, RefusesABadFileWithTheReason) {
  const struct {
    const char* Texte;
    const char* Raison;
  } cas[] = {
      {"px = 3", "n'est pas du JSON"},
      {"[1, 2]", "doit être un objet JSON"},
      {R"({"x": {"echelle": "lineaire"}})", "« points » manque"},
      {R"({"points": [{"px": 1, "py": 2, "x": 0}, {"py": 2, "x": 1}]})", "point 2 : « px » manque"},
      {R"({"points": [{"px": "80", "py": 2, "x": 0}]})", "point 1 : « px » n'est pas un nombre"},
      {R"({"points": [{"px": 80, "py": 2, "y": "dix"}]})", "point 1 : « y » n'est pas un nombre"},
      {R"({"points": [{"px": 80, "py": 2}]})", "point 1 : « x » ou « y » manque"},
      {R"({"x": {"echelle": "carree"}, "points": []})", "échelle de x inconnue : \"carree\""},
      {R"({"x": {"echelle": "log10"}, "points": [{"px": 80, "py": 420, "x": -1}, {"px": 560, "py": 420, "x": 10},
             {"px": 80, "py": 400, "y": 1}, {"px": 80, "py": 100, "y": 1000}]})",
       "point 1 : X = -1 sur un axe logarithmique"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Texte);
    std::string pourquoi;
    EXPECT_FALSE(LitRepere(c.Texte, pourquoi));
    EXPECT_NE(pourquoi.find(c.Raison), std::string::npos) << pourquoi;
  }
}

TEST(FichierRepere, IsKeptBesideItsPicture) {
  EXPECT_EQ(NomFichierRepere("dir/plot.png"), "dir/plot.repere.json");
  EXPECT_EQ(NomFichierRepere("a.b/plot"), "a.b/plot.repere.json");
  EXPECT_EQ(NomFichierRepere("scan.2024.jpg"), "scan.2024.repere.json");
}

}  // namespace
}  // namespace traject
