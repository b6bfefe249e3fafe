// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The point list of a run and its text listing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "raster/geometrie.h"
#include "raster/memoire.h"

namespace traject {

// Its size is its length: only the first NbPoints entries mean anything.
using TTraj = std::vector<TPoint>;

// The listing: lines of text, most of them a point's line, its number, x and
// y. A listing bound to a point list keeps runs of its points as where they
// start in it, their first number and their count, and writes a line out
// only when it is read: a run costs no memory per point and no text work.
// Points given by value, and those of a bound list that would be lost or
// rewritten, are kept here. Text is UTF-8 here; files get Windows-1252.
class TListing {
 public:
  TListing() = default;
  explicit TListing(const TTraj& source) : Source_(&source) {}

  void Efface();
  void Ajoute(std::string_view ligne);
  // The line: the number, two blanks, x, two blanks, y.
  void AjoutePoint(int32_t numero, int32_t x, int32_t y);

  // Lists the points of the bound list from index premier on, nombre of
  // them, numbered from numero. They must stay as they are until the next
  // Efface, unless PerdLaSource or Reecrit says otherwise first.
  void AjouteSuite(int32_t premier, int32_t numero, int32_t nombre) {
    if (!Blocs_.empty()) {
      TBloc& b = Blocs_.back();
      if (b.Contenu == TContenuBloc::Suite && int64_t{b.Debut} + b.Nombre == premier &&
          int64_t{b.Numero} + b.Nombre == numero) {
        b.Nombre += nombre;
        NbLignes_ += static_cast<std::size_t>(nombre);
        FinSource_ = premier + nombre;
        return;
      }
    }
    NouvelleSuite(premier, numero, nombre);
  }

  // The bound list is about to change from index i on (rewritten, or cut
  // short): the lines of listed points from there take their own copy.
  void Reecrit(std::size_t i) {
    if (i < FinSource_) Detache();
  }

  std::size_t NbLignes() const { return NbLignes_; }
  std::string Ligne(std::size_t i) const;
  std::vector<std::string> Lignes() const;

  // Every line followed by CR LF, in Windows-1252.
  std::string TexteWindows1252() const;

  // For a writer that streams the listing with no string per point: a
  // point's line (digits, blanks and minus signs, at most 37 bytes) is
  // written at p and its end returned; any other line gives nullptr, and
  // Ligne(i) reads it. Inline for the lines of the last run, where a writer
  // going in order spends nearly all its time.
  char* EcritSiPoint(std::size_t i, char* p) const {
    const TBloc& b = Blocs_.back();
    if (i >= b.Ligne && b.Contenu == TContenuBloc::Suite) {
      const auto k = static_cast<int32_t>(i - b.Ligne);
      const TPoint& q = (*Source_)[static_cast<std::size_t>(b.Debut) + static_cast<std::size_t>(k)];
      return EcritLignePoint(p, b.Numero + k, q.x, q.y);
    }
    return EcritSiPointAilleurs(i, p);
  }

  // Every line in order, so that a writer makes the text itself:
  // texte(std::string_view) for a line of text, points(numero, q, n) for n
  // points' lines, those of q[0] to q[n - 1] numbered from numero.
  template <class FTexte, class FPoints>
  void Parcourt(FTexte&& texte, FPoints&& points) const {
    for (const TBloc& b : Blocs_) {
      const auto debut = static_cast<std::size_t>(b.Debut);
      switch (b.Contenu) {
        case TContenuBloc::Texte: texte(std::string_view(Textes_[debut])); break;
        case TContenuBloc::Propres:
          for (int32_t k = 0; k < b.Nombre; ++k) {
            const TPointListe& l = Propres_[debut + static_cast<std::size_t>(k)];
            const TPoint q{l.x, l.y};
            points(l.Numero, &q, 1);
          }
          break;
        case TContenuBloc::Suite: points(b.Numero, Source_->data() + debut, b.Nombre); break;
      }
    }
  }

  // Rebinds to the same points elsewhere (a copied or moved trajectory).
  void Relie(const TTraj& source) { Source_ = &source; }

 private:
  enum class TContenuBloc : uint8_t { Texte, Propres, Suite };
  // Consecutive lines of one kind: a text of Textes_, points of Propres_,
  // or points of the bound list.
  struct TBloc {
    std::size_t Ligne;  // of its first line
    int32_t Debut;      // in Textes_, Propres_ or the bound list
    int32_t Numero;     // of its first point (Suite)
    int32_t Nombre;
    TContenuBloc Contenu;
  };
  struct TPointListe {
    int32_t Numero, x, y;
  };

