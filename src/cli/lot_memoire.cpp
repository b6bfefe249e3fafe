// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_memoire.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

#include "cli/executions.h"
#include "cli/lot_images.h"
#include "cli/texte_decimal.h"

namespace traject::cli {

namespace {

// Bytes per pixel of the engine's work, measured at their worst (noise,
// checkerboards, a curve through every other row) with some room: the
// extended following and the preparation keep marks, labels and queues
// per pixel of the stroke; trace-all per pixel of the picture.
constexpr int64_t ParPixelExact = 8;        // the point list of a curve over the whole picture
constexpr int64_t ParPixelEtendu = 48;      // a click, extended or with a tolerance
constexpr int64_t ParPixelToutes = 12;      // trace-all, exact or extended
constexpr int64_t ParPixelTraits = 64;      // trace-all with a tolerance
constexpr int64_t ParPixelLecture = 3 + 8;  // ours, and the decoder's beside it (up to 16-bit RGBA)

}  // namespace

int64_t OctetsLecture(int64_t largeur, int64_t hauteur, int64_t octetsFichier) {
  return largeur * hauteur * ParPixelLecture + octetsFichier;
}

int64_t OctetsTravail(const TRequete& q, int64_t largeur, int64_t hauteur) {
  const int64_t pixels = largeur * hauteur;
  // The picture not read yet: as if it were a real one, which costs more.
  if (q.Toutes) return pixels * (SuiviToutes(q.Options, false).Prepare ? ParPixelTraits : ParPixelToutes);
  return pixels * (q.Options.Etendu ? ParPixelEtendu : ParPixelExact);
}

std::string TexteOctets(int64_t n) {
  static const char* const Unites[] = {"Kio", "Mio", "Gio", "Tio"};
  if (n < 1024) return std::to_string(n) + (n > 1 ? " octets" : " octet");
  double v = static_cast<double>(n);
  int u = -1;
  while (v >= 1024 && u < 3) v /= 1024, ++u;
  return DecimalesFrancaises(v, v < 10 ? 1 : 0) + " " + Unites[u];
}

bool LitTailleMemoire(std::string_view texte, int64_t& octets) {
  std::size_t i = 0;
  while (i < texte.size() && ((texte[i] >= '0' && texte[i] <= '9') || texte[i] == '.')) ++i;
  const std::string nombre(texte.substr(0, i));
  std::string_view unite = texte.substr(i);
  if (nombre.empty() || nombre.front() == '.' || nombre.back() == '.' ||
      std::count(nombre.begin(), nombre.end(), '.') > 1)
    return false;
  int puissance = 0;
  if (!unite.empty()) {
    const std::string_view lettres = "KMGT";
    const auto k = lettres.find(static_cast<char>(std::toupper(static_cast<unsigned char>(unite[0]))));
    if (k == std::string_view::npos) return false;
    puissance = static_cast<int>(k) + 1;
    unite.remove_prefix(1);
    if (!unite.empty() && unite[0] == 'i') unite.remove_prefix(1);
    if (unite == "B" || unite == "o") unite.remove_prefix(1);
    if (!unite.empty()) return false;
  } else if (nombre.find('.') != std::string::npos) {
    return false;  // a fraction of a byte
  }
  // from_chars, not strtod: the decimal point whatever the locale.
  double mantisse = 0;
  std::from_chars(nombre.data(), nombre.data() + nombre.size(), mantisse, std::chars_format::fixed);
  const double v = mantisse * std::pow(1024.0, puissance);
  if (!(v >= 1) || v > 9.0e18) return false;
  octets = static_cast<int64_t>(v);
  return true;
}

int64_t MemoireParDefaut() {
  const long pages = ::sysconf(_SC_PHYS_PAGES), taillePage = ::sysconf(_SC_PAGESIZE);
  int64_t limite = pages > 0 && taillePage > 0 ? int64_t{pages} * taillePage : int64_t{8} << 30;
  // A control group's limit (a container, a systemd unit): "max" or bytes.
  if (std::ifstream f("/sys/fs/cgroup/memory.max"); f) {
    std::string t;
    if (f >> t && t != "max") {
      int64_t v = 0;
      const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      if (ec == std::errc{} && v > 0) limite = std::min(limite, v);
    }
  }
  for (const int ressource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit l{};
    if (::getrlimit(ressource, &l) == 0 && l.rlim_cur != RLIM_INFINITY)
      limite = std::min(limite, static_cast<int64_t>(l.rlim_cur));
  }
  return std::max<int64_t>(1, limite / 4 * 3);
}

void TBudgetMemoire::Reveille() {
  if (Attentes_ > 0) Condition_.notify_all();
}

void TBudgetMemoire::Ajoute(int64_t n) {
  Pris_ += n;
  Pic_ = std::max(Pic_, Pris_);
}

bool TBudgetMemoire::Evince(const TImageLot* garde) {
  for (auto it = AuRepos_.begin(); it != AuRepos_.end(); ++it) {
    TImageLot& image = **it;
    if (&image == garde) continue;
    AuRepos_.erase(it);
    image.AuRepos_ = false;
    // Held by no task, so no thread reads it: the next one to need it
    // reads the file again.
    image.Image_ = TImageLue();
    image.Faite_ = image.Lue_ = false;
    image.Etat_ = TImageLot::TEtat::NonChargee;
    Pris_ -= image.Octets_;
    image.Octets_ = 0;
    return true;
  }
  return false;
}

bool TBudgetMemoire::Attend(int64_t rang, int64_t besoin, const TImageLot* garde) {
  while (Pris_ + besoin > Total_ && Evince(garde)) {
  }
  if (Pris_ + besoin <= Total_) return false;
  // The first task not done goes on unless something will free room
  // without it: an output before it that the writer will write, a task at
  // work that is not waiting for room itself.
  const int64_t premiere = Annoncees_.empty() ? rang : std::min(rang, *Annoncees_.begin());
  if (rang != premiere || (!Sorties_.empty() && Sorties_.begin()->first < premiere)) return true;
  for (const int64_t t : AuTravail_)
    if (t != rang && Bloquees_.count(t) == 0) return true;
  return false;
}

void TBudgetMemoire::Annonce(int64_t rang) {
  const std::lock_guard<TVerrouActif> v(Verrou_);
  Annoncees_.insert(rang);
}

void TBudgetMemoire::Annonce(std::vector<int64_t>& rangs) {
  {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    Annoncees_.insert(rangs.begin(), rangs.end());
  }
  rangs.clear();
}

void TBudgetMemoire::Termine(int64_t rang) {
  const std::lock_guard<TVerrouActif> v(Verrou_);
  Annoncees_.erase(rang);
  Reveille();
}

void TBudgetMemoire::Prend(int64_t rang, int64_t travail, TImageLot& image, int64_t lecture) {
  std::unique_lock<TVerrouActif> v(Verrou_);
  EnAttente_.insert(rang);
  for (;;) {
    const bool aLire = image.Etat_ == TImageLot::TEtat::NonChargee;
    const int64_t besoin = travail + (aLire ? lecture : 0);
    // The tasks ahead in the list are served first.
    if (*EnAttente_.begin() == rang && !Attend(rang, besoin, &image)) {
      Ajoute(besoin);
      if (aLire) {
        image.Etat_ = TImageLot::TEtat::Prevue;
        image.Reserve_ = lecture;
      }
      if (image.AuRepos_) {
        AuRepos_.erase(image.Place_);
        image.AuRepos_ = false;
      }
      ++image.Tenue_;
      EnAttente_.erase(rang);
      AuTravail_.insert(rang);
      Reveille();  // the next in line may fit too
      return;
    }
    ++Attentes_;
    Condition_.wait(v);
    --Attentes_;
  }
}

void TBudgetMemoire::Grandit(int64_t rang, int64_t n) {
  std::unique_lock<TVerrouActif> v(Verrou_);
  if (Attend(rang, n, nullptr)) {
    // The first task may be waiting for this one: it is told this one
    // waits too.
    Bloquees_.insert(rang);
    Reveille();
    ++Attentes_;
    Condition_.wait(v, [&] { return !Attend(rang, n, nullptr); });
    --Attentes_;
    Bloquees_.erase(rang);
  }
  Ajoute(n);
  Sorties_[rang] += n;
}

void TBudgetMemoire::Chargee(TImageLot& image, int64_t garde) {
  const std::lock_guard<TVerrouActif> v(Verrou_);
  Pris_ -= image.Reserve_;
  image.Reserve_ = 0;
  Ajoute(garde);
  image.Octets_ = garde;
  image.Etat_ = garde > 0 ? TImageLot::TEtat::Chargee : TImageLot::TEtat::Echec;
  Reveille();
}

void TBudgetMemoire::Libere(int64_t rang, int64_t travail, TImageLot& image) {
  const std::lock_guard<TVerrouActif> v(Verrou_);
  Rend(rang, travail, image);
  Reveille();
}

void TBudgetMemoire::Termine(int64_t rang, int64_t travail, TImageLot* image) {
  const std::lock_guard<TVerrouActif> v(Verrou_);
  if (image != nullptr) Rend(rang, travail, *image);
  Annoncees_.erase(rang);
  Reveille();
}

void TBudgetMemoire::Rend(int64_t rang, int64_t travail, TImageLot& image) {
  Pris_ -= travail;
  AuTravail_.erase(rang);
  if (--image.Tenue_ == 0) {
    if (image.Etat_ == TImageLot::TEtat::Prevue) {
      // Taken for a load that never came (its lines failed before).
      Pris_ -= image.Reserve_;
      image.Reserve_ = 0;
      image.Etat_ = TImageLot::TEtat::NonChargee;
    } else if (image.Etat_ == TImageLot::TEtat::Chargee) {
      image.Place_ = AuRepos_.insert(AuRepos_.end(), &image);
      image.AuRepos_ = true;
    }
  }
}

void TBudgetMemoire::Rend(int64_t rang, int64_t n) {
  if (n == 0) return;
  const std::lock_guard<TVerrouActif> v(Verrou_);
  Retire(rang, n);
  Reveille();
}

void TBudgetMemoire::Rend(std::vector<std::pair<int64_t, int64_t>>& rendus) {
  if (rendus.empty()) return;
  {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    for (const auto& [rang, n] : rendus) Retire(rang, n);
    Reveille();
  }
  rendus.clear();
}

void TBudgetMemoire::Retire(int64_t rang, int64_t n) {
  if (n == 0) return;
  Pris_ -= n;
  if (const auto it = Sorties_.find(rang); it != Sorties_.end() && (it->second -= n) <= 0) Sorties_.erase(it);
}

void TBudgetMemoire::Oublie(TImageLot& image) {
  const std::lock_guard<TVerrouActif> v(Verrou_);
  if (image.AuRepos_) AuRepos_.erase(image.Place_);
  image.AuRepos_ = false;
  Pris_ -= image.Octets_ + image.Reserve_;
  image.Octets_ = image.Reserve_ = 0;
  Reveille();
}

int64_t TBudgetMemoire::Pic() const {
  const std::lock_guard<TVerrouActif> v(Verrou_);
  return Pic_;
}

int64_t TBudgetMemoire::Pris() const {
  const std::lock_guard<TVerrouActif> v(Verrou_);
  return Pris_;
}

}  // namespace traject::cli
