// SPDX-License-Identifier: GPL-3.0-or-later
// trace-all on small pictures, in its three ways: exact, extended, and
// every stroke of a real picture with a tolerance. Each trajectory's JSON
// object must parse and hold its points, never none. The extended ways
// give a chain of 8-neighbours inside the picture, on pixels of the
// trajectory's colour for the extended following of one-pixel curves. The
// exact way follows its tables (see VerifiePasExacts), within a frame one
// pixel wide around the picture, and records each pixel of the curves in
// one trajectory at most, but at junctions.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cli/executions.h"
#include "cli/sortie_json.h"
#include "cli/sortie_trace.h"
#include "commun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, std::size_t taille) {
  using namespace traject;
  using namespace traject::fuzz;
  TLecteur l{donnees, taille};
  const uint8_t reglages = l.Octet();
  const int maniere = reglages % 3;  // exact, --etendu, --tolerance
  cli::TOptions options;
  options.Etendu = maniere > 0;
  if (maniere == 2) {
    options.Tolerance = l.Octet();
    options.ToleranceDonnee = true;
  }
  // Black on black is no curve: the exact ways want the first colour black.
  TImage24 image = ImagePalette(l);
  if (maniere < 2)
    for (int32_t y = 0; y < image.Hauteur(); ++y)
      for (int32_t x = 0; x < image.Largeur(); ++x)
        if ((reglages & 0x80) && image.Pixel(x, y) == image.Pixel(0, 0)) image.Pixel(x, y, clNoir);
  if (reglages & 0x40) options.Couleur = image.Pixel(image.Largeur() / 2, image.Hauteur() / 2) & 0xFFFFFF;
  const TVueImage bmp = image.Vue();

  cli::TExecutionToutes toutes;
  const cli::TSuiviSortie suivi = cli::SuiviToutes(options);
  std::vector<int> vus(static_cast<std::size_t>(bmp.Largeur) * static_cast<std::size_t>(bmp.Hauteur), 0);
  cli::ExecuteToutes(toutes, bmp, options, [&](const TTrajectoireTrouvee& t) {
    std::string texte;
    {
      cli::TSortieJson sortie(texte);
      cli::EcritTrouvee(sortie, t, suivi);
      sortie.Termine();
    }
    const nlohmann::json j = VerifieJson(texte);
    Verifie(j["colour"] == t.Couleur && j["suivi"] == (maniere == 0 ? "exact" : "etendu"));
    VerifiePointsJson(j, t.Resultat.Points);
    const std::span<const TPoint> points = t.Resultat.Points;
    Verifie(!points.empty());
    if (maniere > 0) VerifieChaine(points, bmp.Largeur, bmp.Hauteur);
    std::vector<bool> ici(vus.size(), false);  // a trajectory may pass a pixel twice itself
    if (maniere == 0) VerifiePasExacts(points, bmp.Largeur, bmp.Hauteur);
    for (const TPoint p : points) {
      if (maniere == 1) Verifie(image.Pixel(p.x, p.y) == t.Couleur);
      if (maniere > 0 || image.Pixel(p.x, p.y) != t.Couleur) continue;
      const std::size_t k = static_cast<std::size_t>(p.y) * static_cast<std::size_t>(bmp.Largeur) +
                            static_cast<std::size_t>(p.x);
      if (!ici[k]) ++vus[k];
      ici[k] = true;
    }
  });
  if (maniere == 0)
    for (int32_t y = 0; y < bmp.Hauteur; ++y)
      for (int32_t x = 0; x < bmp.Largeur; ++x) {
        if (vus[static_cast<std::size_t>(y) * static_cast<std::size_t>(bmp.Largeur) +
                static_cast<std::size_t>(x)] < 2)
          continue;
        // Recorded twice: only where three neighbours or more of its colour meet.
        int voisins = 0;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx)
            voisins += (dx != 0 || dy != 0) && image.Pixel(x + dx, y + dy) == image.Pixel(x, y);
        Verifie(voisins >= 3);
      }
  return 0;
}
