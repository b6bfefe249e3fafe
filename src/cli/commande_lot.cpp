// SPDX-License-Identifier: GPL-3.0-or-later
// traject-cli batch: the lines of a list, each a click or a whole picture,
// run on worker threads; one JSON line per line of the list, in its order.
//
// One thread reads the list and parses its lines, and groups the lines that
// follow one another on the same picture into one task, so that a picture
// is loaded once for them all. The workers run the tasks, each with engine
// objects of its own, and leave each line's output in a window of fixed
// size; the main thread writes them out in the list's order and draws the
// progress. The reader waits when the window is full, so memory follows the
// lines and pictures in flight, never the list's length; a budget
// (--memoire) bounds the bytes those hold.
//
// Nothing a line does ends the batch: whatever it raises is its error. When
// the system refuses threads, fewer do the work, down to the main thread
// alone. Should anything else fail, the outputs done are written and the
// command exits 1 with the reason.
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <list>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "cli/commandes.h"
#include "cli/donnees.h"
#include "cli/executions.h"
#include "cli/lot_entree.h"
#include "cli/lot_execution.h"
#include "cli/lot_images.h"
#include "cli/lot_memoire.h"
#include "cli/lot_progression.h"
#include "cli/lot_requete.h"
#include "cli/texte_decimal.h"
#include "cli/verrou_actif.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"

namespace traject::cli {

namespace {

constexpr std::size_t LignesParTache = 16;
// Lines read before they go to work together, while every worker is busy:
// one lock and no wake-up for them all rather than one per task.
constexpr std::size_t LignesParPaquet = 32;
// Ranks the reader takes from the window at once.
constexpr int64_t RangsParBloc = 64;
constexpr std::size_t LongueurMaximale = std::size_t{1} << 20;  // of a line of the list
// Outputs waiting for a slower line before them: past this, reading waits.
constexpr std::size_t OctetsEnAttente = std::size_t{256} << 20;
// The most outputs the writer takes at once, and the bytes that wake it
// whatever their number.
constexpr std::size_t LotEcrit = 256;
constexpr std::size_t OctetsLotEcrit = std::size_t{1} << 20;

struct TTache {
  std::shared_ptr<TImageLot> Image;  // null while no line of it needs one
  std::vector<TLigneLot> Lignes;
};

// The outputs in flight, by rank, in a ring.
class TFenetre {
 public:
  explicit TFenetre(std::size_t taille) : Cases_(taille) {}

  // Whether n more ranks fit now.
  bool Libre(int64_t n) {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    return PlaceLibre(n);
  }
  // n ranks for lines to come, at most half the window: the first one, or
  // -1 once the batch is given up. Those left unused are given back by
  // Ferme.
  int64_t Reserve(int64_t n) {
    std::unique_lock<TVerrouActif> v(Verrou_);
    if (!PlaceLibre(n)) {
      // Until half the window is free: woken once for many lines, not for
      // each line written.
      LecteurAttend_ = true;
      PourLecteur_.wait(v, [&] { return MoitieLibre() || Abandon_; });
      LecteurAttend_ = false;
    }
    if (Abandon_) return -1;
    Distribues_ += n;
    return Distribues_ - n;
  }
  // Something failed that is no line's: the writer stops waiting, the
  // reader stops reading.
  void Abandonne() {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    Abandon_ = true;
    PourEcrivain_.notify_one();
    PourLecteur_.notify_one();
  }
  // No line past the first n ranks: those reserved beyond are not waited for.
  void Ferme(int64_t n) {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    if (!Ferme_) Distribues_ = std::min(Distribues_, n);
    Ferme_ = true;
    PourEcrivain_.notify_one();
  }
  // A task's outputs, by rank, under one lock and at most one wake-up.
  void Depose(std::vector<std::pair<int64_t, TResultatLigne>>& resultats) {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    for (auto& [rang, r] : resultats) {
      Octets_ += r.Octets();
      Cases_[static_cast<std::size_t>(rang) % Cases_.size()] = std::move(r);
    }
    Prets_ += resultats.size();
    resultats.clear();
    if ((Ecrivain_ == TAttente::Premiere && Case()) || (Ecrivain_ == TAttente::Lot && Assez()))
      PourEcrivain_.notify_one();
  }
  // The next outputs in order, as many as are there, into lot; false once
  // all are out. The writer is woken for many outputs at a time, or after
  // at most a millisecond, rather than for each task. avantAttente runs,
  // the lock released, before it waits for the next one.
  template <class F>
  bool Prend(std::vector<TResultatLigne>& lot, F&& avantAttente) {
    std::unique_lock<TVerrouActif> v(Verrou_);
    bool vide = false, attendu = false;
    for (;;) {
      if (Abandon_) return false;
      if (Case()) {
        if (attendu || Assez()) break;
        Ecrivain_ = TAttente::Lot;
        PourEcrivain_.wait_for(v, std::chrono::milliseconds(1), [&] { return Assez(); });
        Ecrivain_ = TAttente::Non;
        attendu = true;
        continue;
      }
      if (Ferme_ && Prochain_ == Distribues_) return false;
      if (!vide) {
        v.unlock();
        avantAttente();
        v.lock();
        vide = true;
        continue;
      }
      Ecrivain_ = TAttente::Premiere;
      PourEcrivain_.wait(v, [&] { return Case() || Abandon_ || (Ferme_ && Prochain_ == Distribues_); });
      Ecrivain_ = TAttente::Non;
    }
    for (std::size_t n = 0; n < LotEcrit && Case(); ++n) Sort(lot.emplace_back());
    return true;
  }
  // The next output if it is there, without waiting.
  bool PrendPret(TResultatLigne& r) {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    if (!Case()) return false;
    Sort(r);
    return true;
  }
  // The reader stopped short: ranks from n on will never come.
  void Retire(int64_t n) {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    if (n < Distribues_) Distribues_ = std::max(n, Prochain_);
    PourEcrivain_.notify_one();
  }
  // Once given up: the outputs done, in order, past the lines not done.
  bool PrendRestant(TResultatLigne& r) {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    while (Prochain_ < Distribues_ && !Case()) ++Prochain_;
    if (Prochain_ == Distribues_) return false;
    Sort(r);
    return true;
  }

