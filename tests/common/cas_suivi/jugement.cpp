// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/cas_suivi/jugement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace traject::test {

namespace {

bool Avant(TPoint a, TPoint b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

std::string Position(TPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

bool PresDe(const TCasSuivi& cas, TPoint p, uint64_t bits) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (cas.Membre({p.x + dx, p.y + dy}) & bits) return true;
  return false;
}

// The run against one stroke s; vus: the points once each, sorted.
TJugement Contre(const TCasSuivi& cas, std::size_t s, std::span<const TPoint> points,
                 const std::vector<TPoint>& vus, bool chaine, const std::string& pasChaine) {
  const TTraitCas& t = cas.Traits[s];
  const uint64_t bit = uint64_t{1} << s;
  TJugement j;
  j.Trait = static_cast<int>(s);
  j.Chaine = chaine;
  std::vector<int> autres(cas.Traits.size(), 0);
  std::size_t dans = 0;
  TPoint premierAutre{}, premierFond{};
  // Teeth: the bits of the strokes that branch off this one.
  uint64_t dents = 0;
  for (std::size_t k = 0; k < cas.Traits.size(); ++k)
    if (cas.Traits[k].Dent && s == 0) dents |= uint64_t{1} << k;
  for (const TPoint p : vus) {
    const uint64_t m = cas.Membre(p);
    if (m & bit) {
      ++dans;
    } else if ((m & dents) == m && m && PresDe(cas, p, bit)) {
      // Where a tooth leaves the back, which owns a pixel is a matter of
      // rounding.
    } else if (m) {
      if (j.Autres++ == 0) premierAutre = p;
      for (std::size_t k = 0; k < cas.Traits.size(); ++k) autres[k] += (m >> k) & 1;
    } else if (!j.Fond) {
      j.Fond = true;
      premierFond = p;
    }
  }
  const std::size_t n = t.Pixels.size();
  j.Couverture = n ? static_cast<double>(dans) / static_cast<double>(n) : 0;
  const auto manquant = [&]() -> std::string {
    for (const TPoint p : t.Pixels)
      if (!std::binary_search(vus.begin(), vus.end(), p, Avant))
        return std::to_string(n - dans) + " pixels du trait manquent, dont " + Position(p);
    return {};
  };

  if (t.Dent) {
    // A tooth is a branch: its run goes on along the back to one of its
    // ends, either. Its pixels but those next to the back (where it leaves
    // the back, which owns a pixel is rounding), then every pixel of the
    // back from its root to that end but those next to another tooth, and
    // nothing else; the back's pixels next to the root may go either way.
    const std::vector<TPoint>& dos = cas.Traits[0].Chaine;
    std::size_t racine = 0;
    const TPoint pied = t.Chaine.front();
    const auto d2 = [](TPoint a, TPoint b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); };
    for (std::size_t i = 1; i < dos.size(); ++i)
      if (d2(dos[i], pied) < d2(dos[racine], pied)) racine = i;
    const auto cote = [&](std::size_t i) { return i + 2 < racine ? 0 : i > racine + 2 ? 1 : 2; };
    bool permis = true, cotes[3] = {false, false, false};
    uint64_t autresDents = 0;
    for (std::size_t k = 0; k < cas.Traits.size(); ++k)
      if (cas.Traits[k].Dent && k != s) autresDents |= uint64_t{1} << k;
    for (const TPoint p : vus) {
      const uint64_t m = cas.Membre(p);
      if (m & 1)
        for (std::size_t i = 0; i < dos.size(); ++i)
          if (dos[i] == p) cotes[cote(i)] = true;
      if (!(m & bit) && !(m & 1) && !((m & autresDents) && PresDe(cas, p, 1))) {
        permis = false;
        j.Pourquoi = "pixel hors de la dent et du dos en " + Position(p);
        break;
      }
    }
    bool complet = true;
    for (const TPoint p : t.Pixels)
      if (!PresDe(cas, p, 1) && !std::binary_search(vus.begin(), vus.end(), p, Avant)) {
        complet = false;
        if (j.Pourquoi.empty()) j.Pourquoi = "pixel de la dent manquant en " + Position(p);
        break;
      }
    const bool unCote = cotes[0] != cotes[1];
    if (permis && complet && !unCote)
      j.Pourquoi = cotes[0] ? "le dos des deux côtés de la dent" : "ne va pas le long du dos";
    if (permis && complet && unCote) {
      const int voulu = cotes[0] ? 0 : 1;
      for (std::size_t i = 0; i < dos.size() && complet; ++i)
        if (cote(i) == voulu && !PresDe(cas, dos[i], autresDents) &&
            !std::binary_search(vus.begin(), vus.end(), dos[i], Avant)) {
          complet = false;
          j.Pourquoi = "pixel du dos manquant en " + Position(dos[i]);
        }
    }
    j.Entier = j.UneFois = j.Route = chaine && !j.Fond && permis && complet && unCote;
    if (!chaine) j.Pourquoi = pasChaine;
    return j;
  }

  // The route: where strokes touch, which owns a pixel is a matter of
  // rounding, so those pixels may go either way.
  j.Route = chaine && !j.Fond;
  for (std::size_t i = 0; i < vus.size() && j.Route; ++i)
    j.Route = (cas.Membre(vus[i]) & bit) || PresDe(cas, vus[i], bit);
  for (std::size_t i = 0; i < t.Pixels.size() && j.Route; ++i)
    j.Route =
        std::binary_search(vus.begin(), vus.end(), t.Pixels[i], Avant) || PresDe(cas, t.Pixels[i], ~bit);

  if (cas.Genre == TGenreCas::Croisement && CroisementRasant(cas.Angle)) {
    bool part = true;
    for (std::size_t k = 0; k < cas.Traits.size(); ++k)
      if (k != s && autres[k] > 0.02 * static_cast<double>(cas.Traits[k].Pixels.size())) part = false;
    j.Entier = chaine && !j.Fond && j.Couverture >= 0.99 && part;
    if (!j.Entier)
      j.Pourquoi = !chaine  ? pasChaine
                   : j.Fond ? "pixel hors des traits en " + Position(premierFond)
                   : !part
                       ? std::to_string(j.Autres) + " pixels de l'autre trait, dont " + Position(premierAutre)
                       : manquant();
  } else {
    j.Entier = chaine && !j.Fond && j.Autres == 0 && dans == n;
    if (!j.Entier)
      j.Pourquoi = !chaine  ? pasChaine
                   : j.Fond ? "pixel hors des traits en " + Position(premierFond)
                   : j.Autres
                       ? std::to_string(j.Autres) + " pixels d'un autre trait, dont " + Position(premierAutre)
                       : manquant();
  }
  j.Route = j.Route || j.Entier;
  if (!j.Entier) return j;
  // Once round: as long as the drawing, a closed stroke back at its start.
  const long longueur = static_cast<long>(t.Chaine.size()) / std::max(1, t.Tours);
  const bool boucle = points.size() > 1 && points.front() == points.back();
  const long marche = static_cast<long>(points.size()) - (boucle ? 1 : 0);
  const bool longueurJuste = std::abs(marche - longueur) <= std::max<long>(8, longueur / 50);
  j.UneFois = longueurJuste && (!t.Ferme || boucle);
  if (!longueurJuste)
    j.Pourquoi = std::to_string(marche) + " points pour " + std::to_string(longueur) + " dessinés";
  else if (!j.UneFois)
    j.Pourquoi = "ne revient pas à son départ";
  return j;
}

}  // namespace

