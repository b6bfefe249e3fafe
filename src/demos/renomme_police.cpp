// SPDX-License-Identifier: GPL-3.0-or-later
// The new name table goes at the end of the file and the table directory
// points to it; the old one stays behind, unreferenced, so that no other
// table moves.
#include "demos/renomme_police.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace traject::demos {

namespace {

constexpr uint16_t NomFamille = 1, NomFamilleTypographique = 16, NomFamilleWws = 21;
constexpr uint32_t MagiqueSomme = 0xB1B0AFBA;

// Big-endian reads that say when they would leave the data.
class TLecteur {
 public:
  explicit TLecteur(const QByteArray& d) : D_(d) {}
  bool Contient(int64_t debut, int64_t longueur) const {
    return debut >= 0 && longueur >= 0 && debut + longueur <= D_.size();
  }
  std::optional<uint32_t> Lit(int64_t i, int octets) const {
    if (!Contient(i, octets)) return std::nullopt;
    uint32_t v = 0;
    for (int k = 0; k < octets; ++k) v = v << 8 | static_cast<uint8_t>(D_[static_cast<qsizetype>(i + k)]);
    return v;
  }

 private:
  const QByteArray& D_;
};

void Ecrit(QByteArray& d, qsizetype i, uint32_t v, int octets) {
  for (int k = octets - 1; k >= 0; --k, v >>= 8) d[i + k] = static_cast<char>(v & 0xFF);
}

void Ajoute(QByteArray& d, uint32_t v, int octets) {
  const qsizetype i = d.size();
  d.resize(i + octets);
  Ecrit(d, i, v, octets);
}

void Aligne4(QByteArray& d) {
  while (d.size() % 4 != 0) d.append('\0');
}

// The sum of big-endian 32-bit words that checksums are made of, the last
// word padded with zeros.
uint32_t Somme(const QByteArray& d, qsizetype debut, qsizetype longueur) {
  uint32_t s = 0;
  for (qsizetype i = 0; i < longueur; i += 4) {
    uint32_t mot = 0;
    for (qsizetype k = 0; k < 4; ++k)
      mot = mot << 8 | (i + k < longueur ? static_cast<uint8_t>(d[debut + i + k]) : 0u);
    s += mot;
  }
  return s;
}

// The family as the record's platform writes it; nothing when we cannot.
std::optional<QByteArray> Encode(const QString& famille, uint16_t plateforme, uint16_t codage) {
  QByteArray r;
  if (plateforme == 0 || plateforme == 3) {  // Unicode, Windows: UTF-16BE
    for (QChar c : famille) {
      r.append(static_cast<char>(c.unicode() >> 8));
      r.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return r;
  }
  if (plateforme == 1 && codage == 0) return famille.toLatin1();  // Mac Roman, ASCII part
  return std::nullopt;
}

struct TEnregistrement {
  uint16_t Plateforme, Codage, Langue, Nom;
  QByteArray Texte;
};

}  // namespace

QByteArray RenommePolice(const QByteArray& ttf, const QString& famille) {
  for (QChar c : famille)
    if (c.unicode() > 0x7F) return {};
  const TLecteur l(ttf);
  const auto version = l.Lit(0, 4), nbTables = l.Lit(4, 2);
  if (!version || !nbTables || (*version != 0x00010000 && *version != 0x74727565 && *version != 0x4F54544F))
    return {};  // 1.0, 'true', 'OTTO'; not 'ttcf'
  std::optional<int64_t> entreeNom, entreeTete;
  for (uint32_t t = 0; t < *nbTables; ++t) {
    const int64_t e = 12 + 16 * int64_t{t};
    const auto etiquette = l.Lit(e, 4), debut = l.Lit(e + 8, 4), longueur = l.Lit(e + 12, 4);
    if (!etiquette || !debut || !longueur || !l.Contient(*debut, *longueur)) return {};
    if (*etiquette == 0x6E616D65) entreeNom = e;   // 'name'
    if (*etiquette == 0x68656164) entreeTete = e;  // 'head'
  }
  if (!entreeNom) return {};

  const int64_t debutNom = *l.Lit(*entreeNom + 8, 4), longueurNom = *l.Lit(*entreeNom + 12, 4);
  const auto format = l.Lit(debutNom, 2), nb = l.Lit(debutNom + 2, 2), stockage = l.Lit(debutNom + 4, 2);
  if (!format || !nb || !stockage || *format != 0 || 6 + 12 * int64_t{*nb} > longueurNom) return {};
  const auto texte = [&](int64_t longueur, int64_t decalage) -> std::optional<QByteArray> {
    if (longueur < 0 || decalage < 0 || *stockage + decalage + longueur > longueurNom) return std::nullopt;
    return ttf.mid(static_cast<qsizetype>(debutNom + *stockage + decalage), static_cast<qsizetype>(longueur));
  };

  std::vector<TEnregistrement> enregistrements;
  for (uint32_t i = 0; i < *nb; ++i) {
    const int64_t e = debutNom + 6 + 12 * int64_t{i};
    TEnregistrement r{static_cast<uint16_t>(*l.Lit(e, 2)),
                      static_cast<uint16_t>(*l.Lit(e + 2, 2)),
                      static_cast<uint16_t>(*l.Lit(e + 4, 2)),
                      static_cast<uint16_t>(*l.Lit(e + 6, 2)),
                      {}};
    const auto t = texte(*l.Lit(e + 8, 2), *l.Lit(e + 10, 2));
    if (!t) return {};
    r.Texte = *t;
    if (r.Nom == NomFamille || r.Nom == NomFamilleTypographique || r.Nom == NomFamilleWws) {
      const auto nouveau = Encode(famille, r.Plateforme, r.Codage);
      if (!nouveau) continue;
      r.Texte = *nouveau;
    }
    enregistrements.push_back(std::move(r));
  }
  QByteArray table;
  const auto nbEcrits = static_cast<uint32_t>(enregistrements.size());
  const uint32_t debutStockage = 6 + 12 * nbEcrits;
  Ajoute(table, 0, 2);
  Ajoute(table, nbEcrits, 2);
  Ajoute(table, debutStockage, 2);
  QByteArray textes;
  for (const TEnregistrement& r : enregistrements) {
    for (uint32_t v : {r.Plateforme, r.Codage, r.Langue, r.Nom}) Ajoute(table, v, 2);
    Ajoute(table, static_cast<uint32_t>(r.Texte.size()), 2);
    Ajoute(table, static_cast<uint32_t>(textes.size()), 2);
    textes += r.Texte;
  }
  if (textes.size() > 0xFFFF) return {};
  table += textes;

  QByteArray r = ttf;
  Aligne4(r);
  const qsizetype debutTable = r.size();
  r += table;
  Ecrit(r, static_cast<qsizetype>(*entreeNom + 4), Somme(r, debutTable, table.size()), 4);
  Ecrit(r, static_cast<qsizetype>(*entreeNom + 8), static_cast<uint32_t>(debutTable), 4);
  Ecrit(r, static_cast<qsizetype>(*entreeNom + 12), static_cast<uint32_t>(table.size()), 4);
  Aligne4(r);
  if (entreeTete && *l.Lit(*entreeTete + 12, 4) >= 12) {
    const auto ajustement = static_cast<qsizetype>(*l.Lit(*entreeTete + 8, 4) + 8);
    Ecrit(r, ajustement, 0, 4);
    Ecrit(r, ajustement, MagiqueSomme - Somme(r, 0, r.size()), 4);
  }
  return r;
}

}  // namespace traject::demos