 private:
  bool PlaceLibre(int64_t n) const {
    return Distribues_ + n - Prochain_ <= static_cast<int64_t>(Cases_.size()) && Octets_ <= OctetsEnAttente;
  }
  // Enough outputs for the writer to be woken.
  bool Assez() const { return Abandon_ || Ferme_ || Prets_ >= LotEcrit / 4 || Octets_ >= OctetsLotEcrit; }
  bool MoitieLibre() const {
    return Distribues_ - Prochain_ <= static_cast<int64_t>(Cases_.size() / 2) &&
           Octets_ <= OctetsEnAttente / 2;
  }
  std::optional<TResultatLigne>& Case() {
    return Cases_[static_cast<std::size_t>(Prochain_) % Cases_.size()];
  }
  void Sort(TResultatLigne& r) {
    r = std::move(*Case());
    Case().reset();
    Octets_ -= r.Octets();
    --Prets_;
    ++Prochain_;
    if (LecteurAttend_ && MoitieLibre()) PourLecteur_.notify_one();
  }

  TVerrouActif Verrou_;
  std::condition_variable_any PourLecteur_, PourEcrivain_;
  std::vector<std::optional<TResultatLigne>> Cases_;
  int64_t Prochain_ = 0, Distribues_ = 0;
  std::size_t Octets_ = 0, Prets_ = 0;  // of the outputs deposited, not taken
  // What the writer waits for: the next output, or enough of them.
  enum class TAttente : uint8_t { Non, Premiere, Lot } Ecrivain_ = TAttente::Non;
  bool Ferme_ = false, LecteurAttend_ = false, Abandon_ = false;
};

// Standard output, the lines' outputs written as they are, gathered: a
// line of a megabyte is not copied into a buffer first.
class TSortieLot {
 public:
  // False once the system refused a write; Erreur() says why.
  bool Ajoute(std::string&& texte) {
    Octets_ += texte.size();
    Textes_.push_back(std::move(texte));
    if (Octets_ >= (std::size_t{1} << 20) || Textes_.size() >= 256) Vide();
    return Erreur_ == 0;
  }
  bool Vide() {
    std::vector<iovec> morceaux;
    for (std::string& t : Textes_)
      if (!t.empty()) morceaux.push_back({t.data(), t.size()});
    for (std::size_t i = 0; i < morceaux.size() && Erreur_ == 0;) {
      const ssize_t n = ::writev(STDOUT_FILENO, morceaux.data() + i,
                                 static_cast<int>(std::min<std::size_t>(morceaux.size() - i, IOV_MAX)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        Erreur_ = errno;
        break;
      }
      // What a short write left goes again.
      for (auto reste = static_cast<std::size_t>(n); reste > 0 && i < morceaux.size();) {
        const std::size_t pris = std::min(reste, morceaux[i].iov_len);
        morceaux[i].iov_base = static_cast<char*>(morceaux[i].iov_base) + pris;
        morceaux[i].iov_len -= pris;
        reste -= pris;
        if (morceaux[i].iov_len == 0) ++i;
      }
    }
    Textes_.clear();
    Octets_ = 0;
    return Erreur_ == 0;
  }
  int Erreur() const { return Erreur_; }

 private:
  std::vector<std::string> Textes_;
  std::size_t Octets_ = 0;
  int Erreur_ = 0;
};

// The tasks read, in the list's order, for the workers to take one by one.
class TFileTaches {
 public:
  // Several tasks under one lock, whole (a splice cannot fail), and no
  // more workers woken than they need; taches is emptied.
  void Ajoute(std::list<TTache>& taches) {
    std::size_t reveils = 0;
    {
      const std::lock_guard<TVerrouActif> v(Verrou_);
      reveils = std::min(Dormeurs_, taches.size());
      Taches_.splice(Taches_.end(), taches);
    }
    for (std::size_t i = 0; i < reveils; ++i) Condition_.notify_one();
  }
  // abandon: the tasks not taken yet are dropped.
  void Ferme(bool abandon = false) {
    const std::lock_guard<TVerrouActif> v(Verrou_);
    Ferme_ = true;
    if (abandon) Taches_.clear();
    Condition_.notify_all();
  }
  bool Prend(TTache& t) {
    std::unique_lock<TVerrouActif> v(Verrou_);
    if (Taches_.empty() && !Ferme_) {
      ++Dormeurs_;
      Affames_.store(Dormeurs_, std::memory_order_relaxed);
      Condition_.wait(v, [&] { return !Taches_.empty() || Ferme_; });
      --Dormeurs_;
      Affames_.store(Dormeurs_, std::memory_order_relaxed);
    }
    if (Taches_.empty()) return false;
    t = std::move(Taches_.front());
    Taches_.pop_front();
    return true;
  }
  // Some worker waits for work: what is read should go now, not with more.
  bool Affamee() const { return Affames_.load(std::memory_order_relaxed) > 0; }

