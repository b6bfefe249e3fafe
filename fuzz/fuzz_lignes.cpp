// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of batch lists and the parser of their lines, on arbitrary
// bytes read through a file as batch reads it. Its lines must be the
// input's, cut at each line feed, without the carriage return before it
// nor the first line's byte order mark, numbered from 1; a line past the
// limit is said too long, whole; no line may make the parser throw; and
// the plain lines' reader must answer as the general JSON parser does.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/lot_entree.h"
#include "cli/lot_requete.h"
#include "commun_fuzz.h"

namespace {

constexpr std::size_t Limite = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  using namespace traject;
  using namespace traject::fuzz;
  static const int fd = ::memfd_create("liste", 0);
  if (fd < 0) return 0;
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, donnees, taille, 0) != static_cast<ssize_t>(taille) ||
      ::lseek(fd, 0, SEEK_SET) != 0)
    return 0;
  // What the lines must be.
  const std::string_view tout(reinterpret_cast<const char*>(donnees), taille);
  std::vector<std::string_view> attendues;
  for (std::size_t debut = 0; debut < tout.size();) {
    const std::size_t saut = tout.find('\n', debut);
    const std::size_t fin = saut == std::string_view::npos ? tout.size() : saut;
    attendues.push_back(tout.substr(debut, fin - debut));
    debut = fin + 1;
  }
  cli::TLecteurLignes lecteur(fd, Limite);
  std::size_t n = 0;
  for (;;) {
    std::string_view ligne;
    int64_t numero = 0;
    const cli::TLecteurLignes::TLu lu = lecteur.Suivante(ligne, numero);
    if (lu == cli::TLecteurLignes::Fin) break;
    Verifie(lu != cli::TLecteurLignes::Erreur && n < attendues.size());
    Verifie(numero == static_cast<int64_t>(n) + 1);
    std::string_view attendue = attendues[n];
    if (lu == cli::TLecteurLignes::TropLongue) {
      Verifie(attendue.size() > Limite);
    } else {
      Verifie(attendue.size() <= Limite);
      if (!attendue.empty() && attendue.back() == '\r') attendue.remove_suffix(1);
      if (n == 0 && attendue.substr(0, 3) == "\xEF\xBB\xBF") attendue.remove_prefix(3);
      Verifie(ligne == attendue);
      cli::TRequete requete, parJson;
      std::string pourquoi, pourquoiJson;
      const bool lue = cli::LitRequete(ligne, cli::TOptions{}, requete, pourquoi);
      Verifie(lue == pourquoi.empty());
      // The plain lines' own reader answers as the general parser does.
      Verifie(cli::LitRequeteJson(ligne, cli::TOptions{}, parJson, pourquoiJson) == lue);
      Verifie(pourquoi == pourquoiJson);
      const auto& a = requete;
      const auto& b = parJson;
      Verifie(!lue ||
              (a.Image == b.Image && a.Toutes == b.Toutes && a.x == b.x && a.y == b.y && a.Hors == b.Hors &&
               a.Options.Test == b.Options.Test && a.Options.Listing == b.Options.Listing &&
               a.Options.Couleur == b.Options.Couleur && a.Options.Etendu == b.Options.Etendu &&
               a.Options.Tolerance == b.Options.Tolerance &&
               a.Options.ToleranceDonnee == b.Options.ToleranceDonnee && a.Options.Csv == b.Options.Csv &&
               a.Options.Repere == b.Options.Repere && a.Options.PasX == b.Options.PasX &&
               a.Options.NbPoints == b.Options.NbPoints && a.Options.Separateur == b.Options.Separateur));
    }
    ++n;
  }
  Verifie(n == attendues.size());
  return 0;
}
