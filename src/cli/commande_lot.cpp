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
// lines and pictures in flight, never the list's length.
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QFile>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

#include "cli/commandes.h"
#include "cli/executions.h"
#include "cli/lot_entree.h"
#include "cli/lot_images.h"
#include "cli/lot_progression.h"
#include "cli/lot_requete.h"
#include "cli/sortie_trace.h"
#include "cli/texte_decimal.h"
#include "imageio/ecriture_fichier.h"
#include "imageio/fichier_image.h"
#include "imageio/vue_image.h"

namespace traject::cli {

namespace {

constexpr std::size_t LignesParTache = 16;
constexpr std::size_t LongueurMaximale = std::size_t{1} << 20;  // of a line of the list
// Outputs waiting for a slower line before them: past this, reading waits.
constexpr std::size_t OctetsEnAttente = std::size_t{256} << 20;

struct TLigneLot {
  int64_t Numero = 0;  // in the list, from 1
  int64_t Rang = 0;    // in the output, from 0
  std::string Erreur;  // set: the line fails as it is written
  TRequete Requete;
};

struct TTache {
  std::shared_ptr<TImageLot> Image;  // null while no line of it needs one
  std::vector<TLigneLot> Lignes;
};

struct TResultatLigne {
  std::string Json;  // the output line, its line feed included
  bool Echec = false;
  int64_t Numero = 0;
  std::string Listing, OctetsListing;  // files to write before the line goes out
  std::string Csv, OctetsCsv;
  std::size_t Octets() const { return Json.size() + OctetsListing.size() + OctetsCsv.size(); }
};

// The outputs in flight, by rank, in a ring.
class TFenetre {
 public:
  explicit TFenetre(std::size_t taille) : Cases_(taille) {}

  bool Libre() {
    const std::lock_guard<std::mutex> v(Verrou_);
    return PlaceLibre();
  }
  int64_t Reserve() {
    std::unique_lock<std::mutex> v(Verrou_);
    if (!PlaceLibre()) {
      // Until half the window is free: woken once for many lines, not for
      // each line written.
      LecteurAttend_ = true;
      PourLecteur_.wait(v, [&] { return MoitieLibre(); });
      LecteurAttend_ = false;
    }
    return Distribues_++;
  }
  void Ferme() {
    const std::lock_guard<std::mutex> v(Verrou_);
    Ferme_ = true;
    PourEcrivain_.notify_one();
  }
  // A task's outputs, by rank, under one lock and at most one wake-up.
  void Depose(std::vector<std::pair<int64_t, TResultatLigne>>& resultats) {
    const std::lock_guard<std::mutex> v(Verrou_);
    bool attendu = false;
    for (auto& [rang, r] : resultats) {
      Octets_ += r.Octets();
      Cases_[static_cast<std::size_t>(rang) % Cases_.size()] = std::move(r);
      attendu |= rang == Prochain_;
    }
    resultats.clear();
    if (attendu) PourEcrivain_.notify_one();
  }
  // The next output in order, false once all are out. avantAttente runs,
  // the lock released, when it is not there yet.
  template <class F>
  bool Prend(TResultatLigne& r, F&& avantAttente) {
    std::unique_lock<std::mutex> v(Verrou_);
    auto pret = [&] { return Case().has_value() || (Ferme_ && Prochain_ == Distribues_); };
    if (!pret()) {
      v.unlock();
      avantAttente();
      v.lock();
      PourEcrivain_.wait(v, pret);
    }
    if (!Case()) return false;
    r = std::move(*Case());
    Case().reset();
    Octets_ -= r.Octets();
    ++Prochain_;
    if (LecteurAttend_ && MoitieLibre()) PourLecteur_.notify_one();
    return true;
  }

 private:
  bool PlaceLibre() const {
    return Distribues_ - Prochain_ < static_cast<int64_t>(Cases_.size()) && Octets_ <= OctetsEnAttente;
  }
  bool MoitieLibre() const {
    return Distribues_ - Prochain_ <= static_cast<int64_t>(Cases_.size() / 2) &&
           Octets_ <= OctetsEnAttente / 2;
  }
  std::optional<TResultatLigne>& Case() {
    return Cases_[static_cast<std::size_t>(Prochain_) % Cases_.size()];
  }

