// SPDX-License-Identifier: GPL-3.0-or-later
// The walk of one pass: plain steps from the 3 x 3 square alone, and a
// decision wherever the curve is not plain.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "suivi/suiveur.h"
#include "suivi/voisinage.h"

namespace traject {

namespace {

constexpr int Historique = 8;        // pixels behind that give the walk's direction
constexpr int ReculMax = 48;         // the longest dead-end arm walked back as a cusp
constexpr double AngleRecul = 1.31;  // no cusp's sides part wider than 75 degrees
constexpr uint32_t VisitesMax = 8;   // no one-pixel curve passes a pixel more often
constexpr int TailleNoeud = 6;       // the largest cluster routed pixel by pixel
constexpr int Sondage = 10;          // pixels an arm is followed to measure its direction
constexpr int Traversee = 3;         // walked pixels an arm may cross and still lead somewhere new

TPoint Pas(TPoint p, uint8_t d) { return {p.x + DxDirection[d], p.y + DyDirection[d]}; }

bool Voisins(TPoint a, TPoint b) { return a != b && std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

template <class V>
double Cosinus(V a, V b) {
  const double n = std::sqrt(static_cast<double>(a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y));
  return n == 0 ? 0 : (a.x * b.x + a.y * b.y) / n;
}

}  // namespace

TSuiveur::TFin TSuiveur::Marche(TPoint venue, const TPoint* premier) {
  std::vector<TPoint>& points = Passes_[Passe_];
  TPoint p = points.back(), prec = venue;
  // The picture's fields in registers, and each plain step's square read
  // from the last one's: only the new row or column.
  const TLecteurMire lecteur(*Bmp_, CouleurTraj);
  bool forcer = true;
  int debutTentative = -1;  // where a walk over walked pixels began, -1 when none
  if (premier) {
    // Out again along a walked arm.
    debutTentative = static_cast<int>(points.size());
    if (const TFin f = Avance(*premier, debutTentative); f != TFin::Suite) return f;
    prec = p;
    p = *premier;
  }
  for (;;) {
    TPoint q;
    {
      TVoisinage v = lecteur.Lit(p.x, p.y);
      TMasque masque = MasqueDe(v);
      uint8_t venueDir = suivi::DirectionDuPas(prec.x - p.x, prec.y - p.y);
      if (!forcer) {
        // Plain steps onto new pixels, most of any curve: one look-up and
        // one mark each, the mark found from the last one's. The step is
        // taken by a branch the processor predicts (the same way on, nearly
        // always), so the next read need not wait for the tables; a turn
        // reads its square whole, as the exact walk does.
        std::size_t i = Marques_.Indice(p);
        uint64_t* const mots = Marques_.Mots();
        const std::size_t taille = points.size();
        uint8_t dir = Station;
        int32_t dx = 0, dy = 0;
        std::size_t decalage = 0;
        for (;;) {
          const suivi::TPasSimple e = suivi::PasSimples[masque][venueDir];
          if (e.Pas == Station || e.Diagonale != Station) break;
          if (e.Pas != dir) [[unlikely]] {
            const std::size_t j = i + Decalages_[e.Pas];
            const uint64_t bit = uint64_t{1} << (j & 63);
            if (mots[j >> 6] & bit) break;
            mots[j >> 6] |= bit;
            dir = e.Pas;
            dx = DxDirection[dir], dy = DyDirection[dir];
            decalage = Decalages_[dir];
            venueDir = Oppose(dir);
            i = j;
            prec = p;
            p = {p.x + dx, p.y + dy};
            points.push_back(p);
            v = lecteur.Lit(p.x, p.y);
          } else {
            const std::size_t j = i + decalage;
            const uint64_t bit = uint64_t{1} << (j & 63);
            if (mots[j >> 6] & bit) break;
            mots[j >> 6] |= bit;
            i = j;
            prec = p;
            p = {p.x + dx, p.y + dy};
            points.push_back(p);
            v = lecteur.Suit(v, p.x, p.y, dir);
          }
          masque = MasqueDe(v);
        }
        if (points.size() != taille) debutTentative = -1;
      }
      uint8_t d = forcer ? 0 : suivi::PasSimples[masque][venueDir].Pas;
      forcer = false;
      // A plain step onto a walked pixel is a decision, except the return
      // to the start that closes pass 1.
      if (d != 0) {
        q = Pas(p, d);
        // Through an L-corner, the corner pixel must be the curve's own:
        // from here a stroke that crosses the diagonal step there, or one
        // that touches a straight walk, looks the same. Else decide.
        // A diagonal beside the way back too is a band's end or a hairpin:
        // decide.
        if (const uint8_t diagonale = suivi::PasSimples[masque][venueDir].Diagonale;
            diagonale && (Voisins(Pas(p, diagonale), prec) || !Coin(prec, p, q, Pas(p, diagonale))))
          d = 0;
        else if (!Marques_.Pose(q)) {
          // A new pixel: the step needs nothing more.
          points.push_back(q);
          debutTentative = -1;
          prec = p;
          p = q;
          continue;
        } else if (!(Passe_ == 0 && q == Depart_))
          d = 0;
      }
      if (d == 0) {
        Decisions_.push_back(p);
        const TAction a = Decide(p, prec, masque);
        switch (a.Genre) {
          case TGenre::Pas:
            // Back at the start with only walked arms around: closed, even
            // when a corner there makes the way on other than the first step.
            if (a.SurTrajetSuivi && !a.Poursuit && Passe_ == 0 && p == Depart_ && points.size() > 1)
              return TFin::Ferme;
            if (a.SurTrajetSuivi) {
              // A walk over walked pixels that comes back to the same state
              // would go round for ever: it ends where it began.
              if (Etats_.Incremente(Cle(p, venueDir)) > 1 && debutTentative >= 0) {
                Tronque(debutTentative);
                return TFin::Repetition;
              }
              if (debutTentative < 0) debutTentative = static_cast<int>(points.size());
            }
            q = a.Route[0];
            break;
          case TGenre::Route:
            for (int i = 0; i + 1 < a.NbRoute; ++i) {
              const TFin f = Avance(a.Route[i], debutTentative);
              if (f != TFin::Suite) return f;
              prec = p;
              p = a.Route[i];
              // A route is no way through a stroke thicker than a pixel.
              if (MasqueDe(lecteur.Lit(p.x, p.y)) == 0xFF) {
                if (!Arret_) Arret_ = TArret{p, "trait plus épais qu'un pixel"};
                return TFin::Arret;
              }
            }
            q = a.Route[a.NbRoute - 1];
            break;
          case TGenre::Retour: {
            TPoint recul[ReculMax];
            for (int k = 1; k <= a.Recul; ++k) Derriere(k, recul[k - 1]);
            Signale("Pointe : demi-tour", recul[a.Recul - 1]);
            for (int k = 0; k < a.Recul; ++k) {
              const uint32_t n = Visites_.Incremente(Cle(recul[k])) + 1;
              if (n > VisitesMax) {
                if (!Arret_) Arret_ = TArret{p, "la marche repasse trop souvent par les mêmes pixels"};
                return TFin::Arret;
              }
              points.push_back(recul[k]);
              prec = p;
              p = recul[k];
            }
            forcer = true;
            continue;
          }
          case TGenre::Bout:
            // Round and back to the start, itself an end (a cusp's vertex):
            // closed.
            if (Passe_ == 0 && p == Depart_ && points.size() > 1) return TFin::Ferme;
            if (debutTentative >= 0) Tronque(debutTentative);
            return TFin::Bout;
          case TGenre::Repetition:
            if (debutTentative >= 0) Tronque(debutTentative);
            return TFin::Repetition;
          case TGenre::Arret:
            if (!Arret_) Arret_ = TArret{p, std::string(a.Raison)};
            return TFin::Arret;
        }
      }
    }
    const TFin f = Avance(q, debutTentative);
    if (f != TFin::Suite) return f;
    prec = p;
    p = q;
  }
}

// Records q as the walk's next pixel.
TSuiveur::TFin TSuiveur::Avance(TPoint q, int& debutTentative) {
  std::vector<TPoint>& points = Passes_[Passe_];
  // Back at the start, pass 1 is closed when it would leave by its first
  // step again.
  if (Passe_ == 0 && points.size() > 1 && points.back() == Depart_ && q == points[1]) return TFin::Ferme;
  if (!Marques_.Pose(q)) {
    points.push_back(q);
    debutTentative = -1;
    return TFin::Suite;
  }
  const uint32_t n = Visites_.Incremente(Cle(q)) + 1;
  if (n > VisitesMax) {
    Visites_.Decremente(Cle(q));
    if (debutTentative >= 0) {
      Tronque(debutTentative);
      return TFin::Repetition;
    }
    if (!Arret_) Arret_ = TArret{points.back(), "la marche repasse trop souvent par les mêmes pixels"};
    return TFin::Arret;
  }
  points.push_back(q);
  return TFin::Suite;
}

// Forgets a walk over walked pixels from its start on.
void TSuiveur::Tronque(int debut) {
  std::vector<TPoint>& points = Passes_[Passe_];
  for (std::size_t i = static_cast<std::size_t>(debut); i < points.size(); ++i)
    Visites_.Decremente(Cle(points[i]));
  points.resize(static_cast<std::size_t>(debut));
}

TSuiveur::TAction TSuiveur::Decide(TPoint p, TPoint prec, TMasque masque) {
  TAction a;
  if (masque == 0xFF) {
    a.Genre = TGenre::Arret;
    a.Raison = "trait plus épais qu'un pixel";
    return a;
  }
  const TVecteur D = Direction(p);
  // Where an arm forks as straight both ways, the probe takes the way the
  // walk is turning.
  const TVecteur Dv = Virage(p, D);
  // Up to 8 neighbours, and the arms that leave a junction a few pixels
  // along one of them.
  constexpr int Max = 12;
  TPoint cand[Max], bout[Max];
  bool vu[Max], neuf[Max];
  int n = 0, libres = 0, neufs = 0;
  for (uint8_t d = 1; d <= 8; ++d) {
    if (!(masque & Bit(static_cast<TDirection>(d)))) continue;
    const TPoint q = Pas(p, d);
    if (q == prec) continue;
    cand[n] = q;
    vu[n] = !Libre(q);
    // An arm leads somewhere new when it reaches free pixels within a few
    // steps, through walked ones at a crossing.
    bout[n] = Sonde(q, p, Dv, &neuf[n]);
    libres += !vu[n];
    neufs += neuf[n];
    ++n;
  }
  if (n == 0) return Impasse(p);
  const auto alignement = [&](TPoint vers) { return Cosinus(TVecteur{vers.x - p.x, vers.y - p.y}, D); };

  if (neufs == 0) {
    // Only walked arms around. Behind the walk: a spur's end, as the tip
    // of a cusp whose side took the corner pixel first.
    bool devant = Passe_ == 0 && p == Depart_;  // back at the start: closed
    for (int i = 0; i < n; ++i)
      if ((cand[i].x - p.x) * D.x + (cand[i].y - p.y) * D.y > 0) devant = true;
    if (!devant) return Impasse(p);
    // Ahead: the second passage of a shared run, or the way back to the
    // start, which pass 1 takes when it is beside it rather than cut the
    // corner to its first step.
    int meilleur = 0;
    for (int i = 1; i < n; ++i)
      if (alignement(cand[i]) > alignement(cand[meilleur])) meilleur = i;
    for (int i = 0; i < n; ++i)
      if (Passe_ == 0 && cand[i] == Depart_) meilleur = i;
    // Back at a start that the curve passes more than once (petals that
    // touch there): the walk goes on straight when a run of walked pixels
    // leads to free ones, and closes only when it does not.
    if (Passe_ == 0 && p == Depart_ && D.x * D.x + D.y * D.y >= 16) {
      for (int i = 0; i < n && !a.Poursuit; ++i) {
        TPoint chemin[Sondage + 1];
        int longueur = 0;
        Sonde(cand[i], p, Dv, nullptr, false, chemin, &longueur);
        if (alignement(chemin[longueur - 1]) < 0.9) continue;
        for (int k = 0; k < longueur && !a.Poursuit; ++k)
          if (Libre(chemin[k])) a.Poursuit = true, meilleur = i;
      }
    }
    a.Genre = TGenre::Pas;
    a.Route[0] = cand[meilleur];
    a.SurTrajetSuivi = true;
    Signale("Passage sur trajet suivi", p);
    return a;
  }

  // Nothing free ahead of a walk that came straight for a while, and a
  // free pixel beside, itself beside the pixel we came from: two strokes
  // that end side by side, not a hairpin.
  if (libres > 0 && D.x * D.x + D.y * D.y >= 16) {
    bool devant = false;
    for (int i = 0; i < n; ++i)
      if (neuf[i] && (cand[i].x - p.x) * D.x + (cand[i].y - p.y) * D.y > 0) devant = true;
    if (!devant) {
      for (int i = 0; i < n; ++i) {
        if (vu[i] || (cand[i].x - p.x) * D.x + (cand[i].y - p.y) * D.y != 0) continue;
        const TPoint w{cand[i].x + prec.x - p.x, cand[i].y + prec.y - p.y};
        if (w != p && Couleur(w)) {
          Signale("Fin de trait le long d'un autre", p);
          a.Genre = TGenre::Bout;
          return a;
        }
      }
    }
  }
  // The same where the two ends lie a pixel apart: no step ahead but onto
  // the other stroke, and no new arm leads on ahead, the other's end
  // turning back along it.
  const auto cote = [&](TPoint q) { return D.x * (q.y - p.y) - D.y * (q.x - p.x); };
  const int longe = LeLongDUnAutre(p, D);
  const double d = std::sqrt(static_cast<double>(D.x * D.x + D.y * D.y));
  // A step onto the row of the stroke beside, the walk's own row leaning.
  const auto versLAutre = [&](TPoint q) { return longe * cote(q) > 0.5 * d; };
  if (libres > 0 && longe != 0) {
    bool retour = true;
    for (int i = 0; i < n && retour; ++i) {
      if (!neuf[i]) continue;
      const bool devant = (cand[i].x - p.x) * D.x + (cand[i].y - p.y) * D.y > 0;
      if ((devant && !versLAutre(cand[i])) || (bout[i].x - p.x) * D.x + (bout[i].y - p.y) * D.y > 1.5 * d)
        retour = false;
    }
    if (retour) {
      Signale("Fin de trait le long d'un autre", p);
      a.Genre = TGenre::Bout;
      return a;
    }
  }

  TVecteur proche = D;
  if (TPoint b; Derriere(2, b)) proche = {p.x - b.x, p.y - b.y};
  // A junction: of the arms that lead somewhere new, the one that best
  // continues the walk's direction, measured a few pixels along the arm.
  // Along another stroke, a step towards it is a step onto it while a
  // step ahead or away from it is there. Just out of a shared run the band
  // is too short to be seen behind: the side the crossing left the other
  // stroke on holds while it lasts.
  int bande = longe;
  if (bande == 0 && BandeCote_ != 0 && prec == BandeDernier_) {
    bande = BandeCote_;
    BandeDernier_ = p;
  } else {
    BandeCote_ = 0;
  }
  const auto versLaBande = [&](TPoint q) { return bande * cote(q) > 0.5 * d; };
  // A junction up to seven pixels along an arm belongs to the same crossing (a
  // thinned crossing of thick strokes often parts into two junctions
  // joined by a short bridge): the arms that leave it are arms of this
  // one, reached through the bridge.
  TPoint chemins[Max][2 * Sondage + 2];
  int longueurs[Max] = {};
  // Not either where an arm of this square already goes on straight.
  bool droitDevant = false;
  for (int i = 0; i < n; ++i) droitDevant = droitDevant || (neuf[i] && alignement(bout[i]) >= 0.97);
  for (int i = 0, reels = bande != 0 || droitDevant || D.x * D.x + D.y * D.y < 16 ? 0 : n; i < reels; ++i) {
    // Not at the click, whose way is not known yet, nor along a band.
    if (!neuf[i] || vu[i]) continue;
    TPoint chemin[Sondage + 1];
    int longueur = 0;
    Sonde(cand[i], p, Dv, nullptr, false, chemin, &longueur);
    for (int j = 1; j + 1 < longueur && j <= 7; ++j) {
      const TPoint q = chemin[j];
      if (suivi::NombreDeBits(suivi::Reduit(Masque(q))) < 3) continue;
      for (uint8_t d = 1; d <= 8 && n < Max; ++d) {
        const TPoint w = Pas(q, d);
        if (w == chemin[j - 1] || w == chemin[j + 1] || w == p || Voisins(w, p) || !Libre(w)) continue;
        if (Voisins(w, chemin[j + 1]) || Voisins(w, chemin[j - 1])) continue;
        TPoint suite[Sondage + 1];
        int l = 0;
        bool nouveau = false;
        const TPoint b = Sonde(w, q, Dv, &nouveau, false, suite, &l);
        // An exit that goes on about straight (within 30 degrees), clearly
        // straighter than the bridge's own arm.
        if (!nouveau || std::max(std::abs(b.x - p.x), std::abs(b.y - p.y)) < 6 ||
            alignement(b) < std::max(0.85, alignement(bout[i]) + 0.1))
          continue;
        bool connu = false;
        for (int k = 0; k < n && !connu; ++k)
          connu = std::abs(bout[k].x - b.x) <= 2 && std::abs(bout[k].y - b.y) <= 2;
        if (connu) continue;
        cand[n] = cand[i], bout[n] = b, vu[n] = false, neuf[n] = true;
        int& lc = longueurs[n];
        for (int k = 0; k <= j; ++k) chemins[n][lc++] = chemin[k];
        for (int k = 0; k < l; ++k) chemins[n][lc++] = suite[k];
        ++n;
      }
      break;
    }
  }
  bool ecarte[Max] = {};
  if (bande != 0) {
    bool ailleurs = false;
    for (int i = 0; i < n; ++i)
      if (neuf[i] && !versLaBande(cand[i]) && alignement(bout[i]) > 0.5) ailleurs = true;
    for (int i = 0; i < n && ailleurs; ++i) ecarte[i] = versLaBande(cand[i]);
  }
  // The arms themselves: candidates grouped by where they lead, those that
  // lead a few pixels away. Where the walk meets four (a crossing), the
  // arm it leaves by must leave the other two as a straight pair: a curved
  // arm's chord bends away from its tangent, the pairing does not.
  int groupe[Max], nbGroupes = 0;
  TPoint loin[Max];
  for (int i = 0; i < n; ++i) {
    groupe[i] = -1;
    if (longueurs[i] > 0) continue;  // through a bridge: no arm of this square
    if (std::max(std::abs(bout[i].x - p.x), std::abs(bout[i].y - p.y)) < 6) continue;
    // Nor the way in, walked, from a pixel beside the one the walk came
    // from.
    if (vu[i] && alignement(bout[i]) < -0.8) continue;
    for (int g = 0; g < nbGroupes && groupe[i] < 0; ++g)
      if (std::abs(bout[i].x - loin[g].x) <= 2 && std::abs(bout[i].y - loin[g].y) <= 2) groupe[i] = g;
    if (groupe[i] < 0) loin[groupe[i] = nbGroupes++] = bout[i];
  }
  const auto paire = [&](int i) {
    if (nbGroupes != 3 || groupe[i] < 0) return 0.0;
    TVecteur v[2];
    for (int g = 0, k = 0; g < nbGroupes; ++g)
      if (g != groupe[i]) v[k++] = {loin[g].x - p.x, loin[g].y - p.y};
    return -Cosinus(v[0], v[1]);
  };
  // Just past such a choice, a decision inside the same crossing keeps to
  // the arm chosen.
  TPoint engage{-1, -1};
  if (NbEngage_ > 0 && static_cast<int>(Passes_[Passe_].size()) - EngageIndice_ <= EngageFenetre_)
    for (int k = 0; k + 1 < NbEngage_; ++k)
      if (Engage_[k] == p) engage = Engage_[k + 1];
  // A few pixels past a junction where arms led apart, this one is the
  // same crossing: the way in is the one measured before it, not along
  // the bridge between them, which the other stroke shares.
  const int ici = static_cast<int>(Passes_[Passe_].size());
  const TVecteur Dc =
      LigneCentrale && bande == 0 && ici - JonctionIndice_ <= 8 && ici > JonctionIndice_ ? JonctionD_ : D;
  double score[Max];
  int choisi = -1, second = -1;
  for (int i = 0; i < n; ++i) {
    if (!neuf[i] || ecarte[i]) continue;
    // Arms that lead to the same place part on their first step, as the
    // last two steps went.
    // A free pixel goes before a walked one about as straight.
    score[i] = Cosinus(TVecteur{bout[i].x - p.x, bout[i].y - p.y}, Dc) +
               0.01 * Cosinus(TVecteur{cand[i].x - p.x, cand[i].y - p.y}, proche) - (vu[i] ? 0.1 : 0) +
               0.5 * paire(i);
    // Inside the crossing just chosen through: the arm chosen, and the
    // pixels beside it that lead the same way (the rules below part them).
    if (engage.x >= 0 && (cand[i] == engage || (std::abs(bout[i].x - Engage_[NbEngage_ - 1].x) <= 2 &&
                                                std::abs(bout[i].y - Engage_[NbEngage_ - 1].y) <= 2)))
      score[i] += EngageBonus_;
    if (choisi < 0 || score[i] > score[choisi] + 1e-9) {
      second = choisi;
      choisi = i;
    } else if (second < 0 || score[i] > score[second] + 1e-9) {
      second = i;
    }
  }
  // Two arms that lead apart as straight: the one the way the walk is
  // turning (petals that touch part so).
  if (second >= 0 && std::abs(score[choisi] - score[second]) < 0.02 &&
      (std::abs(bout[choisi].x - bout[second].x) > 2 || std::abs(bout[choisi].y - bout[second].y) > 2) &&
      (Dv.x != D.x || Dv.y != D.y)) {
    const auto virage = [&](int i) { return Cosinus(TVecteur{bout[i].x - p.x, bout[i].y - p.y}, Dv); };
    if (virage(second) > virage(choisi)) std::swap(choisi, second);
  }
  // Two parallel arms nearly as straight: the walk enters a band of two
  // strokes side by side, and goes on along the row it came beside.
  bool parallele = false, croisement = false;
  if (second >= 0 && vu[choisi] == vu[second] && score[choisi] - score[second] < 0.1) {
    const TVecteur v1{bout[choisi].x - cand[choisi].x, bout[choisi].y - cand[choisi].y},
        v2{bout[second].x - cand[second].x, bout[second].y - cand[second].y};
    if (Cosinus(v1, v2) > 0.98 && cote(cand[choisi]) != cote(cand[second])) {
      parallele = true;
      // Distance of prec to each arm's line, times the line's length; of
      // the click itself as pass 1 leaves it, prec being only pass 2's
      // first pixel.
      const TPoint r = Passe_ == 0 && Passes_[0].size() == 1 ? p : prec;
      const auto ecart = [&](int i, TVecteur v) {
        return std::abs(static_cast<double>((r.x - cand[i].x) * v.y - (r.y - cand[i].y) * v.x)) /
               std::sqrt(static_cast<double>(v.x * v.x + v.y * v.y));
      };
      const double e1 = ecart(choisi, v1), e2 = ecart(second, v2);
      // Out of a run shared by two strokes that cross at a shallow angle,
      // the walk leaves on the side the other stroke came along.
      if (const int autre = CoteDeBande(p, D); autre != 0) {
        if ((cote(cand[second]) - cote(cand[choisi])) * autre > 0) std::swap(choisi, second);
        croisement = true;
        BandeCote_ = cote(cand[second]) > cote(cand[choisi]) ? 1 : -1;
        BandeDernier_ = p;
        IndiceCroisement_ = static_cast<int>(Passes_[Passe_].size()) - 1;
      } else if (e2 + 0.5 < e1)
        std::swap(choisi, second);
      else if (std::abs(e1 - e2) <= 0.5)
        parallele = false;
    }
  }
  // Two arms as straight, one on each side: where a band of two strokes
  // side by side parts, each keeps its side, so the walk takes the arm
  // away from the pixels beside it.
  if (!parallele && second >= 0 && score[choisi] - score[second] < 0.05) {
    const int64_t a1 = cote(cand[choisi]), a2 = cote(cand[second]);
    if ((a1 > 0 && a2 < 0) || (a1 < 0 && a2 > 0)) {
      int voisins = 0;  // beside p, but the way in and the two arms: positive on a1's side
      for (uint8_t d = 1; d <= 8; ++d) {
        const TPoint q = Pas(p, d);
        if (q == prec || q == cand[choisi] || q == cand[second] || !Couleur(q)) continue;
        const int64_t c = cote(q);
        voisins += (c > 0) == (a1 > 0) && c != 0 ? 1 : (c != 0 ? -1 : 0);
      }
      if (voisins > 0) choisi = second;
    }
  }
  // Two neighbouring pixels whose arms lead alike: the one nearer the line
  // from the walk's past to where the arms lead, the curve's own where a
  // stroke crosses beside it; else the side neighbour, as a plain step
  // would take it, if it is the diagonal step's corner.
  if (!croisement && !(parallele && Passe_ == 0 && Passes_[0].size() == 1) && second >= 0 &&
      vu[choisi] == vu[second] && score[choisi] - score[second] < 0.05 &&
      Voisins(cand[choisi], cand[second]) && std::abs(bout[choisi].x - bout[second].x) <= 1 &&
      std::abs(bout[choisi].y - bout[second].y) <= 1) {
    const TPoint passe{p.x - D.x, p.y - D.y};
    const TVecteur ligne{bout[choisi].x - passe.x, bout[choisi].y - passe.y};
    const auto ecart = [&](int i) {
      return std::abs(static_cast<double>((cand[i].x - passe.x) * ligne.y - (cand[i].y - passe.y) * ligne.x));
    };
    const double longueur = std::sqrt(static_cast<double>(ligne.x * ligne.x + ligne.y * ligne.y));
    const double e1 = ecart(choisi), e2 = ecart(second);
    const auto cote = [&](int i) { return cand[i].x == p.x || cand[i].y == p.y; };
    if (std::abs(e1 - e2) > 0.2 * longueur) {
      if (e2 < e1) std::swap(choisi, second);
    } else if (!cote(choisi) && cote(second) && Coin(prec, p, cand[second], cand[choisi])) {
      std::swap(choisi, second);
    }
  }
  // Out of a shallow crossing the arms lie a pixel apart and their probes
  // wander from one to the other; a long straight way in still tells its
  // own next pixel, the one on its line.
  {
    double ecarts[Max];
    // Only arms that lead on about the same way: a wider crossing is told
    // apart by where its arms lead.
    // The fit is measured only where another pixel could be taken.
    bool autre = false;
    for (int i = 0; i < n; ++i) {
      ecarts[i] = neuf[i] && alignement(bout[i]) > 0.85 ? 0 : -1;
      autre = autre || (ecarts[i] == 0 && cand[i] != cand[choisi]);
    }
    // A staircase's corner pixel lies within 0.71 of the line: the choice
    // stands unless it steps off the line.
    if (const int k = autre ? DansLeProlongement(p, cand, ecarts, n) : -1;
        k >= 0 && (ecarts[choisi] < 0 || ecarts[choisi] > 0.8))
      choisi = k;
  }
  const TPoint u = cand[choisi];
  {
    // A junction where another arm leads off away from the way on (the
    // other stroke of a crossing): its way in holds a few pixels on.
    int ailleurs = 0;
    for (int i = 0; i < n; ++i)
      ailleurs += neuf[i] && longueurs[i] == 0 && alignement(bout[i]) < 0.5 &&
                  (std::abs(bout[i].x - bout[choisi].x) > 2 || std::abs(bout[i].y - bout[choisi].y) > 2);
    if (LigneCentrale && ailleurs > 0 && bande == 0 && D.x * D.x + D.y * D.y >= 16 && Dc.x == D.x &&
        Dc.y == D.y)
      JonctionD_ = D, JonctionIndice_ = ici;
  }
  if (longueurs[choisi] > 0) {
    // Through a bridge to the next junction: the way is set.
    NbEngage_ = longueurs[choisi];
    std::copy(chemins[choisi], chemins[choisi] + NbEngage_, Engage_);
    EngageIndice_ = static_cast<int>(Passes_[Passe_].size());
    EngageFenetre_ = NbEngage_, EngageBonus_ = 1;
  } else if (nbGroupes == 3 && groupe[choisi] >= 0) {
    Sonde(u, p, D, nullptr, false, Engage_, &NbEngage_);
    EngageIndice_ = static_cast<int>(Passes_[Passe_].size());
    EngageFenetre_ = 3, EngageBonus_ = 0.3;
  } else if (engage.x < 0) {
    NbEngage_ = 0;
  }
  // A diagonal step takes its corner pixel first, as a plain step does.
  if (u.x != p.x && u.y != p.y) {
    for (const TPoint c : {TPoint{u.x, p.y}, TPoint{p.x, u.y}}) {
      if (Libre(c) && Coin(prec, p, c, u)) {
        a.Genre = TGenre::Route;
        a.Route[0] = c;
        a.Route[1] = u;
        a.NbRoute = 2;
        return a;
      }
    }
  }
  // Unless that step strands pixels of a small cluster, which the walk then
  // covers on its way through.
  if (Noeud(p, D, u, a)) {
    Signale("Amas couvert", p);
    return a;
  }
  // A junction only where another arm leads elsewhere.
  for (int i = 0; i < n; ++i)
    if (neuf[i] && i != choisi &&
        (std::abs(bout[i].x - bout[choisi].x) > 2 || std::abs(bout[i].y - bout[choisi].y) > 2)) {
      Signale("Embranchement", p);
      break;
    }
  a.Genre = TGenre::Pas;
  a.Route[0] = u;
  return a;
}

// c, beside both p and the diagonal step's end d, is that step's corner
// pixel: the curve's own, leading nowhere new but to the next corner of a
// staircase (a side neighbour of d). A stroke that crosses the step at c
// goes on past it.
bool TSuiveur::Coin(TPoint prec, TPoint p, TPoint c, TPoint d) const {
  for (uint8_t k = 1; k <= 8; ++k) {
    const TPoint w = Pas(c, k);
    if (w == p || w == d || w == prec || !Libre(w)) continue;
    // At the click, pass 1 leaves what lies beside pass 2's first pixel.
    // Unless that is a stroke running beside pass 2's way: a band.
    if (Passe_ == 0 && p == Depart_ && Voisins(w, Venue_)) {
      const TVecteur s{Venue_.x - Depart_.x, Venue_.y - Depart_.y};
      // w right beside pass 2's first pixel, both rows going on.
      bool bande = std::abs(w.x - Venue_.x) + std::abs(w.y - Venue_.y) == 1 &&
                   (w.x - Venue_.x) * s.x + (w.y - Venue_.y) * s.y == 0;
      for (int k = 1; k <= 2 && bande; ++k)
        bande = Couleur({w.x + k * s.x, w.y + k * s.y}) && Couleur({Venue_.x + k * s.x, Venue_.y + k * s.y});
      if (!bande) continue;
    }
    if (std::abs(w.x - d.x) + std::abs(w.y - d.y) != 1) return false;
  }
  return true;
}

// A dead end. The end of a cusp's shared arm when, a little way back along
// a straight arm, a free arm leaves in the way back and leads no further
// forward than the walk went: then the walk goes back to it. Otherwise a
// true end.
TSuiveur::TAction TSuiveur::Impasse(TPoint p) const {
  TAction a;
  a.Genre = TGenre::Bout;
  const int avant = static_cast<int>(Passes_[0].size()) - 1;
  TPoint chemin[ReculMax + 1];
  chemin[0] = p;
  for (int k = 1; k <= ReculMax; ++k) {
    TPoint& b = chemin[k];
    if (!Derriere(k, b)) break;
    const TVecteur retour{b.x - p.x, b.y - p.y};
    // A cusp's shared arm is straight: within a pixel of its chord.
    const int64_t n2 = static_cast<int64_t>(retour.x) * retour.x + static_cast<int64_t>(retour.y) * retour.y;
    bool droit = true;
    for (int j = 1; j < k && droit; ++j) {
      const int64_t e = static_cast<int64_t>(chemin[j].x - p.x) * retour.y -
                        static_cast<int64_t>(chemin[j].y - p.y) * retour.x;
      droit = e * e <= n2;
    }
    if (!droit) break;
    // A cusp's shared arm leaves no crossing stroke on its way, nor runs
    // beside one: both sides lie on it, and part only at its far end.
    if (IndiceCroisement_ >= 0 && k > static_cast<int>(Passes_[Passe_].size()) - 1 - IndiceCroisement_) break;
    if (const int j = k - 3; j >= 2) {
      bool borde = false;
      for (uint8_t d = 1; d <= 8 && !borde; ++d) borde = Libre(Pas(chemin[j], d));
      if (borde) break;
    }
    const bool depart = Passe_ == 0 && k == avant;
    // Back at the click, or a little way back beside it: pass 1 went round
    // a closed curve and on into a cusp's or a spur's end past its start;
    // back there it closes. Beside it further back only at the top of a
    // cusp's short shared arm, one pixel wide from there down (the heart's
    // lower cusp clicked beside its column).
    const auto uneColonne = [&] {
      for (int j = 1; j + 1 < k; ++j) {
        if (suivi::NombreDeBits(suivi::Reduit(Masque(chemin[j]))) != 2) return false;
      }
      return true;
    };
    if (Passe_ == 0 && p != Depart_ && avant - k > 8 &&
        (b == Depart_ || (Voisins(b, Depart_) && (k <= 2 || (k <= 8 && uneColonne()))))) {
      a.Genre = TGenre::Retour;
      a.Recul = k;
      return a;
    }
    for (uint8_t d = 1; d <= 8; ++d) {
      const TPoint u = Pas(b, d);
      if (depart && u == Venue_) continue;
      if (Libre(u) && Branche(b, u, retour, k)) {
        a.Genre = TGenre::Retour;
        a.Recul = k;
        return a;
      }
    }
    // Back at the click, pass 1 goes on the other way only when the arm
    // it came down is a cusp's shared arm that the click cut in two.
    if (depart) {
      if (!Marques_.Lit(Venue_) && Fourche(Depart_, Venue_, p, k)) {
        a.Genre = TGenre::Retour;
        a.Recul = k;
      }
      return a;
    }
  }
  return a;
}

// u, beside b on the way back from a dead end recul pixels away, starts a
// cusp's other side: its arm, free, leaves within an angle that shrinks as
// the cusp's shared arm grows (the sides part where they lie a pixel
// apart), and nothing free beside u leads the way the walk went.
bool TSuiveur::Branche(TPoint b, TPoint u, TVecteur retour, int recul) const {
  TPoint chemin[Sondage + 1];
  int longueur = 0;
  const TPoint bras = Sonde(u, b, retour, nullptr, true, chemin, &longueur);
  // An arm that leads pass 1 back to the click closes it, however short and
  // however wide the cusp; another must be long enough to tell its
  // direction.
  const bool ferme = Passe_ == 0 && Passes_[0].size() > 8 && Voisins(chemin[longueur - 1], Depart_);
  if (longueur < 3 && !ferme) return false;
  const double angle = ferme ? AngleRecul : std::min(AngleRecul, std::atan(4.0 / recul));
  if (Cosinus(TVecteur{bras.x - b.x, bras.y - b.y}, retour) < std::cos(angle)) return false;
  for (uint8_t j = 1; j <= 8; ++j) {
    const TPoint w = Pas(u, j);
    if (Libre(w) && (w.x - u.x) * retour.x + (w.y - u.y) * retour.y < 0) return false;
  }
  return true;
}

// From depart by suivant, the plain arm parts, within recul pixels of
// depart, into two sides that both go on within a cusp's angle: depart
// lies on a cusp's shared arm. Marks do not count: the arm may have been
// walked.
bool TSuiveur::Fourche(TPoint depart, TPoint suivant, TPoint bout, int recul) const {
  TPoint q = suivant, prec = depart;
  for (int k = recul + 1; k <= ReculMax; ++k) {
    if (!Couleur(q)) return false;
    const TMasque masque = Masque(q);
    const uint8_t d = suivi::PasSimples[masque][suivi::DirectionDuPas(prec.x - q.x, prec.y - q.y)].Pas;
    if (d == 0) {
      const TVecteur ligne{q.x - bout.x, q.y - bout.y};
      const double cosinusMin = std::cos(std::min(AngleRecul, std::atan(4.0 / k)));
      // Two sides: arms a few pixels long within the angle that share no
      // pixel (a stroke crossing there slides onto the arm it crosses).
      TPoint chemins[2][Sondage + 1];
      int longueurs[2] = {}, cotes = 0;
      for (uint8_t j = 1; j <= 8 && cotes < 2; ++j) {
        const TPoint u = Pas(q, j);
        if (u == prec || !Couleur(u)) continue;
        TPoint* chemin = chemins[cotes];
        int& longueur = longueurs[cotes];
        const TPoint bras = Sonde(u, q, ligne, nullptr, false, chemin, &longueur);
        if (longueur < 3 || Cosinus(TVecteur{bras.x - q.x, bras.y - q.y}, ligne) < cosinusMin) continue;
        bool distinct = true;
        for (int a = 0; a < longueur && distinct && cotes == 1; ++a)
          for (int b = 0; b < longueurs[0] && distinct; ++b) distinct = chemin[a] != chemins[0][b];
        if (distinct) ++cotes;
      }
      return cotes >= 2;
    }
    prec = q;
    q = Pas(q, d);
  }
  return false;
}

// A small cluster around p (at most TailleNoeud free pixels within two
// pixels of it) that the step to u would strand in part: the walk picks
// the stranded pixels up between p and u, or, when the curve leaves the
// cluster one way only, covers all its pixels in one route that ends
// where the curve goes on. False when the cluster is larger, loses
// nothing to the step, or no route covers it.
bool TSuiveur::Noeud(TPoint p, TVecteur D, TPoint u, TAction& a) const {
  TPoint noeud[TailleNoeud];
  int n = 0;
  const auto dedans = [&](TPoint q) { return std::abs(q.x - p.x) <= 2 && std::abs(q.y - p.y) <= 2; };
  const auto connu = [&](TPoint q) {
    for (int i = 0; i < n; ++i)
      if (noeud[i] == q) return true;
    return false;
  };
  for (uint8_t d = 1; d <= 8; ++d) {
    const TPoint q = Pas(p, d);
    if (!Libre(q)) continue;
    if (n == TailleNoeud) return false;
    noeud[n++] = q;
  }
  for (int i = 0; i < n; ++i)
    for (uint8_t d = 1; d <= 8; ++d) {
      const TPoint q = Pas(noeud[i], d);
      if (q == p || !dedans(q) || !Libre(q) || connu(q)) continue;
      if (n == TailleNoeud) return false;
      noeud[n++] = q;
    }
  bool sortie[TailleNoeud] = {};
  int nbSorties = 0;
  for (int i = 0; i < n; ++i) {
    // Pass 2 leaves the click by Venue_: a way out while pass 1 walks.
    if (Passe_ == 0 && noeud[i] == Venue_) sortie[i] = true, ++nbSorties;
    for (uint8_t d = 1; d <= 8 && !sortie[i]; ++d) {
      const TPoint q = Pas(noeud[i], d);
      if (!dedans(q) && Libre(q)) sortie[i] = true, ++nbSorties;
    }
  }
  // One way out: the exits touch one another (a stroke leaves the square
  // through one or two neighbouring pixels), and lie ahead.
  bool uneSortie = true;
  for (int i = 0; i < n; ++i) {
    if (!sortie[i]) continue;
    if ((noeud[i].x - p.x) * D.x + (noeud[i].y - p.y) * D.y < 0) uneSortie = false;
    for (int j = i + 1; j < n; ++j)
      if (sortie[j] && !Voisins(noeud[i], noeud[j])) uneSortie = false;
  }

  // Stranded: a pixel of the cluster that, once p and u are walked, reaches
  // no way out but through them.
  {
    bool sur[TailleNoeud] = {};
    int pile[TailleNoeud], haut = 0;
    for (int i = 0; i < n; ++i)
      if (noeud[i] != u && sortie[i]) sur[i] = true, pile[haut++] = i;
    while (haut > 0) {
      const int i = pile[--haut];
      for (int j = 0; j < n; ++j)
        if (!sur[j] && noeud[j] != u && Voisins(noeud[i], noeud[j])) sur[j] = true, pile[haut++] = j;
    }
    int perdus[TailleNoeud], nbPerdus = 0;
    for (int i = 0; i < n; ++i)
      if (noeud[i] != u && !sur[i]) perdus[nbPerdus++] = i;
    if (nbPerdus == 0) return false;
    // Best of all: pick them up on the way, between p and u (perdus is in
    // increasing order, the first permutation); a cluster with no way out
    // is covered whole below.
    if (nbSorties > 0) do {
        bool chaine = Voisins(p, noeud[perdus[0]]) && Voisins(noeud[perdus[nbPerdus - 1]], u);
        for (int k = 1; k < nbPerdus && chaine; ++k) chaine = Voisins(noeud[perdus[k - 1]], noeud[perdus[k]]);
        if (chaine) {
          a.Genre = TGenre::Route;
          a.NbRoute = nbPerdus + 1;
          for (int k = 0; k < nbPerdus; ++k) a.Route[k] = noeud[perdus[k]];
          a.Route[nbPerdus] = u;
          return true;
        }
      } while (std::next_permutation(perdus, perdus + nbPerdus));
  }
  if (!uneSortie) return false;

  // Otherwise a route through every pixel of the cluster.
  int ordre[TailleNoeud];
  bool pris[TailleNoeud] = {};
  struct TRecherche {
    const TPoint* noeud;
    const bool* sortie;
    int n, nbSorties;
    TVecteur D;
    int* ordre;
    bool* pris;
    int meilleur[TailleNoeud];
    double score = -1e9;
    // Every route through all the pixels, the one that goes most along D
    // kept (at most 720 for six pixels).
    void Cherche(int profondeur, TPoint dernier, double somme) {
      if (profondeur == n) {
        if ((nbSorties == 0 || sortie[ordre[n - 1]]) && somme > score + 1e-9) {
          score = somme;
          for (int i = 0; i < n; ++i) meilleur[i] = ordre[i];
        }
        return;
      }
      for (int i = 0; i < n; ++i) {
        if (pris[i] || !Voisins(noeud[i], dernier)) continue;
        pris[i] = true;
        ordre[profondeur] = i;
        Cherche(profondeur + 1, noeud[i],
                somme + Cosinus(TVecteur{noeud[i].x - dernier.x, noeud[i].y - dernier.y}, D));
        pris[i] = false;
      }
    }
  } recherche{noeud, sortie, n, nbSorties, D, ordre, pris, {}};
  if (n == 0) return false;
  recherche.Cherche(0, p, 0);
  if (recherche.score < -1e8) return false;
  a.Genre = n == 1 ? TGenre::Pas : TGenre::Route;
  a.NbRoute = n;
  for (int i = 0; i < n; ++i) a.Route[i] = noeud[recherche.meilleur[i]];
  return true;
}

// Where an arm leads: from u, entered from p, by plain steps, and where
// the curve is not plain by the pixel that goes on most straight.
TPoint TSuiveur::Sonde(TPoint u, TPoint p, TVecteur D, bool* neuf, bool libres, TPoint* chemin,
                       int* longueur) const {
  TPoint q = u, prec = p;
  if (neuf) *neuf = Libre(u);
  if (chemin) chemin[(*longueur = 1) - 1] = u;
  for (int i = 0; i < Sondage; ++i) {
    const TMasque masque = Masque(q);
    uint8_t d = suivi::PasSimples[masque][suivi::DirectionDuPas(prec.x - q.x, prec.y - q.y)].Pas;
    if (d == 0) {
      const TVecteur tout{q.x - p.x, q.y - p.y}, dernier{q.x - prec.x, q.y - prec.y};
      // The straightest step on from r, for breaking ties.
      const auto ensuite = [&](TPoint r, TVecteur vers) {
        double m = -1;
        for (uint8_t k = 1; k <= 8; ++k) {
          const TPoint w = Pas(r, k);
          if (w == q || Voisins(w, q) || !Couleur(w)) continue;
          m = std::max(m, Cosinus(TVecteur{w.x - p.x, w.y - p.y}, vers));
        }
        return m;
      };
      double meilleur = 0;
      for (uint8_t k = 1; k <= 8; ++k) {
        if (!(masque & Bit(static_cast<TDirection>(k))) || (libres && !Libre(Pas(q, k)))) continue;
        const TVecteur pas{DxDirection[k], DyDirection[k]};
        if (pas.x * dernier.x + pas.y * dernier.y <= 0) continue;
        // Ties go to the step that goes on straighter, then to the walk's
        // own direction.
        double c = Cosinus(pas, tout) + 0.01 * Cosinus(pas, D);
        if (d != 0 && std::abs(c - meilleur) < 1e-9) {
          if (ensuite(Pas(q, k), tout) <= ensuite(Pas(q, d), tout)) continue;
          c += 1e-6;
        }
        if (c > meilleur) meilleur = c, d = k;
      }
    }
    if (d == 0) break;
    const TPoint r = Pas(q, d);
    // An arm is measured up to its first sharp bend (or its first walked
    // pixel, when asked).
    if ((r.x - q.x) * (q.x - p.x) + (r.y - q.y) * (q.y - p.y) <= 0 || (libres && !Libre(r))) break;
    if (neuf && i < Traversee && !*neuf) *neuf = Libre(r);
    if (chemin) chemin[(*longueur)++] = r;
    prec = q;
    q = r;
  }
  return q;
}

bool TSuiveur::Derriere(int k, TPoint& p) const {
  const std::vector<TPoint>& v = Passes_[Passe_];
  const int n = static_cast<int>(v.size());
  if (k < n) {
    p = v[static_cast<std::size_t>(n - 1 - k)];
    return true;
  }
  if (Passe_ == 1) {
    const int j = k - (n - 1);
    if (j < static_cast<int>(Passes_[0].size())) {
      p = Passes_[0][static_cast<std::size_t>(j)];
      return true;
    }
  }
  return false;
}

// The walk's history, p first, up to n points. Pass 1 has none behind the
// click: there, the pixels pass 2 starts along stand for it, as far as
// they go straight.
int TSuiveur::Histoire(TPoint p, TPoint* h, int n) const {
  int k = 0;
  h[k++] = p;
  while (k < n && Derriere(k, h[k])) ++k;
  if (Passe_ == 0 && Venue_ != Depart_ && k < n && h[k - 1] == Depart_) {
    const TVecteur pas{Venue_.x - Depart_.x, Venue_.y - Depart_.y};
    for (TPoint q = Venue_; k < n && Couleur(q) && !Marques_.Lit(q); q = {q.x + pas.x, q.y + pas.y})
      h[k++] = q;
  }
  return k;
}

// The pixels of the colour beside h[k] (within 27 degrees of the normal to
// D), but the walk's own around it: how many on each side, by the sign of
// D x v.
void TSuiveur::Cotes(const TPoint* h, int n, int k, TVecteur D, int& gauche, int& droite) const {
  const int64_t d2 = static_cast<int64_t>(D.x) * D.x + static_cast<int64_t>(D.y) * D.y;
  gauche = droite = 0;
  for (uint8_t d = 1; d <= 8; ++d) {
    const TPoint w = Pas(h[k], d);
    const TVecteur v{w.x - h[k].x, w.y - h[k].y};
    const int64_t pr = static_cast<int64_t>(v.x) * D.x + static_cast<int64_t>(v.y) * D.y;
    if (5 * pr * pr > (static_cast<int64_t>(v.x) * v.x + v.y * v.y) * d2 || !Couleur(w)) continue;
    bool propre = false;
    for (int j = std::max(0, k - 3); j <= std::min(n - 1, k + 3) && !propre; ++j) propre = h[j] == w;
    if (propre) continue;
    (static_cast<int64_t>(D.x) * v.y - static_cast<int64_t>(D.y) * v.x > 0 ? gauche : droite)++;
  }
}

// Two strokes that cross at a shallow angle run side by side, share a run
// of pixels, then run side by side again. At the shared run's end: the
// side of the walk (the sign of D x v) the other stroke ran along before
// the run, 0 when the walk came along no band or the run is too long.
int TSuiveur::CoteDeBande(TPoint p, TVecteur D) const {
  constexpr int Portee = 40;  // a 2-degree crossing's shared run
  if (D.x == 0 && D.y == 0) return 0;
  TPoint h[Portee + 4];
  const int n = Histoire(p, h, Portee + 4);
  int seuls = 0;
  for (int k = 1; k + 3 < n; ++k) {
    const TVecteur pas{h[k - 1].x - h[k].x, h[k - 1].y - h[k].y};
    if (pas.x * D.x + pas.y * D.y <= 0) return 0;  // the history turned
    int gauche, droite;
    Cotes(h, n, k, D, gauche, droite);
    if (gauche == 0 && droite == 0) {
      ++seuls;
      continue;
    }
    if (seuls < 2 || (gauche > 0 && droite > 0)) return 0;
    return gauche > 0 ? 1 : -1;
  }
  return 0;
}

// Of the candidates whose ecarts entry is not negative, the one on the line
// the walk's long straight history follows, ahead of p, clearly nearer it
// than any other ahead; each one's distance is left in ecarts, -1 when it
// is not ahead. -1 when the history is short or bends, or no candidate is
// clearly nearest.
int TSuiveur::DansLeProlongement(TPoint p, const TPoint* cand, double* ecarts, int n) const {
  constexpr int Longueur = 32, Minimum = 14;
  TPoint h[Longueur];
  const int m = Histoire(p, h, Longueur);
  if (m < Minimum) return -1;
  // The line of least squares through the history.
  double mx = 0, my = 0;
  for (int i = 0; i < m; ++i) mx += h[i].x, my += h[i].y;
  mx /= m, my /= m;
  double sxx = 0, syy = 0, sxy = 0;
  for (int i = 0; i < m; ++i) {
    const double x = h[i].x - mx, y = h[i].y - my;
    sxx += x * x, syy += y * y, sxy += x * y;
  }
  const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
  double ux = std::cos(angle), uy = std::sin(angle);
  if (ux * (h[0].x - h[m - 1].x) + uy * (h[0].y - h[m - 1].y) < 0) ux = -ux, uy = -uy;
  const auto ecart = [&](TPoint q) { return std::abs((q.x - mx) * uy - (q.y - my) * ux); };
  // Straight: every pixel within a pixel of the line, each a step on; but
  // a pixel or two of the other stroke, where a crossing's cluster was
  // covered on the way.
  int ecartes = 0;
  for (int i = 0; i < m; ++i)
    if (const double e = ecart(h[i]); e > 1.2 || (e > 0.6 && ++ecartes > 2)) return -1;
  for (int i = 1; i < m; ++i)
    if ((h[i - 1].x - h[i].x) * ux + (h[i - 1].y - h[i].y) * uy <= 0) return -1;
  int meilleur = -1, second = -1;
  for (int i = 0; i < n; ++i) {
    if (ecarts[i] < 0) continue;
    if ((cand[i].x - p.x) * ux + (cand[i].y - p.y) * uy <= 0.3) {
      ecarts[i] = -1;
      continue;
    }
    ecarts[i] = ecart(cand[i]);
    if (meilleur >= 0 && cand[i] == cand[meilleur]) continue;  // one pixel, two arms
    if (meilleur < 0 || ecarts[i] < ecarts[meilleur]) {
      second = meilleur;
      meilleur = i;
    } else if (second < 0 || ecarts[i] < ecarts[second]) {
      second = i;
    }
  }
  // A step that goes no way ahead is as far as can be.
  if (meilleur < 0 || ecarts[meilleur] > 0.7 || (second >= 0 && ecarts[second] - ecarts[meilleur] < 0.4))
    return -1;
  return meilleur;
}

// The walk came straight along another stroke, beside it on one side for
// its last few pixels before p: two strokes side by side. That side (the
// sign of D x v), 0 when none.
int TSuiveur::LeLongDUnAutre(TPoint p, TVecteur D) const {
  constexpr int Longueur = 3;
  TPoint h[Longueur + 5];
  const int n = Histoire(p, h, Longueur + 5);
  if (n < Longueur + 1) return 0;
  // Straight for those pixels.
  D = {p.x - h[Longueur].x, p.y - h[Longueur].y};
  if (D.x * D.x + D.y * D.y < Longueur * Longueur) return 0;
  for (int k = 1; k < Longueur; ++k) {
    const int64_t e = static_cast<int64_t>(h[k].x - p.x) * D.y - static_cast<int64_t>(h[k].y - p.y) * D.x;
    if (e * e > static_cast<int64_t>(D.x) * D.x + static_cast<int64_t>(D.y) * D.y) return 0;
  }
  int cote = 0;
  for (int k = 1; k <= Longueur; ++k) {
    int gauche, droite;
    Cotes(h, n, k, D, gauche, droite);
    const int c = gauche > 0 && droite == 0 ? 1 : droite > 0 && gauche == 0 ? -1 : 0;
    if (c == 0 || (cote != 0 && c != cote)) return 0;
    cote = c;
  }
  return cote;
}

// The walk's direction turned on as the walk has been turning over its
// last pixels (a curve that touches another and parts from it keeps
// bending the same way); D itself when it goes about straight.
TSuiveur::TVecteur TSuiveur::Virage(TPoint p, TVecteur D) const {
  constexpr int Demi = 12;
  TPoint h[2 * Demi + 1];
  if (Histoire(p, h, 2 * Demi + 1) < 2 * Demi + 1) return D;
  const TVecteur v1{h[Demi].x - h[2 * Demi].x, h[Demi].y - h[2 * Demi].y},
      v2{p.x - h[Demi].x, p.y - h[Demi].y};
  const double tour = std::atan2(static_cast<double>(v1.x) * v2.y - static_cast<double>(v1.y) * v2.x,
                                 static_cast<double>(v1.x) * v2.x + static_cast<double>(v1.y) * v2.y);
  if (std::abs(tour) < 0.12 || std::abs(tour) > 0.8) return D;
  const double c = std::cos(tour), s = std::sin(tour);
  return {static_cast<int32_t>(std::lround(100 * (c * v2.x - s * v2.y))),
          static_cast<int32_t>(std::lround(100 * (s * v2.x + c * v2.y)))};
}

// The chord to a point up to Historique records back, no further back
// than the walk went straight (every point in between within a pixel of
// the chord): past a bend the chord would point anywhere.
TSuiveur::TVecteur TSuiveur::Direction(TPoint p) const {
  // Pass 1 leaves the click as if it came from pass 2's side.
  TVecteur D{};
  if (Passe_ == 0 && Passes_[0].size() == 1) D = {p.x - Venue_.x, p.y - Venue_.y};
  TPoint b[Historique + 1];
  b[0] = p;
  for (int k = 1; k <= Historique; ++k) {
    if (!Derriere(k, b[k])) break;
    const TVecteur corde{p.x - b[k].x, p.y - b[k].y};
    if (corde.x == 0 && corde.y == 0) continue;    // back over p, as a cusp's arm walked back
    if (corde.x * D.x + corde.y * D.y < 0) break;  // the history turned round
    const int64_t n2 = static_cast<int64_t>(corde.x) * corde.x + static_cast<int64_t>(corde.y) * corde.y;
    bool droit = true;
    for (int j = 1; j < k && droit; ++j) {
      const int64_t e =
          static_cast<int64_t>(b[j].x - p.x) * corde.y - static_cast<int64_t>(b[j].y - p.y) * corde.x;
      droit = e * e <= n2;
    }
    if (!droit) break;
    D = corde;
  }
  return D;
}

}  // namespace traject
