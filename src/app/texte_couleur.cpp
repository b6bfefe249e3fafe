#include "app/texte_couleur.h"

#include <limits>

namespace traject::app {

QString TexteCouleur(TCouleur c) {
  struct TNom {
    TCouleur Couleur;
    const char* Nom;
  };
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
  return QStringLiteral("R=%1\nG=%2\nB=%3").arg(Rouge(c)).arg(Vert(c)).arg(Bleu(c));
}

int32_t ValeurTexte(const QString& texte) {
  qsizetype i = 0;
  const qsizetype n = texte.size();
  while (i < n && texte[i] == u' ') ++i;
  bool negatif = false;
  if (i < n && (texte[i] == u'-' || texte[i] == u'+')) negatif = texte[i++] == u'-';
  int64_t v = 0;
  constexpr int64_t Borne = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < n && texte[i] >= u'0' && texte[i] <= u'9'; ++i) {
    v = v * 10 + (texte[i].unicode() - u'0');
    if (v > Borne) v = Borne;
  }
  if (negatif) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

}  // namespace traject::app