  std::mutex Verrou_;
  std::condition_variable PourLecteur_, PourEcrivain_;
  std::vector<std::optional<TResultatLigne>> Cases_;
  int64_t Prochain_ = 0, Distribues_ = 0;
  std::size_t Octets_ = 0;
  bool Ferme_ = false, LecteurAttend_ = false;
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

class TFileTaches {
 public:
  void Ajoute(TTache&& t) {
    const std::lock_guard<std::mutex> v(Verrou_);
    Taches_.push_back(std::move(t));
    Condition_.notify_one();
  }
  void Ferme() {
    const std::lock_guard<std::mutex> v(Verrou_);
    Ferme_ = true;
    Condition_.notify_all();
  }
  bool Prend(TTache& t) {
    std::unique_lock<std::mutex> v(Verrou_);
    Condition_.wait(v, [&] { return !Taches_.empty() || Ferme_; });
    if (Taches_.empty()) return false;
    t = std::move(Taches_.front());
    Taches_.pop_front();
    return true;
  }

 private:
  std::mutex Verrou_;
  std::condition_variable Condition_;
  std::deque<TTache> Taches_;
  bool Ferme_ = false;
};

std::string Point(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// A worker thread: engine objects and an output buffer of its own, kept from
// line to line.
class TTravailleur {
 public:
  void Travaille(TFileTaches& file, TFenetre& fenetre);
  // The output line of an error.
  static void EcritErreur(TResultatLigne& r, std::string_view erreur);

 private:
  void Trace(TResultatLigne& r, const TRequete& q, const TVueImage& bmp);
  void Toutes(TResultatLigne& r, const TRequete& q, const TVueImage& bmp);
  // {"line":k, as every output line starts
  void Debut(const TResultatLigne& r) {
    Tampon_.clear();
    Sortie_.Brut("{\"line\":");
    Sortie_.Entier(r.Numero);
  }
  void Fin(TResultatLigne& r) {
    Sortie_.Brut("}\n");
    Sortie_.Termine();
    // The buffer goes with the line rather than a copy of it; the next one
    // takes a block of its size, as the writer gives them back to malloc.
    const std::size_t capacite = Tampon_.capacity();
    r.Json.swap(Tampon_);
    Tampon_.clear();
    Tampon_.reserve(capacite);
  }

  TExecutionToutes Toutes_;
  TExecutionTrace Clic_;
  std::string Tampon_;
  TSortieJson Sortie_{Tampon_};
  std::vector<std::pair<int64_t, TResultatLigne>> Resultats_;
};

void TTravailleur::EcritErreur(TResultatLigne& r, std::string_view erreur) {
  r.Json.clear();
  TSortieJson s(r.Json, 256);
  s.Brut("{\"line\":");
  s.Entier(r.Numero);
  s.Brut(",\"erreur\":");
  s.Texte(erreur);
  s.Brut("}\n");
  s.Termine();
  r.Echec = true;
}

void TTravailleur::Trace(TResultatLigne& r, const TRequete& q, const TVueImage& bmp) {
  // The square around the point must meet the picture, as it may beside it.
  if (q.x < -1 || q.y < -1 || q.x > bmp.Largeur || q.y > bmp.Hauteur) {
    EcritErreur(r, "le point " + Point(q.x, q.y) + " est hors de l'image (" + std::to_string(bmp.Largeur) +
                       " x " + std::to_string(bmp.Hauteur) + ")");
    return;
  }
  Execute(Clic_, bmp, q.x, q.y, q.Options);
  Debut(r);
  if (!Clic_.Trouvee) {
    // trace's own answer, and why the line failed.
    Sortie_.Brut(",\"colour\":null,\"erreur\":");
    Sortie_.Texte("aucune couleur autour du point " + Point(q.x, q.y));
    if (Clic_.Suivi.Suivi == TSuivi::Etendu) {
      TSuiviSortie sansTrait = Clic_.Suivi;
      sansTrait.Prepare = false;  // no stroke, no width
      EcritChampsSuivi(Sortie_, Clic_.Resultat, sansTrait);
    }
    r.Echec = true;
  } else {
    Sortie_.Caractere(',');
    EcritChampsTrace(Sortie_, Clic_.Couleur, Clic_.Resultat, Clic_.Rapports, Clic_.Numeriseur.Trajectoire);
    EcritChampsSuivi(Sortie_, Clic_.Resultat, Clic_.Suivi);
    if (!q.Options.Listing.empty()) {
      r.Listing = q.Options.Listing;
      r.OctetsListing = Clic_.Numeriseur.Trajectoire.Listing.TexteWindows1252();
    }
    if (!q.Options.Csv.empty()) {
      r.Csv = q.Options.Csv;
      r.OctetsCsv = TexteCsv(Clic_.Resultat.Points);
    }
  }
  Fin(r);
}

void TTravailleur::Toutes(TResultatLigne& r, const TRequete& q, const TVueImage& bmp) {
  Debut(r);
  Sortie_.Brut(",\"trajectoires\":[");
  bool premiere = true;
  const TSuiviSortie suivi = SuiviToutes(q.Options, bmp);
  ExecuteToutes(Toutes_, bmp, q.Options, [&](const TTrajectoireTrouvee& t) {
    if (!premiere) Sortie_.Caractere(',');
    premiere = false;
    EcritTrouvee(Sortie_, t, suivi);
  });
  Sortie_.Brut("]");
  Fin(r);
}

void TTravailleur::Travaille(TFileTaches& file, TFenetre& fenetre) {
  TTache t;
  while (file.Prend(t)) {
    const QImage* image = nullptr;
    const std::string* erreurImage = nullptr;
    bool lue = false, chargee = false;
    for (TLigneLot& l : t.Lignes) {
      TResultatLigne r;
      r.Numero = l.Numero;
      if (l.Erreur.empty() && !chargee) {
        lue = t.Image->Charge(image, erreurImage);
        chargee = true;
      }
      try {
        if (!l.Erreur.empty())
          EcritErreur(r, l.Erreur);
        else if (!lue)
          EcritErreur(r, *erreurImage);
        else if (l.Requete.Toutes)
          Toutes(r, l.Requete, VueDe(*image));
        else
          Trace(r, l.Requete, VueDe(*image));
      } catch (const std::bad_alloc&) {
        // This line alone: the engine starts afresh on the next.
        r = TResultatLigne{};
        r.Numero = l.Numero;
        EcritErreur(r, "mémoire insuffisante pour cette ligne");
      }
      Resultats_.emplace_back(l.Rang, std::move(r));
    }
    fenetre.Depose(Resultats_);
    t = TTache{};  // the picture goes once no other task holds it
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

// The lines of the list, parsed and grouped into tasks; ends the file and
// the window. erreur: the system's error number if reading failed.
void Lit(TLecteurLignes& lecteur, const TOptions& defauts, TPart part, TFileTaches& file, TFenetre& fenetre,
         const std::atomic<bool>& arret, std::atomic<int64_t>& lues, int& erreur) {
  TImagesEnVol images(lues);
  std::shared_ptr<TImageLot> derniere;
  TTache courante;
  auto envoie = [&] {
    if (!courante.Lignes.empty()) file.Ajoute(std::move(courante));
    courante = TTache{};
  };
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
      LitRequete(texte, defauts, l.Requete, l.Erreur);
    const bool image = l.Erreur.empty();
    // The window waits for lines already read: they must be at work first.
    if (!fenetre.Libre() || courante.Lignes.size() >= LignesParTache ||
        (image && courante.Image && courante.Image->Chemin() != l.Requete.Image))
      envoie();
    if (image && !courante.Image) {
      // The last picture named stays while the lines name it, however many
      // tasks they make and however fast those end: it is loaded once.
      if (!derniere || derniere->Chemin() != l.Requete.Image) derniere = images.Prend(l.Requete.Image);
      courante.Image = derniere;
    }
    l.Rang = fenetre.Reserve();
    courante.Lignes.push_back(std::move(l));
  }
  envoie();
  file.Ferme();
  fenetre.Ferme();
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
    } else if (a.rfind("--", 0) == 0) {
      if (!LitOption(args, i, pLot, defauts, pourquoi)) return Usage(pourquoi);
    } else {
      positions.push_back(a);
    }
  }
  if (positions.size() != 1)
    return Usage("batch attend LISTE (un fichier de lignes JSON, ou - pour l'entrée standard)");
  const std::string& liste = positions[0];
  const QString nomListe = QFile::decodeName(QByteArray::fromStdString(liste));

  int fd = STDIN_FILENO;
  if (liste != "-") {
    fd = ::open(liste.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    QString raison;
    if (fd < 0)
      raison = errno == ENOENT ? QStringLiteral("fichier introuvable") : RaisonSysteme(errno);
    else if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
      raison = QStringLiteral("c'est un dossier, pas un fichier");
    if (!raison.isEmpty()) {
      if (fd >= 0) ::close(fd);
      std::cerr << MessageEchecLecture(nomListe, raison).toStdString() << "\n";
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

  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  TProgression progression(terminal, terminal ? CompteLignes(liste, part) : -1);
  const auto debut = std::chrono::steady_clock::now();

  TLecteurLignes lecteur(fd, LongueurMaximale);
  TFileTaches file;
  // Wide enough that a line held up for a few milliseconds (a slow disk, a thread put aside) does not stop
  // the others: the outputs waiting in it are bounded in bytes too.
  TFenetre fenetre(std::max<std::size_t>(1024, 64 * static_cast<std::size_t>(travailleurs)));
  std::atomic<bool> arret{false};
  std::atomic<int64_t> lues{0};
  int erreurLecture = 0;
  std::thread lecture([&] { Lit(lecteur, defauts, part, file, fenetre, arret, lues, erreurLecture); });
  std::vector<std::thread> fils;
  for (int i = 0; i < travailleurs; ++i)
    fils.emplace_back([&] {
      // Its buffers are as large as its largest line, for as long as it runs.
      auto travailleur = std::make_unique<TTravailleur>();
      travailleur->Travaille(file, fenetre);
    });

  TSortieLot sortie;
  int64_t faits = 0, echecs = 0;
  std::vector<int64_t> lignesEchec;
  TResultatLigne r;
  while (fenetre.Prend(r, [&] { sortie.Vide(); })) {
    // A file that cannot be written fails its line, with the reason.
    for (const auto& [nom, contenu] :
         {std::pair{&r.Listing, &r.OctetsListing}, std::pair{&r.Csv, &r.OctetsCsv}}) {
      if (nom->empty() || r.Echec) continue;
      const QString chemin = QFile::decodeName(QByteArray::fromStdString(*nom));
      QString raison;
      const QByteArray octets(contenu->data(), static_cast<qsizetype>(contenu->size()));
      if (!EcritFichier(chemin, octets, raison))
        TTravailleur::EcritErreur(r, MessageEchecEcriture(chemin, raison).toStdString());
    }
    ++faits;
    if (r.Echec && ++echecs <= 5) lignesEchec.push_back(r.Numero);
    // On a refusal, what is in flight still drains, unwritten.
    if (sortie.Erreur() == 0 && !sortie.Ajoute(std::move(r.Json))) arret = true;
    progression.Avance(faits);
  }
  sortie.Vide();
  lecture.join();
  for (auto& f : fils) f.join();
  if (fd != STDIN_FILENO) ::close(fd);
  progression.Efface();

  if (sortie.Erreur() != 0) {
    std::cerr << MessageEchecSortie(sortie.Erreur()) << "\n";
    return SortieFichier;
  }
  const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::cerr << Bilan(faits, echecs, lignesEchec, lues, secondes, part) << "\n";
  if (erreurLecture != 0) {
    std::cerr << "traject-cli : lecture de « " << liste
              << " » interrompue : " << RaisonSysteme(erreurLecture).toStdString() << ".\n";
    return SortieFichier;
  }
  return echecs > 0 ? SortieEchecs : SortieOk;
}

}  // namespace traject::cli