 private:
  TVerrouActif Verrou_;
  std::condition_variable_any Condition_;
  std::list<TTache> Taches_;
  std::size_t Dormeurs_ = 0;
  std::atomic<std::size_t> Affames_{0};
  bool Ferme_ = false;
};

// A worker: an executor of its own, kept from task to task.
class TTravailleur {
 public:
  explicit TTravailleur(TBudgetMemoire& budget) : Budget_(budget) { Resultats_.reserve(LignesParTache); }
  void Travaille(TFileTaches& file, TFenetre& fenetre) {
    TTache t;
    while (file.Prend(t)) {
      Fait(t, fenetre);
      t = TTache{};  // the picture goes once no other task holds it
    }
  }
  // One task, its outputs left in the window.
  void Fait(TTache& t, TFenetre& fenetre);

 private:
  TBudgetMemoire& Budget_;
  TExecuteurLot Executeur_;
  std::vector<std::pair<int64_t, TResultatLigne>> Resultats_;
};

// A task for the budget, from its start to its end: what it took given
// back and the task said done on every way out, once its outputs are
// counted, under one lock.
class TPriseMemoire {
 public:
  TPriseMemoire(TBudgetMemoire& budget, int64_t rang) : Budget_(budget), Rang_(rang) {}
  ~TPriseMemoire() { Budget_.Termine(Rang_, Travail_, Image_); }
  TPriseMemoire(const TPriseMemoire&) = delete;
  TPriseMemoire& operator=(const TPriseMemoire&) = delete;
  void Prend(int64_t travail, TImageLot& image, int64_t lecture) {
    Budget_.Prend(Rang_, travail, image, lecture);
    Travail_ = travail;
    Image_ = &image;
  }

