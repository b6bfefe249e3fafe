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
#include "measures/mesures.h"
#include "raster/pixels.h"
#include "raster/rapports.h"
#include "raster/trajectoire.h"
#include "tracer/traceur.h"

namespace traject::cli {

namespace {

bool LitEntier(const std::string& s, int32_t& v) {
  const char* fin = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), fin, v);
  return ec == std::errc{} && p == fin;
}

int Usage(const std::string& pourquoi) {
  std::cerr << "traject-cli : " << pourquoi << "\n\n" << TexteAide();
  return SortieUsage;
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
  const TVueImage bmp{image.constBits(), image.width(), image.height(), image.bytesPerLine()};

  TMireCouleurs autour;
  LitMireCouleurs(bmp, x, y, autour);
  const TCouleur couleur = PremiereCouleur(autour);
  if (couleur == 0) {
    std::cout << nlohmann::ordered_json{{"colour", nullptr}}.dump() << "\n";
    return SortieSansCouleur;
  }

  TTrajectoire t;
  t.FixeCapacite(2 * (static_cast<std::size_t>(bmp.Largeur) + bmp.Hauteur));
  TRapportsEnregistres rapports;
  rapports.Test = modeTest;
  TTraceur traceur(t, rapports);
  traceur.CouleurTraj = couleur;
  traceur.xE1 = x;
  traceur.yE1 = y;
  t.NumeroPoint = 0;
  t.PrepareListing();
  const auto debut = std::chrono::steady_clock::now();
  traceur.Numeriser(bmp, x, y);
  const auto duree = std::chrono::steady_clock::now() - debut;

  int32_t pointDebut = 0;
  long double surface = 0, perimetre = 0;
  Surface(t.Traj, t.NbPoints, pointDebut, surface);
  Perimetre2(t.Traj, t.NbPoints, pointDebut, perimetre);

  if (!listing.empty()) {
    const std::string octets = t.Listing.TexteWindows1252();
    QString pourquoi;
    if (!EcritFichier(QFile::decodeName(QByteArray::fromStdString(listing)),
                      QByteArray(octets.data(), static_cast<qsizetype>(octets.size())), pourquoi)) {
      std::cerr << "Impossible d'écrire le fichier « " << listing << " » : " << pourquoi.toStdString()
                << ".\n";
      return SortieFichier;
    }
  }

  using J = nlohmann::ordered_json;
  J points = J::array();
  for (int32_t i = 0; i < t.NbPoints; ++i) points.push_back(Point(t.Traj[i].x, t.Traj[i].y));
  J etiquettes = J::object();
  for (const auto& [e, texte] : rapports.Etiquettes) etiquettes[std::string(NomEtiquette(e))] = texte;
  etiquettes["LblPoint0"] = "Point : " + std::to_string(pointDebut);
  etiquettes["LblPointN"] = "à : " + std::to_string(t.NbPoints - 1);
  etiquettes["LblSurface"] = "Surface : " + FormateMesure(surface, '.');
  etiquettes["LblPerimetre"] = "Périmètre : " + FormateMesure(perimetre, '.');
  etiquettes["labInfos"] = rapports.TexteInfo;

  J sortie;
  sortie["colour"] = couleur;
  sortie["points"] = std::move(points);
  sortie["nb_points"] = t.NbPoints;
  sortie["e1"] = Point(traceur.xE1, traceur.yE1);
  sortie["e2"] = Point(traceur.xE2, traceur.yE2);
  sortie["point_debut"] = pointDebut;
  sortie["surface"] = static_cast<double>(surface);
  sortie["perimetre"] = static_cast<double>(perimetre);
  sortie["labels"] = std::move(etiquettes);
  sortie["messages"] = rapports.Messages;
  sortie["listing"] = t.Listing.Lignes();
  sortie["elapsed_us"] = std::chrono::duration_cast<std::chrono::microseconds>(duree).count();
  std::cout << sortie.dump() << "\n";
  return SortieOk;
}

}  // namespace traject::cli
