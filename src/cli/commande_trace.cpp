// traject-cli trace: one digitization run on a picture file, as the window
// makes it on a click, reported as one JSON object.
#include <QFile>
#include <QImage>
#include <charconv>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/commandes.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"
#include "imageio/vue_image.h"
#include "measures/mesures.h"
#include "numerisation/numerise.h"
#include "raster/rapports_enregistres.h"

namespace traject::cli {

namespace {

bool LitEntier(const std::string& s, int32_t& v) {
  const char* fin = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), fin, v);
  return ec == std::errc{} && p == fin;
}

nlohmann::ordered_json Point(int32_t x, int32_t y) { return nlohmann::ordered_json::array({x, y}); }

}  // namespace

int CommandeTrace(const std::vector<std::string>& args) {
  std::vector<std::string> positions;
  bool modeTest = false;
  std::string listing;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--test") {
      modeTest = true;
    } else if (a == "--listing") {
      if (i + 1 >= args.size()) return Usage("--listing attend un nom de fichier");
      listing = args[++i];
    } else if (a.rfind("--", 0) == 0) {
      return Usage("option inconnue " + a);
    } else {
      positions.push_back(a);
    }
  }
  if (positions.size() != 3) return Usage("trace attend IMAGE X Y");
  int32_t x, y;
  if (!LitEntier(positions[1], x) || !LitEntier(positions[2], y))
    return Usage("X et Y doivent être des entiers");

  const QString chemin = QFile::decodeName(QByteArray::fromStdString(positions[0]));
  QImage image;
  QString raison;
  if (!ChargeImage(chemin, image, raison)) {
    std::cerr << MessageEchecLecture(chemin, raison).toStdString() << "\n";
    return SortieFichier;
  }
  const TVueImage bmp = VueDe(image);

  const TCouleur couleur = CouleurDuClic(bmp, x, y);
  if (couleur == 0) {
    std::cout << nlohmann::ordered_json{{"colour", nullptr}}.dump() << "\n";
    return SortieSansCouleur;
  }

  TRapportsEnregistres rapports;
  rapports.Test = modeTest;
  TNumeriseur numeriseur(rapports);
  const TResultat r = numeriseur.Numerise(bmp, couleur, x, y);
  const TTrajectoire& t = numeriseur.Trajectoire;

  if (!listing.empty()) {
    const std::string octets = t.Listing.TexteWindows1252();
    const QString chemin = QFile::decodeName(QByteArray::fromStdString(listing));
    QString pourquoi;
    if (!EcritFichier(chemin, QByteArray(octets.data(), static_cast<qsizetype>(octets.size())), pourquoi)) {
      std::cerr << MessageEchecEcriture(chemin, pourquoi).toStdString() << "\n";
      return SortieFichier;
    }
  }

  using J = nlohmann::ordered_json;
  J points = J::array();
  for (const TPoint& p : r.Points) points.push_back(Point(p.x, p.y));
  J etiquettes = J::object();
  for (const auto& [e, texte] : rapports.Etiquettes) etiquettes[std::string(NomEtiquette(e))] = texte;
  etiquettes["LblPoint0"] = "Point : " + std::to_string(r.Mesures.PointDebut);
  etiquettes["LblPointN"] = "à : " + std::to_string(t.NbPoints - 1);
  etiquettes["LblSurface"] = "Surface : " + FormateMesure(r.Mesures.Surface, '.');
  etiquettes["LblPerimetre"] = "Périmètre : " + FormateMesure(r.Mesures.Perimetre, '.');
  etiquettes["labInfos"] = rapports.TexteInfo;

  J sortie;
  sortie["colour"] = couleur;
  sortie["points"] = std::move(points);
  sortie["nb_points"] = t.NbPoints;
  sortie["e1"] = Point(r.E1.x, r.E1.y);
  sortie["e2"] = Point(r.E2.x, r.E2.y);
  sortie["point_debut"] = r.Mesures.PointDebut;
  sortie["surface"] = static_cast<double>(r.Mesures.Surface);
  sortie["perimetre"] = static_cast<double>(r.Mesures.Perimetre);
  sortie["labels"] = std::move(etiquettes);
  sortie["messages"] = rapports.Messages;
  sortie["listing"] = t.Listing.Lignes();
  sortie["elapsed_us"] = std::chrono::duration_cast<std::chrono::microseconds>(r.Duree).count();
  std::cout << sortie.dump() << "\n";
  return SortieOk;
}

}  // namespace traject::cli
