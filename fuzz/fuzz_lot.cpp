// SPDX-License-Identifier: GPL-3.0-or-later
// A batch line run as batch runs it, on a small picture the input draws
// (its "image" is not read): the line's text after the picture's bytes.
// Whatever the line, its output must be one JSON line that starts with its
// number and holds either its error or trace's, or trace-all's, objects
// with their points (for the exact following, within the picture and the
// frame around it; a chain of 8-neighbours for the extended one); files
// asked for come with their bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli/lot_execution.h"
#include "cli/lot_requete.h"
#include "commun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  using namespace traject;
  using namespace traject::fuzz;
  TLecteur l{donnees, taille};
  const TImage24 image = ImagePalette(l);
  const TVueImage bmp = image.Vue();
  const std::string_view texte(reinterpret_cast<const char*>(l.p), l.reste);
  cli::TLigneLot ligne;
  ligne.Numero = 7;
  cli::TResultatLigne r;
  r.Numero = ligne.Numero;
  static cli::TExecuteurLot executeur;  // kept from line to line, as a worker's
  if (!cli::LitRequete(texte, cli::TOptions{}, ligne.Requete, ligne.Erreur)) {
    Verifie(!ligne.Erreur.empty());
    cli::TExecuteurLot::EcritErreur(r, ligne.Erreur);
  } else {
    executeur.Execute(r, ligne, bmp);
  }
  Verifie(!r.Json.empty() && r.Json.back() == '\n' && r.Json.find('\n') == r.Json.size() - 1);
  Verifie(r.Json.rfind("{\"line\":7,", 0) == 0);
  const nlohmann::json j = VerifieJson(r.Json);
  Verifie(j.is_object());
  if (j.contains("erreur")) {
    Verifie(r.Echec && j["erreur"].is_string());
    return 0;
  }
  Verifie(!r.Echec);
  auto points = [&](const nlohmann::json& o) {
    std::vector<TPoint> v;
    for (const auto& p : o["points"]) v.push_back({p[0].get<int32_t>(), p[1].get<int32_t>()});
    Verifie(!v.empty() && o["nb_points"] == v.size());
    if (o["suivi"] == "exact")
      VerifiePasExacts(v, bmp.Largeur, bmp.Hauteur);
    else
      VerifieChaine(v, bmp.Largeur, bmp.Hauteur);
  };
  if (ligne.Requete.Toutes) {
    Verifie(j["trajectoires"].is_array());
    for (const auto& t : j["trajectoires"]) points(t);
    return 0;
  }
  points(j);
  Verifie(ligne.Requete.Options.Listing.empty() == r.OctetsListing.empty());
  Verifie(ligne.Requete.Options.Csv.empty() == r.OctetsCsv.empty());
  return 0;
}
