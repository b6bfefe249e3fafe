// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of a batch: lines naming the same picture while it is in
// flight share one load, and a picture is let go once the last of them is
// done, so memory follows the pictures in flight, not the list's length.
// Under a memory budget, a picture no task works on may be let go sooner
// and read again.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "cli/donnees.h"
#include "imageio/fichier_image.h"
#include "imageio/image_lue.h"

namespace traject::cli {

class TBudgetMemoire;

class TImageLot {
 public:
  // lues counts the loads made, for the batch's summary. With a budget,
  // the picture is read only within what a task took (TBudgetMemoire::Prend).
  TImageLot(std::string chemin, std::atomic<int64_t>& lues, TBudgetMemoire* budget = nullptr)
      : Chemin_(std::move(chemin)), Lues_(lues), Budget_(budget) {}
  ~TImageLot();
  TImageLot(const TImageLot&) = delete;
  TImageLot& operator=(const TImageLot&) = delete;
  const std::string& Chemin() const { return Chemin_; }

  // Its size from the file's header, read once, and the file's size; 0
  // when the header does not say (the load will say why).
  void Dimensions(int64_t& largeur, int64_t& hauteur, int64_t& octetsFichier);

  // Loads it the first time, from whichever thread asks first; the others
  // wait for that load. False with the French message when it cannot be
  // read. The picture is only read afterwards, from any thread.
  bool Charge(const TImageLue*& image, const std::string*& erreur);

  // The axes found in the picture (--repere auto), once for all its lines:
  // the OCR runs once per picture. After a successful Charge.
  const TCalibration& RepereAuto();

 private:
  friend class TBudgetMemoire;
  enum class TEtat : uint8_t { NonChargee, Prevue, Chargee, Echec };

  std::string Chemin_;
  std::atomic<int64_t>& Lues_;
  TBudgetMemoire* Budget_;
  std::mutex Verrou_;
  bool Faite_ = false, Lue_ = false;
  TImageLue Image_;
  std::string Erreur_;
  bool DimensionsLues_ = false;
  int64_t Largeur_ = 0, Hauteur_ = 0, OctetsFichier_ = 0;
  std::unique_ptr<TFichierImage> Fichier_;  // from its size to its load
  // Under the budget's lock.
  TEtat Etat_ = TEtat::NonChargee;
  int Tenue_ = 0;         // tasks holding it
  int64_t Reserve_ = 0;   // taken for its load, until the load is done
  int64_t Octets_ = 0;    // what the loaded picture holds
  bool AuRepos_ = false;  // in the budget's list, held by no task
  std::list<TImageLot*>::iterator Place_;
  std::mutex VerrouRepere_;
  std::optional<TCalibration> Repere_;
};

// Used by the thread that reads the list alone.
class TImagesEnVol {
 public:
  explicit TImagesEnVol(std::atomic<int64_t>& lues, TBudgetMemoire* budget = nullptr)
      : Lues_(lues), Budget_(budget) {}

  // The picture of that name still held by a line in flight, or a new one.
  std::shared_ptr<TImageLot> Prend(const std::string& chemin);

 private:
  std::atomic<int64_t>& Lues_;
  TBudgetMemoire* Budget_;
  std::unordered_map<std::string, std::weak_ptr<TImageLot>> Images_;
  std::size_t Dernier_ = 0;  // entries left after the last sweep
};

}  // namespace traject::cli
