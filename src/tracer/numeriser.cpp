// SPDX-License-Identifier: GPL-3.0-or-later
// The frame: recentring, the two passes, the common step and the end of the
// run. Pass 1 walks to an extremity (or once around) without recording;
// pass 2 walks back recording every pixel. Along a plain curve pass 2 is
// pass 1's moves replayed, not walked (see Rejoue).
#include <bit>
#include <string>

#include "tracer/continuation.h"
#include "tracer/mouvements.h"
#include "tracer/traceur.h"

namespace traject {

namespace {

uint32_t Directions(TDirection prec, TDirection suiv, TDirection ante) {
  return static_cast<uint32_t>(prec) | (static_cast<uint32_t>(suiv) << 8) |
         (static_cast<uint32_t>(ante) << 16);
}

// Pass 2's recording as the loop keeps it: where Traj's entries are, its
// length and the last index written, in locals. The points are listed in one
// run when the loop hands over to a handler or ends, so a plain step costs
// one store.
struct TEnregistrement {
  TPoint* Points;
  std::size_t Longueur;
  int32_t Index;
  int32_t Premier;  // first index not listed yet

  void Charge(TTrajectoire& t, int32_t dernierIndex) {
    Index = dernierIndex;
    Premier = dernierIndex + 1;
    t.Listing.Reecrit(static_cast<std::size_t>(Premier));
    Points = t.Traj.data();
    Longueur = t.Traj.size();
  }
  void Ajoute(TTrajectoire& t, int32_t x, int32_t y) {
    ++Index;
    while (static_cast<std::size_t>(Index) >= Longueur) [[unlikely]] Allonge(t);
    // As one word: a pair stored whole led GCC to keep x and y in one
    // vector register through the loop, moved in and out at each step.
    const uint64_t bas = static_cast<uint32_t>(std::endian::native == std::endian::little ? x : y);
    const uint64_t haut = static_cast<uint32_t>(std::endian::native == std::endian::little ? y : x);
    Points[Index] = std::bit_cast<TPoint>(bas | (haut << 32));
  }
  // AjoutePoint's growth, a thousand at a time; what is written stays.
  [[gnu::noinline]] void Allonge(TTrajectoire& t) {
    t.Allonge();
    Points = t.Traj.data();
    Longueur = t.Traj.size();
  }
  void Range(TTrajectoire& t, int32_t& dernierIndex) {
    t.ListeEcrits(Premier, Index - Premier + 1);
    dernierIndex = Index;
    Premier = Index + 1;
  }
};

// The walk state as the loop keeps it, in locals, so that plain
// continuations, the bulk of any curve, run in registers. The other handlers
// see it through the run and the members: Range writes it there before them,
// Charge reads it back after. No handler reads the picture into v, so v
// stays here across the handlers and the passes.
struct TMarche {
  int32_t x, y;
  TDirection prec, suiv, ante;
  TVoisinage v;
  TPas pas;  // of prec
  bool extremite, nonResolu;
};

// No direction: no straight step may follow v (see tenu).
constexpr uint8_t Aucune = 0xFF;

// What pass 1 found, for pass 2: a walk to be made, or pass 1's own moves to
// replay, backwards from the end it reached, or forwards round a closed curve.
enum class TRejeu : uint8_t { Aucun, Ouvert, Ferme };

// Pass 2's first iteration, at the end pass 1 reached (Ouvert) or at the
// start (Ferme), m.suiv chosen: records what walking on would record up to
// the start pixel, and leaves m as the step onto it would, ready for the
// checks that follow a step. A plain continuation reads nothing but the
// square and the last move, and leaves by the neighbour it did not come
// from, so walking a plain curve back visits pass 1's pixels in reverse, and
// walking a closed one again visits them in the same order; the directions
// at the start are those of pass 1's first moves (Ouvert) or last ones
// (Ferme). False, and nothing done, when m.suiv does not take that way.
bool Rejoue(TRejeu rejeu, const TMouvements& mv, std::size_t n, TMarche& m, TEnregistrement& e,
            TTrajectoire& t, const TLecteurMire& lecteur) {
  int32_t x = m.x, y = m.y;
  if (rejeu == TRejeu::Ouvert) {
    if (m.suiv != Oppose(mv[n - 1])) return false;
    mv.Arriere(1, n, [&](uint8_t d) {
      x -= DxDirection[d], y -= DyDirection[d];
      e.Ajoute(t, x, y);
    });
    m.prec = Oppose(mv[0]);
    m.ante = Oppose(mv[1]);
    x += Pas(m.prec).dx, y += Pas(m.prec).dy;
  } else {
    if (m.suiv != mv[0]) return false;
    mv.Avant(0, n - 1, [&](uint8_t d) {
      x += DxDirection[d], y += DyDirection[d];
      e.Ajoute(t, x, y);
    });
    m.prec = static_cast<TDirection>(mv[n - 1]);
    m.ante = static_cast<TDirection>(mv[n - 2]);
    x += Pas(m.prec).dx, y += Pas(m.prec).dy;
  }
  m.suiv = m.prec;
  m.pas = Pas(m.prec);
  m.x = x, m.y = y;
  m.v = lecteur.Lit(x, y);
  return true;
}

// Field by field: a returned aggregate led GCC to keep x and y packed in a
// vector register through the loop, a few per cent slower.
void Charge(TMarche& m, const TTraceur& t, const TCourse& c) {
  m.x = c.xCour, m.y = c.yCour;
  m.prec = t.DirPrec, m.suiv = t.DirSuiv, m.ante = t.DirAnte;
  m.pas = Pas(t.DirPrec);
  m.extremite = c.ExtremiteAtteinte;
  m.nonResolu = c.CasNonResolu;
}

void Range(const TMarche& m, TTraceur& t, TCourse& c) {
  c.xCour = m.x, c.yCour = m.y;
  t.DirPrec = m.prec, t.DirSuiv = m.suiv, t.DirAnte = m.ante;
  RemplitMire(m.v, t.Mire);
  t.MasqueMire = MasqueDe(m.v);
}

}  // namespace

bool TTraceur::Numeriser(const TVueImage& Bmp, int32_t xClic, int32_t yClic) {
  TCourse c{Bmp};
  const TLecteurMire lecteur(Bmp, CouleurTraj);

  // Recentring on the first marked cell, column by column from the west.
  TMarche m;
  m.v = lecteur.Lit(xClic, yClic);
  c.xCour = xClic;
  c.yCour = yClic;
  if (!(m.v & BitCentre)) {
    RemplitMire(m.v, Mire);
    int32_t dx = 1, dy = 1;
    for (int i = 0; i < 9; ++i) {
      if (Mire.Cellule[i]) {
        dx = i / 3 - 1;
        dy = i % 3 - 1;
        break;
      }
    }
    c.xCour += dx;
    c.yCour += dy;
    Rapports_.Info("Mire recentrée sur traj en x=" + std::to_string(c.xCour) +
                   " y=" + std::to_string(c.yCour));
  }
  m.v = lecteur.Lit(c.xCour, c.yCour);
  c.xDepart = c.xCour;
  c.yDepart = c.yCour;
  const int32_t xDepart = c.xDepart, yDepart = c.yDepart;

  xE1 = yE1 = xE2 = yE2 = -1;
  DirPrec = Station;
  c.Largeur = Bmp.Largeur;
  c.Hauteur = Bmp.Hauteur;

  std::size_t pas1 = 0;  // steps of pass 1
  // Pass 1 records its moves. Plain while it meets plain continuations only,
  // but for an end at its start.
  TMouvements::TCurseur mv = Mouvements_.Commence();
  bool simple = RejouePasse1, departAuBout = false;
  TRejeu rejeu = TRejeu::Aucun;
  std::size_t nbMouvements = 0;
  for (c.Passe = 1; c.Passe <= 2; ++c.Passe) {
    const bool enregistre = c.Passe == 2;
    EtatsVus_.Efface();
    EtatsVus_.Insere(c.xCour, c.yCour, Directions(DirPrec, DirSuiv, DirAnte));
    // Pass 2 walks pass 1's way back and, from a click in the longer part of
    // the curve, at most as far again: Traj is reserved for that once
    // rather than moved as it grows. Room reserved and never written is
    // never touched, so it costs no memory. Replayed from an end, or round a
    // closed curve, pass 2 records pass 1's steps and the last point.
    const bool connu = rejeu == TRejeu::Ferme || (rejeu == TRejeu::Ouvert && departAuBout);
    if (enregistre) Trajectoire_.Prevoit(c.DernierIndex, connu ? pas1 + 1 : 2 * pas1 + 2);
    TEnregistrement e;
    e.Charge(Trajectoire_, c.DernierIndex);
    Charge(m, *this, c);
    // The direction in which v may be followed straight on: prec's once the
    // walk has stepped, none after a load. The state only changes in loads,
    // so a straight step needs no other check.
    uint8_t tenu = Aucune;
    // The plain continuation's entry for the square and the last move, read
    // once per step: Autre sends the square to its handler.
    regles::TEntree suite = SuiteDuCarre(m.v, m.prec);
    std::size_t pas = 0;
    while (m.v & BitCentre) {
      ++pas;
      if (enregistre) e.Ajoute(Trajectoire_, m.x, m.y);

      if (suite != continuation::Autre) {
        if (suite != regles::Garde) m.suiv = static_cast<TDirection>(suite);
      } else {
        const uint8_t S = NombreDe(m.v);
        if (!enregistre) {
          departAuBout = pas == 1 && S == 2;
          simple &= departAuBout;
        }
        Range(m, *this, c);
        e.Range(Trajectoire_, c.DernierIndex);
        bool finDePasse = false;
        switch (S) {
          case 2: finDePasse = Traite2(c); break;
          case 4: Traite4(c); break;
          case 5: Traite5(c); break;
          case 6: Traite6(c); break;
          default: break;  // 1, 7, 8, 9: on in the same direction
        }
        Charge(m, *this, c);
        e.Charge(Trajectoire_, c.DernierIndex);
        tenu = Aucune;
        if (finDePasse) {
          simple = false;
          break;
        }
      }

      // Common step.
      // Deplace, with a branch the processor predicts (the same way on,
      // nearly always), so the next read need not wait for the tables.
      if (m.suiv != tenu) [[unlikely]] {
        if (m.nonResolu) break;
        // Pass 2's first step after a plain pass 1 jumps to the start.
        if (rejeu != TRejeu::Aucun && pas == 1 &&
            Rejoue(rejeu, Mouvements_, nbMouvements, m, e, Trajectoire_, lecteur)) {
          ++NbRejeux;
        } else {
          m.ante = m.prec;
          m.pas = Pas(m.suiv);
          m.prec = m.suiv;
          m.x += m.pas.dx, m.y += m.pas.dy;
          // A turn, or the first step after a load (the walk may have
          // jumped), reads the square whole: Suit's choice of cells would be
          // a second branch mispredicted at the same step.
          m.v = lecteur.Lit(m.x, m.y);
        }
        tenu = m.prec;
      } else {
        m.ante = m.prec;
        m.x += m.pas.dx, m.y += m.pas.dy;
        m.v = lecteur.Suit(m.v, m.x, m.y, m.prec);
      }
      if (!enregistre) {
        *mv.p++ = m.prec;
        if (mv.p == mv.fin) [[unlikely]]
          Mouvements_.Suivant(mv);
      }
      suite = SuiteDuCarre(m.v, m.prec);
      if (m.x == xDepart && m.y == yDepart) [[unlikely]] {
        if (enregistre && !m.extremite) {
          xE1 = m.x;
          yE1 = m.y;
          Rapports_.Info("Traj en circuit fermé");
        }
        if (!m.extremite) break;
      }
      if (suite == continuation::Autre) [[unlikely]] {
        const uint8_t suivant = NombreDe(m.v);
        if (suivant == 2) break;
        // A loop of plain continuations cannot be entered from outside it,
        // so every endless loop holds a pixel of another count: watching
        // those states alone keeps the plain walk free of any cost.
        if (suivant != 3 && !EtatsVus_.Insere(m.x, m.y, Directions(m.prec, m.suiv, m.ante))) break;
      }
    }
    Range(m, *this, c);
    e.Range(Trajectoire_, c.DernierIndex);
    if (!enregistre) {
      pas1 = pas;
      nbMouvements = Mouvements_.Nombre(mv);
      // Every step a plain continuation: pass 1 stopped on an end, or back
      // on the start. Two moves at least, which the directions left at the
      // start come from.
      if (simple && nbMouvements >= 2 && nbMouvements == pas) {
        if (m.x == xDepart && m.y == yDepart)
          rejeu = TRejeu::Ferme;
        else if (NombreDe(m.v) == 2)
          rejeu = TRejeu::Ouvert;
      }
    }
  }

  xE2 = c.xCour;
  yE2 = c.yCour;
  NonResolu = c.CasNonResolu;
  if (!c.CasNonResolu) Trajectoire_.AjoutePoint(xE2, yE2, c.DernierIndex);
  Trajectoire_.NbPoints = c.DernierIndex + 1;
  Rapports_.PositionneMire(c.xCour, c.yCour);
  Rapports_.Etiquette(TEtiquette::labNBPoints, "Nb Points : " + std::to_string(Trajectoire_.NbPoints));
  Rapports_.Etiquette(TEtiquette::labXE1, "xExt1 = " + std::to_string(xE1));
  Rapports_.Etiquette(TEtiquette::labYE1, "yExt1 = " + std::to_string(yE1));
  Rapports_.Etiquette(TEtiquette::labXE2, "xExt2 = " + std::to_string(xE2));
  Rapports_.Etiquette(TEtiquette::labYE2, "yExt2 = " + std::to_string(yE2));
  return true;
}

// One marked neighbour: an extremity. Only met in the first iteration of a
// pass, since landing on such a pixel ends the pass.
bool TTraceur::Traite2(TCourse& c) {
  const int32_t x = c.xCour, y = c.yCour, L = c.Largeur, H = c.Hauteur;
  const auto m = [&](TCellule k) { return Mire.Cellule[k] != 0; };
  TDirection bord = Station;
  bool bordGauche = false;
  if (x == 0 && y > 0 && y < H - 1 && m(cE)) {
    bord = Est;
    bordGauche = true;
  } else if (x == L - 1 && y > 0 && y < H - 1 && m(cO)) {
    bord = Ouest;
  } else if (x > 0 && x < L - 1 && y == 0 && m(cS)) {
    bord = Sud;
  } else if (x > 0 && x < L - 1 && y == H - 1 && m(cN)) {
    bord = Nord;
  } else if (x == 0 && y == 0 && m(cSE)) {
    bord = SudEst;
  } else if (x == L - 1 && y == 0 && m(cSO)) {
    bord = SudOuest;
  } else if (x == 0 && y == H - 1 && m(cNE)) {
    bord = NordEst;
  } else if (x == L - 1 && y == H - 1 && m(cNO)) {
    bord = NordOuest;
  }

  if (c.Passe == 1) {
    if (bord != Station) {
      if (bordGauche) Message("Deb/bord gauche");
      DirSuiv = bord;
      return true;
    }
    for (uint8_t d = 1; d <= 8; ++d)
      if (Mire.Cellule[CelluleDeDirection[d]]) DirSuiv = static_cast<TDirection>(d);
    DirPrec = DirSuiv;
    return false;
  }
  DirSuiv = bord != Station ? bord : Oppose(DirPrec);
  c.ExtremiteAtteinte = true;
  xE1 = x;
  yE1 = y;
  return false;
}

}  // namespace traject
