#pragma once
// The point list of a run and its text listing.
#include <cstddef>
#include <cstdint>
#include <span>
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

// The listing: lines of text, most of them a point's line, its number, x and
// y. A point's line is kept as those three numbers and written out as text
// only when it is read, so a run adds sixteen bytes per point and no text
// work. Text is UTF-8 here; files get Windows-1252.
class TListing {
 public:
  void Efface() { Lignes_.clear(), Textes_.clear(); }
  void Ajoute(std::string_view ligne);
  // The line: the number, two blanks, x, two blanks, y.
  void AjoutePoint(int32_t numero, int32_t x, int32_t y) { Lignes_.push_back({numero, x, y, Point}); }

  std::size_t NbLignes() const { return Lignes_.size(); }
  std::string Ligne(std::size_t i) const;
  std::vector<std::string> Lignes() const;

  // Every line followed by CR LF, in Windows-1252.
  std::string TexteWindows1252() const;

 private:
  static constexpr int32_t Point = -1;
  struct TLigne {
    int32_t Numero, x, y;
    int32_t Texte;  // Point, or the index of the line's text in Textes_
  };
  std::vector<TLigne> Lignes_;
  std::vector<std::string> Textes_;
  void Ecrit(const TLigne& l, std::string& sortie) const;

 public:
  // For a writer that streams the listing with no string per point: a
  // point's line (digits, blanks and minus signs, at most 37 bytes) is
  // written at p and its end returned; any other line gives nullptr, and
  // Ligne(i) reads it.
  char* EcritSiPoint(std::size_t i, char* p) const;
};

// The points as CSV for other programs (spreadsheets, scripts): a header
// line "n,x,y", then one row per point, its number from 0 as in the
// listing; lines end with LF, the text is ASCII and so UTF-8.
std::string TexteCsv(std::span<const TPoint> points);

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
