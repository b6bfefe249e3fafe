// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_images.h"

#include "cli/lot_memoire.h"
#include "cli/repere_auto.h"
#include "imageio/fichier_image.h"

namespace traject::cli {

TImageLot::~TImageLot() {
  if (Budget_ != nullptr) Budget_->Oublie(*this);
}

void TImageLot::Dimensions(int64_t& largeur, int64_t& hauteur, int64_t& octetsFichier) {
  const std::lock_guard<std::mutex> verrou(Verrou_);
  if (!DimensionsLues_) {
    // Opened for its size, and kept open for its load.
    Fichier_ = std::make_unique<TFichierImage>(Chemin_);
    const TDimensionsImage d = Fichier_->Dimensions();
    Largeur_ = d.Largeur;
    Hauteur_ = d.Hauteur;
    OctetsFichier_ = d.OctetsFichier;
    DimensionsLues_ = true;
  }
  largeur = Largeur_;
  hauteur = Hauteur_;
  octetsFichier = OctetsFichier_;
}

bool TImageLot::Charge(const TImageLue*& image, const std::string*& erreur) {
  const std::lock_guard<std::mutex> verrou(Verrou_);
  if (!Faite_) {
    std::string raison;
    if (!Fichier_) Fichier_ = std::make_unique<TFichierImage>(Chemin_);
    Lue_ = Fichier_->Charge(Image_, raison);
    Fichier_.reset();
    if (!Lue_) Erreur_ = MessageEchecLecture(Chemin_, raison);
    Faite_ = true;
    ++Lues_;
    if (Budget_ != nullptr)
      Budget_->Chargee(*this, Lue_ ? static_cast<int64_t>(Image_.OctetsParLigne()) * Image_.Hauteur() : 0);
  }
  image = &Image_;
  erreur = &Erreur_;
  return Lue_;
}

const TCalibration& TImageLot::RepereAuto() {
  const std::lock_guard<std::mutex> verrou(VerrouRepere_);
  if (!Repere_) Repere_ = cli::RepereAuto(Image_.Vue());
  return *Repere_;
}

std::shared_ptr<TImageLot> TImagesEnVol::Prend(const std::string& chemin) {
  std::weak_ptr<TImageLot>& faible = Images_[chemin];
  if (auto image = faible.lock()) return image;
  auto image = std::make_shared<TImageLot>(chemin, Lues_, Budget_);
  faible = image;
  // The names of pictures let go, now and then, so the table stays the
  // size of what is in flight.
  if (Images_.size() > 2 * Dernier_ + 64) {
    std::erase_if(Images_, [](const auto& e) { return e.second.expired(); });
    Dernier_ = Images_.size();
  }
  return image;
}

}  // namespace traject::cli