TJugement Juge(const TCasSuivi& cas, TPoint clic, std::span<const TPoint> points) {
  std::string pasChaine;
  bool chaine = !points.empty();
  if (!chaine) pasChaine = "aucun point";
  for (std::size_t i = 0; i < points.size() && chaine; ++i) {
    if (!cas.Image.Vue().Contient(points[i].x, points[i].y)) {
      chaine = false;
      pasChaine = "point " + std::to_string(i) + " hors de l'image";
    } else if (i > 0) {
      const int dx = std::abs(points[i].x - points[i - 1].x), dy = std::abs(points[i].y - points[i - 1].y);
      if (dx > 1 || dy > 1 || (dx == 0 && dy == 0)) {
        chaine = false;
        pasChaine = "points " + std::to_string(i - 1) + " et " + std::to_string(i) +
                    " non voisins : " + Position(points[i - 1]) + " puis " + Position(points[i]);
      }
    }
  }
  std::vector<TPoint> vus(points.begin(), points.end());
  std::sort(vus.begin(), vus.end(), Avant);
  vus.erase(std::unique(vus.begin(), vus.end()), vus.end());

  // The strokes under the click, else every stroke.
  uint64_t sous = cas.Membre(clic);
  if (sous == 0) sous = ~uint64_t{0};
  TJugement meilleur;
  for (std::size_t s = 0; s < cas.Traits.size(); ++s) {
    if (!((sous >> s) & 1)) continue;
    TJugement j = Contre(cas, s, points, vus, chaine, pasChaine);
    const auto rang = [](const TJugement& a) {
      return 8 * a.UneFois + 4 * a.Entier + 2 * a.Route + a.Chaine;
    };
    if (meilleur.Trait < 0 || rang(j) > rang(meilleur) ||
        (rang(j) == rang(meilleur) && j.Couverture > meilleur.Couverture))
      meilleur = std::move(j);
  }
  if (cas.Genre == TGenreCas::Embranchements && !points.empty()) {
    const auto surUnBout = [&](TPoint p) {
      return std::any_of(cas.Bouts.begin(), cas.Bouts.end(),
                         [&](TPoint b) { return std::abs(b.x - p.x) <= 1 && std::abs(b.y - p.y) <= 1; });
    };
    const bool boucle = points.size() > 2 && points.front() == points.back();
    meilleur.BoutsVrais = boucle || (surUnBout(points.front()) && surUnBout(points.back()));
  }
  return meilleur;
}

}  // namespace traject::test
