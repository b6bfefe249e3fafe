// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line of a batch list run on its picture, into the JSON line batch
// writes for it: trace's keys or trace-all's list after "line", or the
// line's error. Whatever a line raises fails that line alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cli/donnees.h"
#include "cli/executions.h"
#include "cli/lot_images.h"
#include "cli/lot_requete.h"
#include "cli/sortie_json.h"
#include "raster/image.h"

namespace traject::cli {

struct TLigneLot {
  int64_t Numero = 0;  // in the list, from 1
  int64_t Rang = 0;    // in the output, from 0
  std::string Erreur;  // set: the line fails as it is written
  TRequete Requete;
};

struct TResultatLigne {
  std::string Json;  // the output line, its line feed included
  bool Echec = false;
  int64_t Numero = 0;
  std::string Listing, OctetsListing;  // files to write before the line goes out
  std::string Csv, OctetsCsv;
  int64_t Compte = 0;     // bytes counted for it in the batch's memory, until it is written
  int64_t RangTache = 0;  // the rank they are counted under: its task's first line's
  std::size_t Octets() const { return Json.size() + OctetsListing.size() + OctetsCsv.size(); }
};

// Engine objects and an output buffer of its own, kept from line to line.
class TExecuteurLot {
 public:
  // Told each time the line's output takes more memory (or, negative, gives
  // it back), in bytes; it may wait.
  using TCroissance = std::function<void(int64_t)>;

  TExecuteurLot();

  // Runs the line on bmp into r (its Numero set); image, when given, is the
  // picture bmp shows, for --repere auto. An exception from the run becomes
  // the line's error, and the engine starts afresh.
  void Execute(TResultatLigne& r, const TLigneLot& l, const TVueImage& bmp,
               const TCroissance& croissance = {}, TImageLot* image = nullptr);

  // The output line of an error.
  static void EcritErreur(TResultatLigne& r, std::string_view erreur);

  // Lets go of what the engine keeps from a large picture.
  void Allege();

 private:
  void Trace(TResultatLigne& r, const TRequete& q, const TVueImage& bmp, TImageLot* image);
  // The calibration a line names: its file, read and fitted once per
  // executor, or the picture's own axes.
  const TCalibration& Calibration(const TRequete& q, TImageLot* image);
  void Toutes(TResultatLigne& r, const TRequete& q, const TVueImage& bmp);
  void Debut(const TResultatLigne& r);
  void Fin(TResultatLigne& r);

  std::unique_ptr<TExecutionToutes> Toutes_;
  std::unique_ptr<TExecutionTrace> Clic_;
  std::unordered_map<std::string, TCalibration> Fichiers_;
  TDonnees Donnees_;
  std::string Tampon_;
  TSortieJson Sortie_{Tampon_};
  std::size_t Base_ = 0;  // the buffer's capacity at the line's start, not counted
  int64_t Compte_ = 0;    // counted so far for the line
  const TCroissance* Croissance_ = nullptr;
};

}  // namespace traject::cli
