// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Axis calibration: reference points (a picture position and its known plot
// value on one axis or both), linear or log10 axes, and the affine map from
// the picture to the plot's units that fits them best, so that a scan's
// rotation and skew are absorbed.
//
// Picture positions have their origin at the centre of the top-left pixel,
// x to the right, y down, a pixel's centre at whole coordinates.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace traject {

enum class TEchelleAxe : uint8_t { Lineaire, Log10 };

// A position or a value pair, in the picture or on the plot.
struct TPointReel {
  double x = 0;
  double y = 0;
};

// A tick clicked on the x axis knows X only, one on the y axis Y only; a
// known point of the plot knows both.
struct TPointRepere {
  TPointReel Image;
  std::optional<double> X;
  std::optional<double> Y;
  // A tick clicked by hand, to move onto its mark once the picture is read
  // (AccrochePoints).
  bool Graduation = false;
};

class TRepere {
 public:
  // The best affine map for these points, or nullopt with the reason in
  // French in pourquoi: a point with no value, a value that is not finite,
  // a value <= 0 on a log axis, fewer than two distinct values on an axis,
  // two points at one position, or points that leave an axis undetermined
  // (all on one line).
  //
  // An axis whose known points lie on one line (its ticks) has its values
  // constant along the other axis's line of ticks; when the other axis's
  // points span the plane instead, along the perpendicular to its own line.
  static std::optional<TRepere> Ajuste(std::span<const TPointRepere> points, TEchelleAxe x, TEchelleAxe y,
                                       std::string& pourquoi);

  // Picture position to plot values; a log axis gives 10^u.
  TPointReel VersPlan(TPointReel image) const;
  // Plot values to the picture position; NaN for a value <= 0 on a log axis.
  TPointReel VersImage(TPointReel plan) const;

  TEchelleAxe EchelleX() const { return EchelleX_; }
  TEchelleAxe EchelleY() const { return EchelleY_; }
  std::span<const TPointRepere> Points() const { return Points_; }
  // Per point, in pixels: how far the point lies from where the fit puts
  // its value (from the line of its one value, for a tick).
  std::span<const double> Residus() const { return Residus_; }
  // The point of largest residual, and that residual.
  std::size_t PirePoint() const;
  double ResiduMax() const;
  // u = a px + b py + c and v = d px + e py + f, where u is X (log10 X on a
  // log axis) and v is Y likewise.
  const std::array<std::array<double, 3>, 2>& Coefficients() const { return M_; }

 private:
  std::array<std::array<double, 3>, 2> M_{};
  std::array<std::array<double, 2>, 2> Inverse_{};  // of M_'s linear part
  TEchelleAxe EchelleX_ = TEchelleAxe::Lineaire, EchelleY_ = TEchelleAxe::Lineaire;
  std::vector<TPointRepere> Points_;
  std::vector<double> Residus_;
};

// "lineaire" or "log10" (also read: "log", "lin").
const char* NomEchelle(TEchelleAxe e);
bool LitEchelle(std::string_view nom, TEchelleAxe& e);

}  // namespace traject
