#pragma once
// The point list of a run and its text listing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace traject {

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Its size is its length: only the first NbPoints entries mean anything.
using TTraj = std::vector<TPoint>;

// Lines of text kept in one buffer, so a million points cost no million
// allocations. Text is UTF-8 here; files get Windows-1252.
class TListing {
 public:
  void Efface();
  void Ajoute(std::string_view ligne);
  void AjoutePoint(int32_t numero, int32_t x, int32_t y);

  std::size_t NbLignes() const { return NbLignes_; }
  std::string_view Ligne(std::size_t i) const;
  std::vector<std::string> Lignes() const;

  // Every line followed by CR LF, in Windows-1252.
  std::string TexteWindows1252() const;

 private:
  char* Reserve(std::size_t n);  // room for n more bytes at the end
  char* EcritNumero(char* p, int32_t numero);

  uint64_t Numero_ = 0;  // text of the last point number, first character lowest
  int LongueurNumero_ = 0;
  int32_t DernierNumero_ = -2;

  // Lines, each ended by '\n', written in place: a point costs no small
  // copy and no allocation but the buffer's doubling.
  std::unique_ptr<char[]> Texte_;
  std::size_t Taille_ = 0, Capacite_ = 0;
  std::size_t NbLignes_ = 0;
  // Offset of each line, built on the first random access: a run only
  // appends, and files are written in one go.
  mutable std::vector<std::size_t> Debuts_;
  void IndexeLignes() const;
};

// UTF-8 to Windows-1252; a character without a code there becomes '?'.
std::string VersWindows1252(std::string_view utf8);

// Traj, NbPoints, NumeroPoint and the listing: what a run fills.
struct TTrajectoire {
  TTraj Traj;
  int32_t NbPoints = 0;
  int32_t NumeroPoint = 0;
  TListing Listing;

  // Length of Traj when a picture is installed; existing entries stay.
  void FixeCapacite(std::size_t longueur) { Traj.resize(longueur); }

  // Clears the listing and writes its two header lines.
  void PrepareListing();

  // Records (x, y) at ++index, growing Traj by 1000 when full, and lists it.
  void AjoutePoint(int32_t x, int32_t y, int32_t& index) {
    ++index;
    if (static_cast<std::size_t>(index) >= Traj.size()) Traj.resize(Traj.size() + 1000);
    Traj[static_cast<std::size_t>(index)] = {x, y};
    Listing.AjoutePoint(NumeroPoint, x, y);
    ++NumeroPoint;
  }
};

inline constexpr std::string_view EnteteListing1 = "Trajectoire :";
inline constexpr std::string_view EnteteListing2 = "n\u00B0  X   Y";

}  // namespace traject
