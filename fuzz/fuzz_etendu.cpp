// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks followed the extended way, with and without a tolerance, on small
// pictures of four arbitrary colours, as trace --etendu and --tolerance
// make them. The JSON that trace writes must parse and hold the run's
// points; they must be a chain of 8-neighbours on the stroke the
// preparation found (or a pinhole its thinning filled); a colour found
// gives at least one point.
#include <cstddef>
#include <cstdint>

#include "cli/executions.h"
#include "cli/sortie_json.h"
#include "cli/sortie_trace.h"
#include "commun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  using namespace traject;
  using namespace traject::fuzz;
  TLecteur l{donnees, taille};
  const uint8_t reglages = l.Octet();
  const int tolerance = (reglages & 1) ? l.Octet() : 0;
  const TImage24 image = ImagePalette(l);
  const TVueImage bmp = image.Vue();
  cli::TOptions options;
  options.Etendu = true;
  options.Tolerance = static_cast<uint8_t>(tolerance);
  options.ToleranceDonnee = (reglages & 1) != 0;
  options.Test = (reglages & 2) != 0;
  cli::TExecutionTrace e;  // one for every click, as batch's workers keep it
  const int clics = 1 + ((reglages >> 2) & 3);
  for (int i = 0; i < clics; ++i) {
    const int32_t x = static_cast<int32_t>(l.Octet() % (bmp.Largeur + 2)) - 1;
    const int32_t y = static_cast<int32_t>(l.Octet() % (bmp.Hauteur + 2)) - 1;
    cli::Execute(e, bmp, x, y, options);
    std::string texte;
    {
      cli::TSortieJson sortie(texte);
      if (e.Trouvee)
        cli::EcritTrace(sortie, e.Couleur, e.Resultat, e.Rapports, e.Numeriseur.Trajectoire, e.Suivi);
      else
        cli::EcritSansCouleurSuivi(sortie, e.Resultat, e.Suivi);
      sortie.Termine();
    }
    const nlohmann::json j = VerifieJson(texte);
    Verifie(j["suivi"] == "etendu" && j["tolerance"] == tolerance);
    if (!e.Trouvee) {
      Verifie(j["colour"].is_null() && j["arret"].is_object() && j["arret"]["raison"].is_string());
      continue;
    }
    Verifie(!e.Resultat.Points.empty());
    Verifie(j["colour"] == e.Couleur);
    VerifiePointsJson(j, e.Resultat.Points);
    const TTraitEtTrous trait(e.Numeriseur.Preparateur.PixelsTrait(), bmp.Largeur, bmp.Hauteur);
    VerifieChaine(e.Resultat.Points, bmp.Largeur, bmp.Hauteur, &trait);
  }
  return 0;
}
