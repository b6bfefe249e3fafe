// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/cas_suivi/reels.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace traject::test {

std::vector<TPoint> BoutsVrais(const TCasSuivi& cas) {
  std::vector<TPoint> r;
  const TImage24& img = cas.Image;
  for (int32_t y = 0; y < img.Hauteur(); ++y)
    for (int32_t x = 0; x < img.Largeur(); ++x) {
      if (!cas.Membre({x, y})) continue;
      TPoint v[8];
      int n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if ((dx || dy) && cas.Membre({x + dx, y + dy}) && n < 8) v[n++] = {x + dx, y + dy};
      if (n == 1 || (n == 2 && std::abs(v[0].x - v[1].x) <= 1 && std::abs(v[0].y - v[1].y) <= 1))
        r.push_back({x, y});
    }
  return r;
}

std::vector<TCasSuivi> LitCasReels(const std::string& chemin, std::string& erreur) {
  std::ifstream f(chemin);
  if (!f) {
    erreur = "impossible de lire " + chemin;
    return {};
  }
  std::vector<TCasSuivi> r;
  std::string ligne;
  int numero = 0;
  const auto faute = [&](const std::string& quoi) {
    erreur = chemin + ", ligne " + std::to_string(numero) + " : " + quoi;
    return std::vector<TCasSuivi>{};
  };
  const auto termine = [&]() {
    if (r.empty()) return true;
    TCasSuivi& c = r.back();
    for (const TTraitCas& t : c.Traits)
      for (const TPoint p : t.Chaine) c.Image.Pixel(p.x, p.y, clJaune);
    IndexeTraits(c);
    if (c.Genre == TGenreCas::Embranchements) c.Bouts = BoutsVrais(c);
    return !c.Traits.empty();
  };
  while (std::getline(f, ligne)) {
    ++numero;
    if (ligne.empty() || ligne[0] == '#') continue;
    std::istringstream l(ligne);
    std::string mot;
    l >> mot;
    if (mot == "cas") {
      if (!termine()) return faute("cas sans trait");
      std::string genre;
      int32_t largeur = 0, hauteur = 0;
      l >> genre >> largeur >> hauteur;
      const auto g = GenreDeNom(genre);
      if (!l || !g ||
          (*g != TGenreCas::Coins && *g != TGenreCas::CroisementsReels && *g != TGenreCas::Embranchements))
        return faute("genre ou taille illisible");
      if (largeur < 1 || hauteur < 1 || largeur > 10000 || hauteur > 10000)
        return faute("taille hors limites");
      TCasSuivi c;
      c.Genre = *g;
      c.Graine = r.size();
      std::getline(l >> std::ws, c.Nom);
      c.Image = TImage24(largeur, hauteur);
      r.push_back(std::move(c));
    } else if (mot == "trait") {
      if (r.empty()) return faute("trait avant tout cas");
      std::size_t n = 0;
      l >> n;
      TTraitCas t;
      for (std::size_t i = 0; i < n; ++i) {
        TPoint p;
        l >> p.x >> p.y;
        if (!r.back().Image.Vue().Contient(p.x, p.y)) return faute("point hors de l'image");
        t.Chaine.push_back(p);
      }
      if (!l || n == 0) return faute("trait illisible");
      r.back().Traits.push_back(std::move(t));
    } else {
      return faute("ligne inconnue");
    }
  }
  if (!termine()) return faute("cas sans trait");
  return r;
}

}  // namespace traject::test
