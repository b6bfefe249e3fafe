// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of a batch: lines naming the same picture while it is in
// flight share one load, and a picture is let go once the last of them is
// done, so memory follows the pictures in flight, not the list's length.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "cli/donnees.h"
#include "imageio/image_lue.h"

namespace traject::cli {

class TImageLot {
 public:
  // lues counts the loads made, for the batch's summary.
  TImageLot(std::string chemin, std::atomic<int64_t>& lues) : Chemin_(std::move(chemin)), Lues_(lues) {}
  const std::string& Chemin() const { return Chemin_; }

  // Loads it the first time, from whichever thread asks first; the others
  // wait for that load. False with the French message when it cannot be
  // read. The picture is only read afterwards, from any thread.
  bool Charge(const TImageLue*& image, const std::string*& erreur);

  // The axes found in the picture (--repere auto), once for all its lines:
  // the OCR runs once per picture. After a successful Charge.
  const TCalibration& RepereAuto();

 private:
  std::string Chemin_;
  std::atomic<int64_t>& Lues_;
  std::mutex Verrou_;
  bool Faite_ = false, Lue_ = false;
  TImageLue Image_;
  std::string Erreur_;
  std::mutex VerrouRepere_;
  std::optional<TCalibration> Repere_;
};

// Used by the thread that reads the list alone.
class TImagesEnVol {
 public:
  explicit TImagesEnVol(std::atomic<int64_t>& lues) : Lues_(lues) {}

  // The picture of that name still held by a line in flight, or a new one.
  std::shared_ptr<TImageLot> Prend(const std::string& chemin);

 private:
  std::atomic<int64_t>& Lues_;
  std::unordered_map<std::string, std::weak_ptr<TImageLot>> Images_;
  std::size_t Dernier_ = 0;  // entries left after the last sweep
};

}  // namespace traject::cli
