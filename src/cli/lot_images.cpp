// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_images.h"

#include <QFile>

#include "cli/repere_auto.h"
#include "imageio/fichier_image.h"
#include "imageio/vue_image.h"

namespace traject::cli {

bool TImageLot::Charge(const QImage*& image, const std::string*& erreur) {
  const std::lock_guard<std::mutex> verrou(Verrou_);
  if (!Faite_) {
    const QString chemin = QFile::decodeName(QByteArray::fromStdString(Chemin_));
    QString raison;
    Lue_ = ChargeImage(chemin, Image_, raison);
    if (!Lue_) Erreur_ = MessageEchecLecture(chemin, raison).toStdString();
    Faite_ = true;
    ++Lues_;
  }
  image = &Image_;
  erreur = &Erreur_;
  return Lue_;
}

const TCalibration& TImageLot::RepereAuto() {
  const std::lock_guard<std::mutex> verrou(VerrouRepere_);
  if (!Repere_) Repere_ = cli::RepereAuto(VueDe(Image_));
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
