// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/cas_suivi/reels.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace traject::test {

std::vector<TPoint> BoutsVrais(const TCasSuivi& cas) {
  std::vector<TPoint> r;
  for (int32_t y = 0; y < cas.Image.Hauteur(); ++y)
    for (int32_t x = 0; x < cas.Image.Largeur(); ++x) {
      if (!cas.Membre({x, y})) continue;
      // The pixels of the 5 x 5 square that (x, y) reaches inside it.
      bool atteint[5][5] = {};
      TPoint file[25];
      int n = 0;
      atteint[2][2] = true;
      file[n++] = {2, 2};
      for (int i = 0; i < n; ++i)
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const TPoint q{file[i].x + dx, file[i].y + dy};
            if (q.x < 0 || q.y < 0 || q.x > 4 || q.y > 4 || atteint[q.y][q.x]) continue;
            if (!cas.Membre({x + q.x - 2, y + q.y - 2})) continue;
            atteint[q.y][q.x] = true;
            file[n++] = q;
          }
      // Those on the square's border, in groups of neighbours.
      int groupe[5][5] = {}, groupes = 0;
      const auto bord = [](TPoint q) { return q.x == 0 || q.y == 0 || q.x == 4 || q.y == 4; };
      for (int yy = 0; yy < 5; ++yy)
        for (int xx = 0; xx < 5; ++xx) {
          if (!atteint[yy][xx] || !bord({xx, yy}) || groupe[yy][xx]) continue;
          ++groupes;
          TPoint pile[16];
          int k = 0;
          pile[k++] = {xx, yy};
          groupe[yy][xx] = groupes;
          while (k > 0) {
            const TPoint q = pile[--k];
            for (int dy = -1; dy <= 1; ++dy)
              for (int dx = -1; dx <= 1; ++dx) {
                const TPoint u{q.x + dx, q.y + dy};
                if (u.x < 0 || u.y < 0 || u.x > 4 || u.y > 4 || !bord(u) || !atteint[u.y][u.x] ||
                    groupe[u.y][u.x])
                  continue;
                groupe[u.y][u.x] = groupes;
                pile[k++] = u;
              }
          }
        }
      if (groupes <= 1) r.push_back({x, y});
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
      c.Nom = "reel " + std::to_string(r.size()) + " : " + c.Nom;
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
