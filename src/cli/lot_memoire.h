// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory a batch may hold (--memoire): the pictures in flight, the work
// of the lines on them and the outputs they make until written out.
//
// A task of lines on one picture takes its share before it starts, and
// waits while the tasks at work hold too much; a picture no task works on
// is let go to make room, and read again when a line needs it. Outputs
// are counted as they grow, until the writer has written them. Only the
// first task not done in the list's order (the writer waits for its lines
// before any later one) may pass the budget, and only when nothing it
// could wait for is left: no output before it still to be written, no
// task at work that is not itself waiting for room. Every other task
// waits, so the first one always goes on. A line that cannot fit even
// alone fails.
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/lot_requete.h"
#include "cli/verrou_actif.h"

namespace traject::cli {

class TImageLot;

// The room a line needs, in bytes, from its picture's size: the picture
// while it is read (the file, and the decoder's pixels beside ours) and
// the engine's work on it. The output is counted as it is made.
int64_t OctetsLecture(int64_t largeur, int64_t hauteur, int64_t octetsFichier);
int64_t OctetsTravail(const TRequete& q, int64_t largeur, int64_t hauteur);

// "1,5 Gio", "300 Mio", "12 Kio", "800 octets"
std::string TexteOctets(int64_t n);

// --memoire's value: bytes, or a number with K, M, G or T (powers of 1024,
// "Gi", "GB", "Go" and a decimal point taken too). False for anything else,
// zero included.
bool LitTailleMemoire(std::string_view texte, int64_t& octets);

// Most of the memory this process may use: three quarters of the physical
// memory, of its control group's limit and of its address-space limit,
// whichever is least.
int64_t MemoireParDefaut();

class TBudgetMemoire {
 public:
  explicit TBudgetMemoire(int64_t total) : Total_(total) {}
  TBudgetMemoire(const TBudgetMemoire&) = delete;
  TBudgetMemoire& operator=(const TBudgetMemoire&) = delete;

  int64_t Total() const { return Total_; }

  // A task of lines from rank rang exists, from when it is read until
  // Termine: the first one not done is the one that goes on.
  void Annonce(int64_t rang);
  // The same for each of rangs, under one lock; rangs is emptied.
  void Annonce(std::vector<int64_t>& rangs);
  void Termine(int64_t rang);

  // Before the task whose first line has rank rang works on image: travail
  // bytes for its work, and lecture for reading the picture when no task
  // has read it or is about to. Returns once there is room, the tasks
  // ahead in the list's order served first; image is then held loaded
  // (or to be loaded) until Libere.
  void Prend(int64_t rang, int64_t travail, TImageLot& image, int64_t lecture);
  // n more bytes of output for the task at work of rank rang; they stay
  // taken until Rend.
  void Grandit(int64_t rang, int64_t n);
  // The task is done: its work's bytes back and its picture free to be
  // let go.
  void Libere(int64_t rang, int64_t travail, TImageLot& image);
  // Libere, when image is not null, then Termine, under one lock: the
  // end of a task.
  void Termine(int64_t rang, int64_t travail, TImageLot* image);
  // n bytes of the outputs of the task of rank rang written, or dropped.
  void Rend(int64_t rang, int64_t n);
  // The same for each (rang, n), under one lock; rendus is emptied.
  void Rend(std::vector<std::pair<int64_t, int64_t>>& rendus);

  // The most taken at once so far, for tests.
  int64_t Pic() const;
  int64_t Pris() const;

 private:
  friend class TImageLot;
  // From TImageLot: the load is done, garde bytes kept (0 if it failed).
  void Chargee(TImageLot& image, int64_t garde);
  // From TImageLot's destructor: whatever it held comes back.
  void Oublie(TImageLot& image);
  // Lets go of a picture no task holds, other than garde; false if none.
  bool Evince(const TImageLot* garde);
  void Ajoute(int64_t n);
  void Retire(int64_t rang, int64_t n);                        // Rend's work, under the lock
  void Rend(int64_t rang, int64_t travail, TImageLot& image);  // Libere's
  // Whether the task of rank rang must wait for besoin bytes, pictures no
  // task holds let go first (not garde).
  bool Attend(int64_t rang, int64_t besoin, const TImageLot* garde);

  const int64_t Total_;
  mutable TVerrouActif Verrou_;
  std::condition_variable_any Condition_;
  int Attentes_ = 0;  // threads waiting on Condition_
  void Reveille();    // them, if any
  int64_t Pris_ = 0, Pic_ = 0;
  std::set<int64_t> Annoncees_, EnAttente_;  // tasks not done; those waiting in Prend
  std::set<int64_t> AuTravail_, Bloquees_;   // from Prend to Libere; those waiting in Grandit
  std::map<int64_t, int64_t> Sorties_;       // outputs not written yet, by their task's rank
  std::list<TImageLot*> AuRepos_;            // loaded, held by no task: the oldest first
};

}  // namespace traject::cli
