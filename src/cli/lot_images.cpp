// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_images.h"

#include "cli/repere_auto.h"
#include "imageio/fichier_image.h"

namespace traject::cli {

bool TImageLot::Charge(const TImageLue*& image, const std::string*& erreur) {
  const std::lock_guard<std::mutex> verrou(Verrou_);
  if (!Faite_) {
    std::string raison;
    Lue_ = ChargeImage(Chemin_, Image_, raison);
    if (!Lue_) Erreur_ = MessageEchecLecture(Chemin_, raison);
    Faite_ = true;
    ++Lues_;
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
  auto image = std::make_shared<TImageLot>(chemin, Lues_);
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
