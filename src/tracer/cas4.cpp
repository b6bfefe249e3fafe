// SPDX-License-Identifier: GPL-3.0-or-later
// Four marked cells: each family's table becomes rule rows at compile time,
// so the walk looks a pattern up in one step and applies one row.
#include <iterator>

#include "tracer/tables4.h"
#include "tracer/traceur.h"

namespace traject {

namespace {

using namespace regles;

// A corner counts twice because it yields a tested row and its fallback. The sum must match what
// ConstruitRangees4 appends: one row too many would fail to compile, one too few would leave an
// empty row at the end.
constexpr std::size_t NbRangees4 = std::size(Chemins) + std::size(Fourches) + 2 * std::size(Coins) +
                                   std::size(Tes) + std::size(PointesDroites) + std::size(Amas);

consteval TRangee DeEperon(const TEperon& b) {
  TRangee r{};
  r.Cellules = b.Cellules;
  // Station serves as "none" in these fields: with no cell to test, the row applies
  // unconditionally.
  r.Condition = b.Test == Station ? Sinon : SiVide(b.Test);
  r.Enregistre = b.Enregistre;
  r.dxEnr = b.dx;
  r.dyEnr = b.dy;
  // Ways in that the spur doesn't name keep Msg. The stop is written last, so it wins over a
  // continuation from the same direction.
  r.Entrees = Partout(Msg);
  if (b.Station != SansStation) r.Entrees[Station] = b.Station;
  if (b.Suite1.De != Station) r.Entrees[b.Suite1.De] = b.Suite1.Vers;
  if (b.Suite2.De != Station) r.Entrees[b.Suite2.De] = b.Suite2.Vers;
  if (b.Arret != Station) r.Entrees[b.Arret] = Arret;
  r.Message = b.Message;
  r.Ajout = b.Ajout;
  return r;
}

consteval std::array<TRangee, NbRangees4> ConstruitRangees4() {
  std::array<TRangee, NbRangees4> t{};
  std::size_t i = 0;
  for (const TChemin& c : Chemins) {
    TEntrees e = Partout(Garde);
    e[Station] = c.Station;
    // Entries are indexed by the last move, not by the cell left: with A = Nord and B = SudEst, a
    // walk moving Sud leaves by SudEst, and one moving NordOuest leaves by Nord.
    e[Oppose(c.A)] = c.B;
    e[Oppose(c.B)] = c.A;
    t[i++] = Rangee(c.Cellules, e);
  }
  for (const TFourche& f : Fourches) {
    TEntrees e = Partout(Garde);
    e[Station] = f.Station;
    e[f.Suite1.De] = f.Suite1.Vers;
    e[f.Suite2.De] = f.Suite2.Vers;
    e[f.Arret] = Arret;
    t[i++] = Rangee(f.Cellules, e);
  }
  for (const TCoin& c : Coins) {
    TEntrees e = Partout(Garde);
    e[Station] = c.Station;
    e[c.Suite1.De] = c.Suite1.Vers;
    e[c.Suite2.De] = c.Suite2.Vers;
    t[i++] = Branche(c.Cellules, SiVide(c.Test), e);
    // Taken when the tested cell is marked; its zero cell set ties it to the row just before, so
    // the two must stay adjacent.
    t[i++] = Branche(0, Sinon, Partout(Garde));
  }
  for (const TEperon& b : Tes) t[i++] = DeEperon(b);
  for (const TEperon& b : PointesDroites) t[i++] = DeEperon(b);
  for (TMasque m : Amas) t[i++] = Rangee(m, Partout(Msg), MessageAmas, AvecDump);
  return t;
}

constexpr auto Rangees4 = ConstruitRangees4();

consteval TIndex ConstruitIndex4() {
  TIndex index{};
  // Three neighbours, the centre being the fourth marked cell.
  IndexeRangees(index, Rangees4, 3);
  return index;
}

constexpr TIndex Index4 = ConstruitIndex4();

// Every set of three neighbours has its rows: Traite4 never meets a set
// without them.
static_assert([] {
  for (int m = 0; m < 256; ++m)
    if (NombreDeVoisins(static_cast<TMasque>(m)) == 3 && Index4.Formes[m] != TFormeRegle::Rangees)
      return false;
  return true;
}());

}  // namespace

// MasqueMire must hold exactly three neighbours, the only sets the assertion above vouches for.
void TTraceur::Traite4(TCourse& c) { AppliqueRangees(c, Index4[MasqueMire].Rangees); }

}  // namespace traject
