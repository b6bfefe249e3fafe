// SPDX-License-Identifier: GPL-3.0-or-later
#include "repere/lecteur_ocr.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "repere/ocr/traject_ocr.h"

namespace traject {

struct TLecteurOcr::TBibliotheque {
  void* Poignee = nullptr;
  TrajectOcr* Ocr = nullptr;
  decltype(&traject_ocr_lit) LitF = nullptr;
  decltype(&traject_ocr_libere) Libere = nullptr;
  decltype(&traject_ocr_ferme) Ferme = nullptr;
  bool Essaye = false;
  std::string Erreur;

  ~TBibliotheque() {
    if (Ocr != nullptr && Ferme != nullptr) Ferme(Ocr);
    if (Poignee != nullptr) dlclose(Poignee);
  }

  bool Ouvre() {
    if (Essaye) return Ocr != nullptr;
    Essaye = true;
    // Tesseract's OpenMP would spread one small line over every core: a
    // batch already runs one picture per core, and a click waits less for
    // one thread than for a crowded machine. Read when the library loads.
    setenv("OMP_THREAD_LIMIT", "1", 0);
    setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
    std::string essais;
    for (const std::string& chemin : Chemins()) {
      Poignee = dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (Poignee != nullptr) break;
      essais += (essais.empty() ? "" : ", ") + chemin;
    }
    if (Poignee == nullptr) {
      Erreur = "la bibliothèque de lecture des graduations (traject_ocr.so) est introuvable (cherchée : " +
               essais + ")";
      return false;
    }
    auto version = reinterpret_cast<decltype(&traject_ocr_version)>(dlsym(Poignee, "traject_ocr_version"));
    auto ouvre = reinterpret_cast<decltype(&traject_ocr_ouvre)>(dlsym(Poignee, "traject_ocr_ouvre"));
    LitF = reinterpret_cast<decltype(&traject_ocr_lit)>(dlsym(Poignee, "traject_ocr_lit"));
    Libere = reinterpret_cast<decltype(&traject_ocr_libere)>(dlsym(Poignee, "traject_ocr_libere"));
    Ferme = reinterpret_cast<decltype(&traject_ocr_ferme)>(dlsym(Poignee, "traject_ocr_ferme"));
    if (!version || !ouvre || !LitF || !Libere || !Ferme || version() != TRAJECT_OCR_VERSION) {
      Erreur = "la bibliothèque traject_ocr.so n'est pas de cette version de traject";
      return false;
    }
    const char* pourquoi = nullptr;
    Ocr = ouvre(&pourquoi);
    if (Ocr == nullptr) Erreur = pourquoi != nullptr ? pourquoi : "Tesseract ne démarre pas";
    return Ocr != nullptr;
  }
};

TLecteurOcr::TLecteurOcr() : B_(std::make_unique<TBibliotheque>()) {}
TLecteurOcr::~TLecteurOcr() = default;

std::vector<std::string> TLecteurOcr::Chemins() {
  std::vector<std::string> v;
  if (const char* e = std::getenv("TRAJECT_OCR"); e != nullptr && *e != 0) v.emplace_back(e);
  char programme[4096];
  const ssize_t n = readlink("/proc/self/exe", programme, sizeof programme - 1);
  if (n > 0) {
    std::string dossier(programme, static_cast<std::size_t>(n));
    dossier.erase(dossier.find_last_of('/'));
    v.push_back(dossier + "/../" TRAJECT_DOSSIER_LIB "/traject/ocr/traject_ocr.so");
  }
#ifdef TRAJECT_OCR_CONSTRUIT
  v.emplace_back(TRAJECT_OCR_CONSTRUIT);
#endif
  return v;
}

bool TLecteurOcr::Lit(const TImageGrise& image, std::vector<TMot>& mots, std::string& pourquoi) {
  mots.clear();
  if (!B_->Ouvre()) {
    pourquoi = B_->Erreur;
    return false;
  }
  char* texte = B_->LitF(B_->Ocr, image.Pixels.data(), image.Largeur, image.Hauteur, image.Largeur);
  if (texte == nullptr) {
    pourquoi = "Tesseract n'a rien pu lire";
    return false;
  }
  std::istringstream lignes(texte);
  B_->Libere(texte);
  for (std::string ligne; std::getline(lignes, ligne);) {
    std::istringstream l(ligne);
    TMot m;
    if (l >> m.Gauche >> m.Droite) {
      std::getline(l >> std::ws, m.Texte);
      mots.push_back(m);
    }
  }
  return true;
}

}  // namespace traject