  // A point's line at p, its end returned: at most 36 bytes.
  static char* EcritLignePoint(char* p, int32_t numero, int32_t x, int32_t y);
  char* EcritSiPointAilleurs(std::size_t i, char* p) const;
  void NouvelleSuite(int32_t premier, int32_t numero, int32_t nombre);
  void Detache();
  const TBloc& BlocDe(std::size_t i) const;
  // Point k of a block of points: its number and position.
  TPointListe PointDe(const TBloc& b, int32_t k) const;
  void Ecrit(const TBloc& b, int32_t k, std::string& sortie) const;

  const TTraj* Source_ = nullptr;
  std::vector<TBloc> Blocs_;
  std::vector<std::string> Textes_;
  std::vector<TPointListe> Propres_;
  std::size_t NbLignes_ = 0;
  std::size_t FinSource_ = 0;  // past the last listed entry of the bound list
};

// The points as CSV for other programs (spreadsheets, scripts): a header
// line "n,x,y", then one row per point, its number from 0 as in the
// listing; lines end with LF, the text is ASCII and so UTF-8.
std::string TexteCsv(std::span<const TPoint> points);

// UTF-8 to Windows-1252; a character without a code there becomes '?'.
std::string VersWindows1252(std::string_view utf8);

// Traj, NbPoints, NumeroPoint and the listing: what a run fills. The
// listing reads its points from Traj.
struct TTrajectoire {
  TTraj Traj;
  int32_t NbPoints = 0;
  int32_t NumeroPoint = 0;
  TListing Listing{Traj};

  TTrajectoire() = default;
  TTrajectoire(const TTrajectoire& t)
      : Traj(t.Traj), NbPoints(t.NbPoints), NumeroPoint(t.NumeroPoint), Listing(t.Listing) {
    Listing.Relie(Traj);
  }
  TTrajectoire& operator=(const TTrajectoire& t) {
    Traj = t.Traj, NbPoints = t.NbPoints, NumeroPoint = t.NumeroPoint, Listing = t.Listing;
    Listing.Relie(Traj);
    return *this;
  }

  // Length of Traj when a picture is installed; existing entries stay.
  void FixeCapacite(std::size_t longueur) {
    Listing.Reecrit(longueur);
    Traj.resize(longueur);
  }

  // Room for n more entries after index, at the length AjoutePoint's steps
  // will give them, so that Traj does not move while they are recorded. Its
  // length stays as it is.
  void Prevoit(int32_t index, std::size_t n) {
    const std::size_t besoin = static_cast<std::size_t>(index + 1) + n, longueur = Traj.size();
    if (besoin <= longueur) return;
    const std::size_t place = longueur + (besoin - longueur + 999) / 1000 * 1000;
    if (place <= Traj.capacity()) return;
    // Moved by hand rather than by reserve, so that a long list asks for
    // huge pages before anything is copied into it.
    TTraj neuf;
    neuf.reserve(place);
    ConseilleGrandesPages(neuf.data(), place * sizeof(TPoint));
    neuf.insert(neuf.end(), Traj.begin(), Traj.end());
    Traj.swap(neuf);
  }

  // Clears the listing and writes its two header lines.
  void PrepareListing();

  // Records (x, y) at ++index, growing Traj by 1000 when full, and lists it.
  void AjoutePoint(int32_t x, int32_t y, int32_t& index) {
    ++index;
    const auto i = static_cast<std::size_t>(index);
    while (i >= Traj.size()) Allonge();
    Listing.Reecrit(i);
    Traj[i] = {x, y};
    Listing.AjouteSuite(index, NumeroPoint, 1);
    ++NumeroPoint;
  }

  // n entries written at Traj[premier] and on, as AjoutePoint would have
  // (Traj long enough, nothing listed from premier on): lists them.
  void ListeEcrits(int32_t premier, int32_t n) {
    if (n <= 0) return;
    Listing.AjouteSuite(premier, NumeroPoint, n);
    NumeroPoint += n;
  }

  // Traj's growth when full: a thousand entries more.
  void Allonge() { Traj.resize(Traj.size() + 1000); }
};

inline constexpr std::string_view EnteteListing1 = "Trajectoire :";
inline constexpr std::string_view EnteteListing2 = "n\u00B0  X   Y";

}  // namespace traject
