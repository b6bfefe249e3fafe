// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A digest of everything a run shows: points, ends, messages, information
// texts, the nine-cell panel's place, labels, listing and measures, as the
// window would show them after a click; in the extended following also the
// branches, the stop, the background, the width and whether the stroke was
// thinned. Runs are made as the window makes them: one tracer per picture,
// fed every click in order, so DirSuiv and DirAnte carry over from one run
// to the next.
#include <locale.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "measures/mesures.h"
#include "numerisation/numerise.h"
#include "raster/rapports_enregistres.h"

namespace traject::test {

// 64-bit digest, eight bytes at a time; stable across machines of one byte
// order, which is all we build on.
class TEmpreinte {
 public:
  void Ajoute(std::string_view s) {
    Mot(s.size());
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t m;
      std::memcpy(&m, s.data() + i, 8);
      Mot(m);
    }
    uint64_t reste = 0;
    std::memcpy(&reste, s.data() + i, s.size() - i);
    Mot(reste);
  }
  void Mot(uint64_t m) {
    h_ = (h_ ^ m) * 0x100000001B3ull;
    h_ ^= h_ >> 29;
  }
  uint64_t Valeur() const {
    uint64_t z = h_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

// What one run shows; the long parts are digested, the rest kept for the
// failure message.
struct TRun {
  uint64_t Empreinte = 0;
  std::string Resume;  // readable: colour, count, ends, infos, labels, measures
};

class TBancEmpreintes {
 public:
  explicit TBancEmpreintes(bool modeTest, TSuivi suivi = TSuivi::Exact) : suivi_(suivi) {
    r_.Test = modeTest;
  }

  // A release at (x, y), as the window handles it; false when the square
  // around holds no colour, so that nothing runs. The extended following
  // runs as the window's "Suivi étendu" does, at tolerance 0, wherever the
  // release.
  bool Lance(const TVueImage& vue, int32_t x, int32_t y, TRun& run) {
    const bool etendu = suivi_ == TSuivi::Etendu;
    TCouleur couleur = etendu ? 0 : CouleurDuClic(vue, x, y);
    if (!etendu && couleur == 0) return false;
    r_.Messages.clear();
    r_.Infos.clear();
    r_.Etiquettes.clear();
    r_.MirePositionnee = false;
    const TResultat res = etendu ? n_.NumeriseEtendu(vue, x, y, 0) : n_.Numerise(vue, couleur, x, y);
    if (etendu) couleur = res.Couleur;
    const int32_t debut = res.Mesures.PointDebut;
    const long double surface = res.Mesures.Surface, perimetre = res.Mesures.Perimetre;
    const TTrajectoire& t = n_.Trajectoire;

    TEmpreinte e;
    std::string& s = run.Resume;
    s = "couleur " + std::to_string(couleur) + ", " + std::to_string(t.NbPoints) + " points";
    e.Mot(static_cast<uint32_t>(t.NbPoints));
    for (int32_t i = 0; i < t.NbPoints; ++i)
      e.Mot(static_cast<uint64_t>(static_cast<uint32_t>(t.Traj[i].x)) << 32 |
            static_cast<uint32_t>(t.Traj[i].y));
    if (t.NbPoints > 0)
      s += " de (" + std::to_string(t.Traj[0].x) + ", " + std::to_string(t.Traj[0].y) + ") à (" +
           std::to_string(t.Traj[t.NbPoints - 1].x) + ", " + std::to_string(t.Traj[t.NbPoints - 1].y) + ")";
    s += "\n  e1 (" + std::to_string(res.E1.x) + ", " + std::to_string(res.E1.y) + "), e2 (" +
         std::to_string(res.E2.x) + ", " + std::to_string(res.E2.y) + ")";
    if (r_.MirePositionnee)
      s += ", mire (" + std::to_string(r_.xMire) + ", " + std::to_string(r_.yMire) + ")";
    for (const auto& i : r_.Infos) s += "\n  info : " + i;
    for (const auto& [etiquette, texte] : r_.Etiquettes) s += "\n  " + texte;
    s += "\n  Point : " + std::to_string(debut) + ", à : " + std::to_string(t.NbPoints - 1) +
         ", Surface : " + FormateMesure(surface, '.') + ", Périmètre : " + FormateMesure(perimetre, '.');
    // The measures to their last bit, beyond what the labels round.
    s += " (" + Exact(surface) + ", " + Exact(perimetre) + ")";
    if (etendu) {
      s += "\n  " + std::to_string(res.Branches.size()) + " branches";
      for (std::size_t i = 0; i < res.Branches.size() && i < 3; ++i)
        s += " (" + std::to_string(res.Branches[i].x) + ", " + std::to_string(res.Branches[i].y) + ")";
      for (const TPoint b : res.Branches)
        e.Mot(static_cast<uint64_t>(static_cast<uint32_t>(b.x)) << 32 | static_cast<uint32_t>(b.y));
      if (res.Arret)
        s += ", arrêt en (" + std::to_string(res.Arret->Position.x) + ", " +
             std::to_string(res.Arret->Position.y) + ") : " + res.Arret->Raison;
      s += "\n  fond " + std::to_string(res.Fond) + ", épaisseur " + Exact(res.Epaisseur) +
           (res.Aminci ? ", amincie" : "");
    }
    s += "\n  " + std::to_string(r_.Messages.size()) + " messages";
    for (std::size_t i = 0; i < r_.Messages.size() && i < 3; ++i) s += "\n    " + Ligne(r_.Messages[i]);
    if (r_.Messages.size() > 3) s += "\n    ...";
    e.Ajoute(s);
    for (const auto& m : r_.Messages) e.Ajoute(m);
    e.Ajoute(t.Listing.TexteWindows1252());
    run.Empreinte = e.Valeur();
    return true;
  }

 private:
  // Written as the digests were recorded: "%La" with a point, whatever
  // LC_NUMERIC says (QGuiApplication sets it from the environment, and a
  // French one writes "0xc,8p+0"). uselocale is per thread, as the runs are.
  static std::string Exact(long double v) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const locale_t avant = uselocale(c);
    char t[64];
    const int n = std::snprintf(t, sizeof t, "%La", v);
    uselocale(avant);
    return std::string(t, static_cast<std::size_t>(n));
  }
  static std::string Ligne(std::string m) {
    for (char& c : m)
      if (c == '\r' || c == '\n') c = ' ';
    return m;
  }

  TSuivi suivi_;
  TRapportsEnregistres r_;
  TNumeriseur n_{r_};
};

}  // namespace traject::test
