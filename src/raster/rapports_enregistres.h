// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reporter that keeps everything it is told, for tests and the command
// line.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "raster/rapports.h"

namespace traject {

// Keeps everything it is told, for tests and the command line.
class TRapportsEnregistres : public TRapports {
 public:
  bool Test = false;
  std::vector<std::string> Messages;
  std::string TexteInfo{InfoVide};
  std::vector<std::string> Infos;  // every Info text in order
  bool MirePositionnee = false;
  int32_t xMire = 0, yMire = 0;
  std::map<TEtiquette, std::string> Etiquettes;

  bool ModeTest() const override { return Test; }
  void MontreMessage(std::string_view texte) override { Messages.emplace_back(texte); }
  void Info(std::string_view texte) override {
    TexteInfo = texte;
    Infos.emplace_back(texte);
  }
  void PositionneMire(int32_t x, int32_t y) override {
    MirePositionnee = true;
    xMire = x;
    yMire = y;
  }
  void Etiquette(TEtiquette e, std::string_view texte) override { Etiquettes[e] = texte; }

  // As new but for Test, keeping the labels' memory for a run that writes
  // them again (trace-all makes thousands of runs): they stay, empty, until
  // OteEtiquettesVides drops those the run did not write.
  void Recommence() {
    Messages.clear();
    TexteInfo = InfoVide;
    Infos.clear();
    MirePositionnee = false;
    xMire = yMire = 0;
    for (auto& [e, texte] : Etiquettes) texte.clear();
  }
  void OteEtiquettesVides() {
    std::erase_if(Etiquettes, [](const auto& e) { return e.second.empty(); });
  }
};

}  // namespace traject