 private:
  TBudgetMemoire& Budget_;
  int64_t Rang_, Travail_ = 0;
  TImageLot* Image_ = nullptr;  // null until Prend
};

// The engine keeps its buffers from line to line; past this much work, it
// starts afresh rather than hold a large picture's room uncounted.
constexpr int64_t TravailGarde = int64_t{64} << 20;

void TTravailleur::Fait(TTache& t, TFenetre& fenetre) {
  const int64_t rang = t.Lignes.front().Rang;
  TPriseMemoire prise(Budget_, rang);
  int64_t travail = 0;
  if (t.Image) {
    // Each line that needs the picture must fit the budget alone, with the
    // picture as it is read; the task takes what the largest needs.
    int64_t largeur = 0, hauteur = 0, octetsFichier = 0;
    t.Image->Dimensions(largeur, hauteur, octetsFichier);
    const int64_t lecture = OctetsLecture(largeur, hauteur, octetsFichier);
    bool image = false;
    for (TLigneLot& l : t.Lignes) {
      if (!l.Erreur.empty()) continue;
      const int64_t besoin = OctetsTravail(l.Requete, largeur, hauteur);
      if (besoin + lecture > Budget_.Total()) {
        l.Erreur = "mémoire insuffisante : cette ligne demande environ " + TexteOctets(besoin + lecture) +
                   " (image de " + std::to_string(largeur) + " x " + std::to_string(hauteur) +
                   " pixels), plus que les " + TexteOctets(Budget_.Total()) + " de --memoire";
        continue;
      }
      travail = std::max(travail, besoin);
      image = true;
    }
    if (image) prise.Prend(travail, *t.Image, lecture);
  }
  const TExecuteurLot::TCroissance croissance = [&](int64_t n) {
    if (n > 0)
      Budget_.Grandit(rang, n);
    else
      Budget_.Rend(rang, -n);
  };
  const TImageLue* image = nullptr;
  const std::string* erreurImage = nullptr;
  bool lue = false, chargee = false;
  for (TLigneLot& l : t.Lignes) {
    TResultatLigne r;
    r.Numero = l.Numero;
    r.RangTache = rang;
    try {
      if (l.Erreur.empty() && !chargee) {
        lue = t.Image->Charge(image, erreurImage);
        chargee = true;
      }
      if (!l.Erreur.empty())
        TExecuteurLot::EcritErreur(r, l.Erreur);
      else if (!lue)
        TExecuteurLot::EcritErreur(r, *erreurImage);
      else
        Executeur_.Execute(r, l, image->Vue(), croissance, t.Image.get());
    } catch (const std::bad_alloc&) {
      // The load, or what the executor could not catch itself.
      r = TResultatLigne{};
      r.Numero = l.Numero;
      r.RangTache = rang;
      TExecuteurLot::EcritErreur(r, "mémoire insuffisante pour cette ligne");
    }
    Resultats_.emplace_back(l.Rang, std::move(r));
  }
  if (travail > TravailGarde) {
    Executeur_.Allege();
    malloc_trim(0);
  }
  fenetre.Depose(Resultats_);
}

// Address space mapped and never touched, the largest the system grants
// of 64, 32, 16 or 8 MiB, until Rend.
class TReserveAdresses {
 public:
  TReserveAdresses() {
    for (Taille_ = std::size_t{64} << 20; Taille_ >= (std::size_t{8} << 20); Taille_ /= 2) {
      Debut_ = ::mmap(nullptr, Taille_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
      if (Debut_ != MAP_FAILED) return;
    }
  }
  ~TReserveAdresses() { Rend(); }
  TReserveAdresses(const TReserveAdresses&) = delete;
  TReserveAdresses& operator=(const TReserveAdresses&) = delete;
  void Rend() {
    if (Debut_ != MAP_FAILED) ::munmap(Debut_, Taille_);
    Debut_ = MAP_FAILED;
  }

 private:
  void* Debut_ = MAP_FAILED;
  std::size_t Taille_ = 0;
};

// The first reason the batch was given up for, from any thread.
class TAbandon {
 public:
  void Note(std::string raison) {
    const std::lock_guard<std::mutex> v(Verrou_);
    if (Raison_.empty()) Raison_ = std::move(raison);
  }
  std::string Raison() {
    const std::lock_guard<std::mutex> v(Verrou_);
    return Raison_;
  }

