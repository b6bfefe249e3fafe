// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of recorded digests and the test that holds runs against it: one
// line per picture (its name, its clicks, the digest of all its runs, one
// character per block of clicks), so that a failure names the first picture
// and click that differ and shows what that click gives now. The exact
// following's digests and the extended following's share it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "empreintes.h"
#include "raster/image.h"

namespace traject::test {

// A picture, or a band of rows of a page: the clicks of a band run on a
// tracer of their own, so that the bands of a page run side by side.
struct TImageTest {
  std::string Nom;
  std::shared_ptr<const TImage24> Image;
  int32_t yDebut = 0, yFin = 0;
};

// The runs of one picture, RunsParClic per click in order.
struct TResultats {
  std::vector<TPoint> Clics;
  std::vector<TRun> Runs;
  uint64_t Empreinte = 0;  // of every run in order
};

struct TRegistre {
  std::string Fichier;  // the recorded digests
  std::string Entete;   // the file's head, # lines
  std::string Script;   // what rewrites it, for the failure message
  std::size_t RunsParClic = 2;
  // Marks per picture at most: past that, a mark stands for a block of
  // clicks and a failure names the block.
  std::size_t MaxBlocs = 256;
  std::function<std::vector<TImageTest>()> Images;
  std::function<TResultats(const TImageTest&)> Calcule;
  // How the k-th run of a click is named (k from 0), after "clic (x, y)".
  std::function<std::string(std::size_t)> NomRun;
};

namespace registre {

inline std::vector<TResultats> CalculeTout(const TRegistre& g, const std::vector<TImageTest>& images) {
  std::vector<TResultats> r(images.size());
  std::atomic<std::size_t> suivante{0};
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> fils;
  for (unsigned k = 0; k < n; ++k)
    fils.emplace_back([&] {
      for (std::size_t i; (i = suivante++) < images.size();) r[i] = g.Calcule(images[i]);
    });
  for (auto& f : fils) f.join();
  return r;
}

// Small pictures have a block per click; large ones, blocks of a few
// clicks. Each block's mark is six bits of its digest.
inline constexpr std::string_view Chiffres =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
inline std::size_t TailleBloc(const TRegistre& g, std::size_t nbClics) {
  return std::max<std::size_t>(1, (nbClics + g.MaxBlocs - 1) / g.MaxBlocs);
}

inline std::string Marques(const TRegistre& g, const TResultats& r) {
  const std::size_t k = TailleBloc(g, r.Clics.size()), n = g.RunsParClic;
  std::string s;
  for (std::size_t debut = 0; debut < r.Clics.size(); debut += k) {
    TEmpreinte e;
    for (std::size_t i = n * debut; i < n * std::min(debut + k, r.Clics.size()); ++i)
      e.Mot(r.Runs[i].Empreinte);
    s += Chiffres[e.Valeur() & 63];
  }
  return s;
}

inline std::string Hex(uint64_t v) {
  char t[17];
  std::snprintf(t, sizeof t, "%016" PRIx64, v);
  return t;
}

struct TLigne {
  std::string Nom;
  std::size_t NbClics = 0;
  std::string Empreinte;
  std::string Marques;
};

inline bool Lit(const std::string& texte, TLigne& l) {
  std::vector<std::string> champs(1);
  for (char c : texte) {
    if (c == '\t')
      champs.emplace_back();
    else
      champs.back().push_back(c);
  }
  if (champs.size() != 4 || champs[1].empty()) return false;
  l = {champs[0], std::stoul(champs[1]), champs[2], champs[3]};
  return true;
}

}  // namespace registre

inline bool Regenere(const TRegistre& g, const std::string& chemin) {
  const auto images = g.Images();
  const auto resultats = registre::CalculeTout(g, images);
  std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
  f << g.Entete;
  for (std::size_t i = 0; i < images.size(); ++i)
    f << images[i].Nom << "\t" << resultats[i].Clics.size() << "\t" << registre::Hex(resultats[i].Empreinte)
      << "\t" << registre::Marques(g, resultats[i]) << "\n";
  return static_cast<bool>(f);
}

// Every run of one picture, readable: two builds' outputs compared with diff
// give the first click that differs, whatever the blocks.
inline bool Detaille(const TRegistre& g, const std::string& nom) {
  for (const TImageTest& image : g.Images()) {
    if (image.Nom != nom) continue;
    const TResultats r = g.Calcule(image);
    for (std::size_t k = 0; k < r.Runs.size(); ++k)
      std::cout << "clic (" << r.Clics[k / g.RunsParClic].x << ", " << r.Clics[k / g.RunsParClic].y << ")"
                << g.NomRun(k % g.RunsParClic) << " : " << registre::Hex(r.Runs[k].Empreinte) << "\n  "
                << r.Runs[k].Resume << "\n";
    return true;
  }
  std::cerr << "image inconnue : " << nom << "\n";
  return false;
}

// The test: every picture's runs as recorded, or the first that differs.
inline void VerifieRegistre(const TRegistre& g) {
  using namespace registre;
  std::ifstream f(g.Fichier, std::ios::binary);
  ASSERT_TRUE(f) << "absent : " << g.Fichier;
  std::map<std::string, TLigne> attendues;
  for (std::string texte; std::getline(f, texte);) {
    if (texte.empty() || texte[0] == '#') continue;
    TLigne l;
    ASSERT_TRUE(Lit(texte, l)) << texte.substr(0, 80);
    attendues[l.Nom] = std::move(l);
  }
  const auto images = g.Images();
  ASSERT_EQ(attendues.size(), images.size()) << "images dans " << g.Fichier;
  const auto resultats = CalculeTout(g, images);
  std::size_t runs = 0;
  const std::size_t n = g.RunsParClic;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string& nom = images[i].Nom;
    const auto it = attendues.find(nom);
    ASSERT_NE(it, attendues.end()) << nom << " n'est pas dans " << g.Fichier;
    const TLigne& a = it->second;
    const TResultats& r = resultats[i];
    ASSERT_EQ(r.Clics.size(), a.NbClics) << nom << " : les clics ont changé";
    runs += r.Runs.size();
    if (Hex(r.Empreinte) == a.Empreinte) continue;
    const std::string marques = Marques(g, r);
    const std::size_t k = TailleBloc(g, r.Clics.size());
    std::ostringstream o;
    o << nom << " : les résultats ont changé";
    const auto bloc = std::mismatch(marques.begin(), marques.end(), a.Marques.begin(), a.Marques.end()).first;
    if (bloc != marques.end()) {
      const std::size_t debut = static_cast<std::size_t>(bloc - marques.begin()) * k;
      const std::size_t fin = std::min(debut + k, r.Clics.size()) - 1;
      const TPoint c = r.Clics[debut], d = r.Clics[fin];
      if (k == 1)
        o << " au clic (" << c.x << ", " << c.y << ")";
      else
        o << " dans les clics de (" << c.x << ", " << c.y << ") à (" << d.x << ", " << d.y << ")";
      o << ", qui montre" << (k == 1 ? "" : "nt d'abord") << " maintenant :\n  " << r.Runs[n * debut].Resume;
      for (std::size_t j = 1; j < n; ++j)
        o << "\n  et" << g.NomRun(j) << " :\n  " << r.Runs[n * debut + j].Resume;
    }
    o << "\nPour voir chaque clic : " << g.Script << " --detaille '" << nom
      << "', avec cette version et la précédente, puis diff.";
    FAIL() << o.str();
  }
  std::cout << "[ runs     ] " << runs << " runs on " << images.size() << " pictures\n";
}

// The test program's main: --regenere FILE rewrites the digests, --detaille
// NAME prints every run of one picture, else the tests run.
inline int PrincipalRegistre(int argc, char** argv, const TRegistre& g) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--regenere") return Regenere(g, argv[i + 1]) ? 0 : 1;
    if (std::string_view(argv[i]) == "--detaille") return Detaille(g, argv[i + 1]) ? 0 : 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace traject::test
