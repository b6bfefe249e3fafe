// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/texte_couleur.h"

namespace traject::app {

// Searches a fixed table for an exact match and otherwise spells out the three components, so a
// near miss of a named colour shows as numbers.
QString TexteCouleur(TCouleur c) {
  struct TNom {
    TCouleur Couleur;
    const char* Nom;
  };
  // Red is in the low byte and blue in the third: clRed is 0x000000FF, clBlue 0x00FF0000.
  static constexpr TNom Noms[] = {
      {0x00000000, "clBlack"},   {0x00000080, "clMaroon"},     {0x00008000, "clGreen"},
      {0x00008080, "clOlive"},   {0x00800000, "clNavy"},       {0x00800080, "clPurple"},
      {0x00808000, "clTeal"},    {0x00808080, "clGray"},       {0x00C0C0C0, "clSilver"},
      {0x000000FF, "clRed"},     {0x0000FF00, "clLime"},       {0x0000FFFF, "clYellow"},
      {0x00FF0000, "clBlue"},    {0x00FF00FF, "clFuchsia"},    {0x00FFFF00, "clAqua"},
      {0x00FFFFFF, "clWhite"},   {0x00C0DCC0, "clMoneyGreen"}, {0x00F0CAA6, "clSkyBlue"},
      {0x00A4A0A0, "clMedGray"}, {0x00F0FBFF, "clCream"},
  };
  for (const TNom& n : Noms)
    if (n.Couleur == c) return QString::fromLatin1(n.Nom);
  // For example, 0x000000FE is not clRed and gives 254, 0 and 0.
  return QStringLiteral("R=%1\nG=%2\nB=%3").arg(Rouge(c)).arg(Vert(c)).arg(Bleu(c));
}

}  // namespace traject::app
