// SPDX-License-Identifier: GPL-3.0-or-later
#include "numerisation/genres.h"

#include <algorithm>
#include <cmath>

#include "preparation/couleurs.h"

namespace traject {

namespace {

// A straight run of a stroke's centreline along a row or a column this
// long is a piece of a frame or a grid line; a smooth curve has few such,
// where it is flat.
constexpr int32_t RunDroit = 15;
// Of a stroke's centreline in such runs: a grid or a frame.
constexpr double PartDroite = 0.6;
// Of a frame's or a box's centreline along its own box's border.
constexpr double PartBord = 0.6;
// A grid line spans this much of the picture.
constexpr double PartLongue = 0.25;
// Text glyphs, and the bits a plot leaves here and there, are this small.
constexpr int32_t TailleTexte = 24;
// Or that part of the frame's size: a series spans more.
constexpr double PartPetite = 0.05;
// A legend's sample line is short and level.
constexpr double PartEchantillon = 0.15;
// A marker's arm or loop, a spur: at most this long, or four widths.
constexpr double TailleMarque = 14;
// A filled area, not a line: the margin around a plot on a grey
// background, a legend's face.
constexpr double EpaisseurAplat = 12;

struct TBoite {
  int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
  void Ajoute(TPoint p) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  int32_t Largeur() const { return x1 - x0 + 1; }
  int32_t Hauteur() const { return y1 - y0 + 1; }
  double Aire() const { return double(Largeur()) * Hauteur(); }
  bool Contient(const TBoite& b, int32_t marge) const {
    return b.x0 >= x0 - marge && b.x1 <= x1 + marge && b.y0 >= y0 - marge && b.y1 <= y1 + marge;
  }
  // Within marge of the border, inside or out.
  bool AuBord(TPoint p, int32_t marge) const {
    const bool dedans = p.x >= x0 - marge && p.x <= x1 + marge && p.y >= y0 - marge && p.y <= y1 + marge;
    const bool loin = p.x > x0 + marge && p.x < x1 - marge && p.y > y0 + marge && p.y < y1 - marge;
    return dedans && !loin;
  }
};

enum class TSorte : uint8_t { Courbe, Cadre, Boite, Grille, Aplat, Petit, Echantillon };

struct TTrait {
  std::vector<TPoint> Points;  // its traces' points, each once
  TBoite Boite;
  double Droit = 0, Bord = 0;  // the parts above
  double Epaisseur = 1;
  TSorte Sorte = TSorte::Courbe;
};

// The part of the points in straight runs along rows or columns, and the
// part near their box's border (a scan's turn allowed for).
void Mesure(TTrait& t) {
  auto& p = t.Points;
  if (p.empty()) return;
  std::sort(p.begin(), p.end(), [](TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  for (const TPoint q : p) t.Boite.Ajoute(q);
  std::vector<uint8_t> droit(p.size(), 0);
  auto runs = [&](auto cle, auto suivant) {
    std::vector<std::size_t> ordre(p.size());
    for (std::size_t i = 0; i < ordre.size(); ++i) ordre[i] = i;
    std::sort(ordre.begin(), ordre.end(),
              [&](std::size_t a, std::size_t b) { return cle(p[a]) < cle(p[b]); });
    for (std::size_t i = 0; i < ordre.size();) {
      std::size_t j = i + 1;
      while (j < ordre.size() && suivant(p[ordre[j - 1]], p[ordre[j]])) ++j;
      if (static_cast<int32_t>(j - i) >= RunDroit)
        for (std::size_t k = i; k < j; ++k) droit[ordre[k]] = 1;
      i = j;
    }
  };
  runs([](TPoint a) { return std::pair(a.y, a.x); },
       [](TPoint a, TPoint b) { return b.y == a.y && b.x == a.x + 1; });
  runs([](TPoint a) { return std::pair(a.x, a.y); },
       [](TPoint a, TPoint b) { return b.x == a.x && b.y == a.y + 1; });
  std::size_t n = 0, bord = 0;
  const int32_t marge = 3 + std::max(t.Boite.Largeur(), t.Boite.Hauteur()) / 100;
  for (std::size_t i = 0; i < p.size(); ++i) {
    n += droit[i];
    bord += t.Boite.AuBord(p[i], marge);
  }
  t.Droit = double(n) / double(p.size());
  t.Bord = double(bord) / double(p.size());
}

}  // namespace

std::string_view NomGenre(TGenre g) {
  switch (g) {
    case TGenre::Serie: return "serie";
    case TGenre::Texte: return "texte";
    case TGenre::Grille: return "grille";
    case TGenre::Axe: return "axe";
    case TGenre::Legende: return "legende";
    case TGenre::Marque: return "marque";
  }
  return "serie";
}

void ClasseTraces(std::vector<TTraceAClasser>& traces, int32_t largeur, int32_t hauteur) {
  int32_t nbTraits = 0;
  for (const TTraceAClasser& t : traces) nbTraits = std::max(nbTraits, t.Trait + 1);
  std::vector<TTrait> traits(static_cast<std::size_t>(nbTraits));
  for (const TTraceAClasser& t : traces) {
    TTrait& s = traits[static_cast<std::size_t>(t.Trait)];
    s.Points.insert(s.Points.end(), t.Points.begin(), t.Points.end());
    s.Epaisseur = t.Epaisseur;
  }
  for (TTrait& s : traits) Mesure(s);

  // The frame: the largest stroke of straight lines along its own box
  // that covers a good part of the picture.
  const double image = double(largeur) * hauteur;
  int cadre = -1;
  for (std::size_t i = 0; i < traits.size(); ++i) {
    const TTrait& s = traits[i];
    if (s.Points.empty() || s.Droit < PartDroite || s.Bord < PartBord || s.Boite.Aire() < 0.2 * image)
      continue;
    if (cadre < 0 || s.Boite.Aire() > traits[static_cast<std::size_t>(cadre)].Boite.Aire())
      cadre = static_cast<int>(i);
  }
  TBoite boiteCadre;
  if (cadre >= 0) {
    traits[static_cast<std::size_t>(cadre)].Sorte = TSorte::Cadre;
    boiteCadre = traits[static_cast<std::size_t>(cadre)].Boite;
  } else {
    // A grid without a frame spans the plot.
    for (const TTrait& s : traits)
      if (!s.Points.empty() && s.Droit >= PartDroite &&
          (s.Boite.Largeur() >= PartLongue * largeur || s.Boite.Hauteur() >= PartLongue * hauteur)) {
        boiteCadre.Ajoute({s.Boite.x0, s.Boite.y0});
        boiteCadre.Ajoute({s.Boite.x1, s.Boite.y1});
      }
    if (boiteCadre.x0 > boiteCadre.x1) boiteCadre = {0, 0, largeur - 1, hauteur - 1};
  }
  std::vector<TBoite> legendes;
  for (std::size_t i = 0; i < traits.size(); ++i) {
    TTrait& s = traits[i];
    if (s.Points.empty() || s.Sorte == TSorte::Cadre) continue;
    const bool long_ = s.Boite.Largeur() >= PartLongue * largeur || s.Boite.Hauteur() >= PartLongue * hauteur;
    if (s.Epaisseur >= EpaisseurAplat)
      s.Sorte = TSorte::Aplat;
    else if (s.Droit >= 0.5 && s.Bord >= 0.8 && s.Boite.Largeur() >= 15 && s.Boite.Hauteur() >= 10 &&
             boiteCadre.Contient(s.Boite, 2) && s.Boite.Aire() < 0.5 * boiteCadre.Aire()) {
      s.Sorte = TSorte::Boite;
      legendes.push_back(s.Boite);
    } else if (s.Droit >= PartDroite && long_) {
      s.Sorte = TSorte::Grille;
    } else if (std::max(s.Boite.Largeur(), s.Boite.Hauteur()) <=
               std::max<double>(TailleTexte,
                                PartPetite * std::max(boiteCadre.Largeur(), boiteCadre.Hauteur()))) {
      s.Sorte = TSorte::Petit;
    } else if (s.Droit >= 0.9 && s.Boite.Hauteur() <= 3 + s.Epaisseur &&
               s.Boite.Largeur() <= PartEchantillon * boiteCadre.Largeur() &&
               boiteCadre.Contient(s.Boite, 0)) {
      s.Sorte = TSorte::Echantillon;
    }
  }
  // A grid line that a series crosses is cut there: its pieces are short,
  // straight, and run from the frame or along a longer piece's row or
  // column. A legend's sample line does neither.
  const int32_t jeu = 3 + std::max(boiteCadre.Largeur(), boiteCadre.Hauteur()) / 100;
  auto debout = [](const TTrait& s) { return s.Boite.Largeur() <= 2 + s.Epaisseur; };
  auto couche = [](const TTrait& s) { return s.Boite.Hauteur() <= 2 + s.Epaisseur; };
  for (int passe = 0; passe < 2; ++passe)  // a middle piece may come before the piece at the frame
    for (TTrait& s : traits) {
      if ((s.Sorte != TSorte::Courbe && s.Sorte != TSorte::Echantillon) || s.Points.empty() ||
          s.Droit < 0.9 || !boiteCadre.Contient(s.Boite, jeu))
        continue;
      const TBoite& b = s.Boite;
      bool grille = false;
      if (debout(s))
        grille = std::abs(b.y0 - boiteCadre.y0) <= jeu || std::abs(b.y1 - boiteCadre.y1) <= jeu;
      else if (couche(s))
        grille = std::abs(b.x0 - boiteCadre.x0) <= jeu || std::abs(b.x1 - boiteCadre.x1) <= jeu;
      for (const TTrait& g : traits) {
        if (grille) break;
        if (g.Sorte != TSorte::Grille) continue;
        if (debout(s) && debout(g)) grille = b.x0 <= g.Boite.x1 + 1 && b.x1 >= g.Boite.x0 - 1;
        if (couche(s) && couche(g)) grille = b.y0 <= g.Boite.y1 + 1 && b.y1 >= g.Boite.y0 - 1;
      }
      if (grille) s.Sorte = TSorte::Grille;
    }
  // A legend without a box shows: its sample lines, and the text to their
  // right.
  for (const TTrait& s : traits) {
    if (s.Sorte != TSorte::Echantillon) continue;
    TBoite l = s.Boite;
    for (const TTrait& t : traits)
      if (t.Sorte == TSorte::Petit && t.Boite.x0 >= s.Boite.x1 &&
          t.Boite.x0 <= s.Boite.x1 + 2 * TailleTexte && t.Boite.y0 <= s.Boite.y1 + TailleTexte / 2 &&
          t.Boite.y1 >= s.Boite.y0 - TailleTexte / 2)
        l.Ajoute({t.Boite.x1, t.Boite.y1}), l.Ajoute({t.Boite.x0, t.Boite.y0});
    // Words run on to the right, letter after letter.
    for (bool encore = true; encore;) {
      encore = false;
      for (const TTrait& t : traits)
        if (t.Sorte == TSorte::Petit && !l.Contient(t.Boite, 0) && t.Boite.x0 >= l.x0 &&
            t.Boite.x0 <= l.x1 + 8 && t.Boite.y0 <= l.y1 && t.Boite.y1 >= l.y0) {
          l.Ajoute({t.Boite.x1, t.Boite.y1}), l.Ajoute({t.Boite.x0, t.Boite.y0});
          encore = true;
        }
    }
    legendes.push_back(l);
  }

  for (TTraceAClasser& t : traces) {
    const TTrait& s = traits[static_cast<std::size_t>(t.Trait)];
    TBoite b;
    for (const TPoint q : t.Points) b.Ajoute(q);
    bool legende = false;
    for (const TBoite& l : legendes) legende = legende || l.Contient(b, 1);
    const bool dedans = boiteCadre.Contient(b, jeu);
    switch (s.Sorte) {
      case TSorte::Cadre: {
        // Its ticks too; not the labels a tick's end may have been carried to.
        bool auBord = !t.Points.empty();
        for (const TPoint q : t.Points) auBord = auBord && boiteCadre.AuBord(q, 3 * jeu);
        t.Genre = auBord ? TGenre::Axe : TGenre::Texte;
        break;
      }
      case TSorte::Boite: t.Genre = TGenre::Legende; break;
      case TSorte::Grille: t.Genre = legende ? TGenre::Legende : TGenre::Grille; break;
      case TSorte::Aplat: t.Genre = legende ? TGenre::Legende : dedans ? TGenre::Texte : TGenre::Axe; break;
      case TSorte::Petit: t.Genre = legende ? TGenre::Legende : TGenre::Texte; break;
      case TSorte::Echantillon: t.Genre = TGenre::Legende; break;
      case TSorte::Courbe:
        t.Genre = legende ? TGenre::Legende : dedans ? TGenre::Serie : TGenre::Texte;
        break;
    }
    if (t.Points.empty()) t.Genre = TGenre::Texte;
  }
  // A series' small traces beside a long one of its stroke: the arms and
  // loops of its markers, its spurs. The series is its long traces.
  std::vector<std::size_t> plusLongue(traits.size(), 0);
  for (const TTraceAClasser& t : traces)
    plusLongue[static_cast<std::size_t>(t.Trait)] =
        std::max(plusLongue[static_cast<std::size_t>(t.Trait)], t.Points.size());
  for (TTraceAClasser& t : traces) {
    if (t.Genre != TGenre::Serie) continue;
    TBoite b;
    for (const TPoint q : t.Points) b.Ajoute(q);
    const double taille = std::max(TailleMarque, 4 * t.Epaisseur);
    if (std::max(b.Largeur(), b.Hauteur()) <= taille &&
        4 * t.Points.size() <= plusLongue[static_cast<std::size_t>(t.Trait)])
      t.Genre = TGenre::Marque;
  }
}

}  // namespace traject