 private:
  std::mutex Verrou_;
  std::string Raison_;
};

// The reason of what was caught, in French.
std::string RaisonException() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "mémoire insuffisante";
  } catch (const std::system_error& e) {
    return RaisonSysteme(e.code().value());
  } catch (...) {
    return "erreur interne";
  }
}

bool Blanche(std::string_view s) { return s.find_first_not_of(" \t\r") == std::string_view::npos; }

struct TPart {
  int64_t K = 0, N = 1;
  bool Garde(int64_t numero) const { return numero % N == K; }
};

template <class T>
bool LitNombre(std::string_view s, T& v) {
  const char* fin = s.data() + s.size();
  const auto [p, ec] = std::from_chars(s.data(), fin, v);
  return ec == std::errc{} && p == fin && !s.empty();
}

bool LitPart(std::string_view s, TPart& p) {
  const auto barre = s.find('/');
  return barre != std::string_view::npos && LitNombre(s.substr(0, barre), p.K) &&
         LitNombre(s.substr(barre + 1), p.N) && p.N >= 1 && p.K >= 0 && p.K < p.N;
}

// The lines of the list, parsed and grouped into tasks, sent to work a few
// at a time (envoi takes what it is given), at once when a worker waits
// for work; ends the window. erreur: the system's error number if reading
// failed. Should reading throw, what was read goes to work if it can, the
// ranks of the lines that cannot are taken back, and the exception goes
// on.
void Lit(TLecteurLignes& lecteur, const TOptions& defauts, TPart part,
         const std::function<void(std::list<TTache>&)>& envoi, const std::function<bool()>& affamee,
         TFenetre& fenetre, const std::atomic<bool>& arret, std::atomic<int64_t>& lues,
         TBudgetMemoire& budget, int& erreur) {
  TImagesEnVol images(lues, &budget);
  std::shared_ptr<TImageLot> derniere;
  TTache courante;
  std::list<TTache> paquet;
  std::vector<int64_t> rangs;     // of the tasks of paquet, for the budget
  std::size_t lignes = 0;         // in paquet and courante
  int64_t rang = 0, finBloc = 0;  // the ranks reserved, not given yet
  int64_t envoyes = 0;            // the ranks below went to work
  // The task under way is complete: it waits in paquet.
  auto range = [&] {
    if (!courante.Lignes.empty()) paquet.push_back(std::move(courante));
    courante = TTache{};
  };
  // Every line read goes to work, with the tasks before it.
  auto envoie = [&] {
    range();
    if (paquet.empty()) return;
    rangs.clear();
    for (const TTache& t : paquet) rangs.push_back(t.Lignes.front().Rang);
    const int64_t suivant = paquet.back().Lignes.back().Rang + 1;
    budget.Annonce(rangs);
    envoi(paquet);
    envoyes = suivant;
    lignes = 0;
  };
  // The path of the line read last, in one buffer for all of them.
  TRequete requete;
  // False once the batch is given up.
  auto boucle = [&] {
    while (!arret) {
      // A pipe may make the next line wait: what is read goes to work first.
      if (!lecteur.LignePrete()) envoie();
      std::string_view texte;
      int64_t numero = 0;
      const TLecteurLignes::TLu lu = lecteur.Suivante(texte, numero);
      if (lu == TLecteurLignes::Fin) break;
      if (lu == TLecteurLignes::Erreur) {
        erreur = lecteur.NumeroErreur();
        break;
      }
      if (!part.Garde(numero) || (lu == TLecteurLignes::Ligne && Blanche(texte))) continue;
      TLigneLot l;
      l.Numero = numero;
      if (lu == TLecteurLignes::TropLongue)
        l.Erreur = "ligne trop longue (plus de " + std::to_string(LongueurMaximale) + " octets)";
      else
        LitRequete(texte, defauts, requete, l.Erreur);
      const bool image = l.Erreur.empty();
      if (image) {
        // The request goes with the line, its path stays here: the next
        // line's takes its room.
        std::string chemin = std::move(requete.Image);
        l.Requete = std::move(requete);
        requete.Image = std::move(chemin);
      }
      if (courante.Lignes.size() >= LignesParTache ||
          (image && courante.Image && courante.Image->Chemin() != requete.Image)) {
        range();
        if (lignes >= LignesParPaquet || affamee()) envoie();
      }
      if (rang == finBloc) {
        // The window waits for lines already read: they must be at work
        // first.
        if (!fenetre.Libre(RangsParBloc)) envoie();
        rang = fenetre.Reserve(RangsParBloc);
        if (rang < 0) return false;
        finBloc = rang + RangsParBloc;
      }
      if (image && !courante.Image) {
        // The last picture named stays while the lines name it, however
        // many tasks they make and however fast those end: it is loaded
        // once.
        if (!derniere || derniere->Chemin() != requete.Image) derniere = images.Prend(requete.Image);
        courante.Image = derniere;
      }
      l.Rang = rang++;
      courante.Lignes.push_back(std::move(l));
      ++lignes;
    }
    return true;
  };
  try {
    if (!boucle()) return;
  } catch (...) {
    try {
      envoie();
    } catch (...) {
      // Not sent, so never to be done: the budget does not wait for them.
      for (const TTache& t : paquet) budget.Termine(t.Lignes.front().Rang);
    }
    fenetre.Retire(envoyes);
    throw;
  }
  envoie();
  fenetre.Ferme(rang);
}

// Lines of the list the part keeps, for the progress bar; -1 from a pipe.
int64_t CompteLignes(const std::string& liste, TPart part) {
  if (liste == "-") return -1;
  const int fd = ::open(liste.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) return -1;
  int64_t n = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    TLecteurLignes lecteur(fd, LongueurMaximale);
    std::string_view texte;
    int64_t numero = 0;
    for (TLecteurLignes::TLu lu; (lu = lecteur.Suivante(texte, numero)) != TLecteurLignes::Fin;) {
      if (lu == TLecteurLignes::Erreur) break;
      if (part.Garde(numero) && !(lu == TLecteurLignes::Ligne && Blanche(texte))) ++n;
    }
  } else {
    n = -1;
  }
  ::close(fd);
  return n;
}

int CoeursDisponibles() {
  cpu_set_t ensemble;
  if (sched_getaffinity(0, sizeof ensemble, &ensemble) == 0) return std::max(1, CPU_COUNT(&ensemble));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string Bilan(int64_t faits, int64_t echecs, const std::vector<int64_t>& lignesEchec, int64_t lues,
                  double secondes, TPart part) {
  std::string t = "traject-cli batch";
  if (part.N > 1) t += " (part " + std::to_string(part.K) + "/" + std::to_string(part.N) + ")";
  if (faits == 0) return t + " : aucune ligne à traiter.";
  t += " : " + Compte(faits, "ligne") + ", " + Compte(faits - echecs, "réussie");
  if (echecs > 0) {
    t += ", " + std::to_string(echecs) + " en échec (" + (echecs > 1 ? "lignes " : "ligne ");
    for (std::size_t i = 0; i < lignesEchec.size(); ++i)
      t += (i > 0 ? ", " : "") + std::to_string(lignesEchec[i]);
    if (echecs > static_cast<int64_t>(lignesEchec.size())) t += "…";
    t += ")";
  }
  t += ", " + Compte(lues, "image") + (lues > 1 ? " lues" : " lue");
  return t + ", en " + DecimalesFrancaises(secondes, 1) + " s (" +
         DecimalesFrancaises(secondes > 0 ? static_cast<double>(faits) / secondes : 0.0, 0) + " lignes/s).";
}

}  // namespace

int CommandeLot(const std::vector<std::string>& args) {
  std::vector<std::string> positions;
  TOptions defauts;
  int travailleurs = CoeursDisponibles();
  TPart part;
  int64_t memoire = 0;  // 0: most of what this process may use
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string pourquoi;
    if (a == "--jobs") {
      if (i + 1 >= args.size() || !LitNombre(args[++i], travailleurs) || travailleurs < 1 ||
          travailleurs > 1024)
        return Usage("--jobs attend un nombre de fils de 1 à 1024");
    } else if (a == "--shard") {
      if (i + 1 >= args.size() || !LitPart(args[++i], part))
        return Usage("--shard attend K/N, avec 0 <= K < N : les lignes dont le numéro modulo N vaut K");
    } else if (a == "--memoire") {
      if (i + 1 >= args.size() || !LitTailleMemoire(args[++i], memoire))
        return Usage(
            "--memoire attend une taille : des octets, ou un nombre suivi de K, M, G ou T (puissances de "
            "1024), "
            "comme 8G ou 500M");
    } else if (a.rfind("--", 0) == 0) {
      if (!LitOption(args, i, pLot, defauts, pourquoi)) return Usage(pourquoi);
      // One calibration for every line: a bad one stops the batch first.
      if (a == "--repere" && defauts.Repere != "auto") {
        TRepere repere;
        std::string message;
        bool lisible = true;
        if (!ChargeRepere(defauts.Repere, repere, message, lisible)) {
          std::cerr << "traject-cli : " << message << "\n";
          return lisible ? SortieUsage : SortieFichier;
        }
        if (const std::string avis = AvertissementResidu(repere); !avis.empty())
          std::cerr << "traject-cli : " << avis << "\n";
      }
    } else {
      positions.push_back(a);
    }
  }
  if (positions.size() != 1)
    return Usage("batch attend LISTE (un fichier de lignes JSON, ou - pour l'entrée standard)");
  const std::string& liste = positions[0];

  int fd = STDIN_FILENO;
  if (liste != "-") {
    fd = ::open(liste.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    std::string raison;
    if (fd < 0)
      raison = errno == ENOENT ? "fichier introuvable" : RaisonSysteme(errno);
    else if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
      raison = "c'est un dossier, pas un fichier";
    if (!raison.empty()) {
      if (fd >= 0) ::close(fd);
      std::cerr << MessageEchecLecture(liste, raison) << "\n";
      return SortieFichier;
    }
  }

  // A picture's buffer is freed by one worker and one of the same size
  // taken by the next: kept by malloc rather than given back to the system
  // each time, it costs no page faults and no zeroing, and no unmapping,
  // which stops every core that runs a worker to flush its address cache.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  // Under an address-space limit, a thread whose malloc arena cannot be
  // made tries again at each allocation, and each try's 64 MiB mapping may
  // fill, for a moment, the room the other threads allocate from: only as
  // many arenas as a quarter of the limit holds, which the threads share.
  if (rlimit l{}; ::getrlimit(RLIMIT_AS, &l) == 0 && l.rlim_cur != RLIM_INFINITY)
    mallopt(M_ARENA_MAX, static_cast<int>(std::clamp<rlim_t>(l.rlim_cur / (rlim_t{256} << 20), 1, 1024)));

  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  TProgression progression(terminal, terminal ? CompteLignes(liste, part) : -1);
  const auto debut = std::chrono::steady_clock::now();

  TLecteurLignes lecteur(fd, LongueurMaximale);
  TFileTaches file;
  // Wide enough that a line held up for a few milliseconds (a slow disk, a thread put aside) does not stop
  // the others: the outputs waiting in it are bounded in bytes too.
  TFenetre fenetre(std::max<std::size_t>(1024, 64 * static_cast<std::size_t>(travailleurs)));
  TBudgetMemoire budget(memoire > 0 ? memoire : MemoireParDefaut());
  TAbandon abandon;
  std::atomic<bool> arret{false};
  std::atomic<int64_t> lues{0};
  int erreurLecture = 0;
  std::string raisonLecture;  // what stopped the reader, if not the system's read

  TSortieLot sortie;
  int64_t faits = 0, echecs = 0;
  std::vector<int64_t> lignesEchec;
  // The bytes of the outputs written, by task, given back to the budget a
  // few at a time: under one lock, not one per line.
  std::vector<std::pair<int64_t, int64_t>> rendus;
  rendus.reserve(LotEcrit);
  auto ecrit = [&](TResultatLigne& r) {
    // A file that cannot be written fails its line, with the reason.
    for (const auto& [nom, contenu] :
         {std::pair{&r.Listing, &r.OctetsListing}, std::pair{&r.Csv, &r.OctetsCsv}}) {
      if (nom->empty() || r.Echec) continue;
      std::string raison;
      if (!EcritFichier(*nom, *contenu, raison))
        TExecuteurLot::EcritErreur(r, MessageEchecEcriture(*nom, raison));
    }
    ++faits;
    if (r.Echec && ++echecs <= 5) lignesEchec.push_back(r.Numero);
    // On a refusal, what is in flight still drains, unwritten.
    if (sortie.Erreur() == 0 && !sortie.Ajoute(std::move(r.Json))) arret = true;
    // Its room given back once its bytes are, not before: a large output's
    // to the system too, since the next line may be another thread's,
    // which malloc would not give it.
    const int64_t rang = r.RangTache, compte = r.Compte;
    // Moved out and destroyed: assigning an empty one would keep the
    // strings' buffers, as std::string keeps its own on a short source.
    { const TResultatLigne ecrite = std::move(r); }
    if (compte > TravailGarde) malloc_trim(0);
    rendus.emplace_back(rang, compte);
    if (compte > TravailGarde || rendus.size() >= LotEcrit) budget.Rend(rendus);
    progression.Avance(faits);
  };

  // The workers' state first, so a thread that starts has nothing left to
  // allocate before its first task. The reader starts first, held until
  // the workers are there: without any, the main thread does it all.
  std::vector<std::unique_ptr<TTravailleur>> etats;
  for (int i = 0; i < travailleurs; ++i) etats.push_back(std::make_unique<TTravailleur>(budget));
  // Address space held back while the threads start: when the system
  // refuses one for want of room (ulimit -v), the work still has some.
  TReserveAdresses reserve;
  std::string refus;  // why the system refused a thread
  std::mutex verrouDepart;
  std::condition_variable depart;
  std::optional<bool> lire;  // under verrouDepart: whether the reader goes
  auto decide = [&](bool oui) {
    const std::lock_guard<std::mutex> v(verrouDepart);
    lire = oui;
    depart.notify_one();
  };
  std::thread lecture;
  try {
    lecture = std::thread([&] {
      // Named for top -H and perf.
      pthread_setname_np(pthread_self(), "batch-lecteur");
      {
        std::unique_lock<std::mutex> v(verrouDepart);
        depart.wait(v, [&] { return lire.has_value(); });
        if (!*lire) return;
      }
      try {
        Lit(
            lecteur, defauts, part, [&](std::list<TTache>& p) { file.Ajoute(p); },
            [&] { return file.Affamee(); }, fenetre, arret, lues, budget, erreurLecture);
      } catch (...) {
        // The list ends here: the lines read are done and written, and the
        // command says why it stopped.
        raisonLecture = RaisonException();
      }
      file.Ferme();
      fenetre.Ferme(INT64_MAX);
    });
  } catch (const std::system_error& e) {
    refus = RaisonSysteme(e.code().value());
  }
  std::vector<std::thread> fils;
  for (auto& etat : etats) {
    if (!lecture.joinable()) break;
    try {
      fils.emplace_back([&, t = etat.get()] {
        pthread_setname_np(pthread_self(), "batch-calcul");
        try {
          t->Travaille(file, fenetre);
        } catch (...) {
          abandon.Note(RaisonException());
          fenetre.Abandonne();
        }
      });
    } catch (const std::system_error& e) {
      refus = RaisonSysteme(e.code().value());
      break;
    }
  }
  reserve.Rend();
  if (lecture.joinable()) {
    decide(!fils.empty());
    if (fils.empty()) lecture.join();
  }
  if (fils.empty())
    std::cerr << "traject-cli batch : le système ne lance aucun fil de calcul (" << refus
              << ") ; les lignes sont faites une à une.\n";
  else if (static_cast<int>(fils.size()) < travailleurs)
    std::cerr << "traject-cli batch : " << Compte(static_cast<int64_t>(fils.size()), "fil")
              << " de calcul au lieu de " << travailleurs << " : le système n'en lance pas plus (" << refus
              << ").\n";

  TResultatLigne r;
  try {
    if (fils.empty()) {
      // Reading, work and output in turn, here.
      TTravailleur& seul = *etats.front();
      Lit(
          lecteur, defauts, part,
          [&](std::list<TTache>& paquet) {
            while (!paquet.empty()) {
              TTache tache = std::move(paquet.front());
              paquet.pop_front();
              seul.Fait(tache, fenetre);
              tache = TTache{};
              while (fenetre.PrendPret(r)) ecrit(r);
              budget.Rend(rendus);
            }
          },
          [] { return true; }, fenetre, arret, lues, budget, erreurLecture);
      while (fenetre.PrendPret(r)) ecrit(r);
      budget.Rend(rendus);
    } else {
      std::vector<TResultatLigne> lot;
      lot.reserve(LotEcrit);
      while (fenetre.Prend(lot, [&] { sortie.Vide(); })) {
        for (TResultatLigne& e : lot) ecrit(e);
        lot.clear();
        budget.Rend(rendus);
      }
    }
  } catch (...) {
    abandon.Note(RaisonException());
    fenetre.Abandonne();
  }
  if (const std::string raison = abandon.Raison(); !raison.empty()) {
    // The outputs done go out, past the lines that cannot be; the threads
    // still at work are left as they are.
    file.Ferme(true);
    try {
      while (fenetre.PrendRestant(r)) ecrit(r);
    } catch (...) {
    }
    sortie.Vide();
    progression.Efface();
    std::cerr << "traject-cli batch : arrêt, " << raison << " ; " << Compte(faits, "ligne")
              << (faits > 1 ? " écrites" : " écrite") << " avant l'arrêt.\n";
    std::_Exit(SortieFichier);
  }
  sortie.Vide();
  if (lecture.joinable()) lecture.join();
  for (auto& f : fils) f.join();
  if (fd != STDIN_FILENO) ::close(fd);
  progression.Efface();

  if (sortie.Erreur() != 0) {
    std::cerr << MessageEchecSortie(sortie.Erreur()) << "\n";
    return SortieFichier;
  }
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::cerr << Bilan(faits, echecs, lignesEchec, lues, secondes, part) << "\n";
  if (erreurLecture != 0 || !raisonLecture.empty()) {
    std::cerr << "traject-cli : lecture de « " << liste
              << " » interrompue : " << (erreurLecture != 0 ? RaisonSysteme(erreurLecture) : raisonLecture)
              << ".\n";
    return SortieFichier;
  }
  return echecs > 0 ? SortieEchecs : SortieOk;
}

}  // namespace traject::cli
