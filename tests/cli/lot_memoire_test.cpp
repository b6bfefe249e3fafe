// SPDX-License-Identifier: GPL-3.0-or-later
// batch's memory budget on its own: tasks wait for room and never hold
// more than it together, pictures no task holds make room, and the first
// task in the list's order always goes on.
#include "cli/lot_memoire.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "cli/lot_images.h"
#include "imageio/fichier_image.h"

namespace traject::cli {
namespace {

using namespace std::chrono_literals;

// A 24-bit picture of w x h in the folder, its bytes once loaded.
std::string Image(const QTemporaryDir& d, const char* nom, int w, int h) {
  const TImage24 image(w, h, clJaune);
  std::string raison;
  const std::string chemin = d.filePath(QString::fromUtf8(nom)).toStdString();
  EXPECT_TRUE(SauveBmp24(image.Vue(), chemin, raison)) << raison;
  return chemin;
}

TEST(TailleMemoire, WhatMemoireTakes) {
  struct TCas {
    const char* Texte;
    int64_t Octets;  // 0: refused
  };
  const TCas cas[] = {
      {"123456789", 123456789},
      {"500M", int64_t{500} << 20},
      {"8G", int64_t{8} << 30},
      {"8g", int64_t{8} << 30},
      {"8GiB", int64_t{8} << 30},
      {"8GB", int64_t{8} << 30},
      {"8Go", int64_t{8} << 30},
      {"1.5G", int64_t{3} << 29},
      {"64K", 65536},
      {"2T", int64_t{2} << 40},
      {"0", 0},
      {"0G", 0},
      {"", 0},
      {"G", 0},
      {"-1G", 0},
      {"1.5", 0},
      {"1..5G", 0},
      {".5G", 0},
      {"8 G", 0},
      {"8X", 0},
      {"8Gx", 0},
      {"99999999999T", 0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Texte);
    int64_t n = -1;
    EXPECT_EQ(LitTailleMemoire(c.Texte, n), c.Octets > 0);
    if (c.Octets > 0) {
      EXPECT_EQ(n, c.Octets);
    }
  }
  for (const auto& [n, texte] : std::vector<std::pair<int64_t, std::string>>{{1, "1 octet"},
                                                                             {1000, "1000 octets"},
                                                                             {1536, "1,5 Kio"},
                                                                             {int64_t{300} << 20, "300 Mio"},
                                                                             {int64_t{3} << 29, "1,5 Gio"}})
    EXPECT_EQ(TexteOctets(n), texte);
  EXPECT_GT(MemoireParDefaut(), 0);
}

// Threads taking and giving back random shares, on pictures they load:
// together they never hold more than the budget, and all get through.
TEST(BudgetMemoire, TasksWaitForRoomAndNeverPassTheBudget) {
  QTemporaryDir d;
  std::atomic<int64_t> lues{0};
  // Room for the four pictures, or for two and the most a task takes.
  constexpr int64_t Total = 600000;
  TBudgetMemoire budget(Total);
  std::vector<std::shared_ptr<TImageLot>> images;
  for (const char* nom : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"})
    images.push_back(std::make_shared<TImageLot>(Image(d, nom, 200, 200), lues, &budget));  // 120 000 bytes
  std::mutex ordre;
  int64_t rang = 0;
  std::atomic<int> faites{0};
  std::vector<std::thread> fils;
  for (int t = 0; t < 8; ++t)
    fils.emplace_back([&, t] {
      std::mt19937 hasard(static_cast<unsigned>(t));
      for (int i = 0; i < 50; ++i) {
        TImageLot& image = *images[hasard() % images.size()];
        const int64_t travail = static_cast<int64_t>(hasard() % 250000);
        int64_t r;
        {
          // As the reader makes tasks: in order, each known before it is taken.
          const std::lock_guard<std::mutex> v(ordre);
          r = rang++;
          budget.Annonce(r);
        }
        budget.Prend(r, travail, image, 200000);
        const TImageLue* q = nullptr;
        const std::string* erreur = nullptr;
        EXPECT_TRUE(image.Charge(q, erreur));
        EXPECT_EQ(q->Largeur(), 200);
        budget.Libere(r, travail, image);
        budget.Termine(r);
        ++faites;
      }
    });
  for (auto& f : fils) f.join();
  EXPECT_EQ(faites, 400);
  EXPECT_LE(budget.Pic(), Total);
  EXPECT_GT(lues, 4) << "pictures let go to make room were read again";
  images.clear();
  EXPECT_EQ(budget.Pris(), 0) << "everything given back";
}

// A picture no task holds goes when a task needs its room; the one a
// task holds stays. The first task in order takes the room its output
// needs, past the budget; a later one waits for it, and for its output
// to be written.
TEST(BudgetMemoire, IdlePicturesMakeRoomAndTheFirstTaskGoesOn) {
  QTemporaryDir d;
  std::atomic<int64_t> lues{0};
  TBudgetMemoire budget(400000);
  auto a = std::make_shared<TImageLot>(Image(d, "a.bmp", 200, 200), lues, &budget);
  auto b = std::make_shared<TImageLot>(Image(d, "b.bmp", 200, 200), lues, &budget);
  const TImageLue* q = nullptr;
  const std::string* erreur = nullptr;
  for (int64_t r = 0; r < 4; ++r) budget.Annonce(r);
  budget.Prend(0, 100000, *a, 200000);
  ASSERT_TRUE(a->Charge(q, erreur));
  EXPECT_EQ(budget.Pris(), 100000 + 120000);
  budget.Libere(0, 100000, *a);
  budget.Termine(0);
  EXPECT_EQ(budget.Pris(), 120000) << "a stays loaded, held by no task";
  budget.Prend(1, 150000, *b, 200000);  // a must go for it
  EXPECT_EQ(budget.Pris(), 150000 + 200000);
  ASSERT_TRUE(b->Charge(q, erreur));
  EXPECT_EQ(lues, 2);

  // Task 1 is the first at work: its output passes the budget at once.
  budget.Grandit(1, 300000);
  EXPECT_EQ(budget.Pris(), 150000 + 120000 + 300000);
  // Task 2, after it, waits while task 1 works, then until task 1's output
  // is written: the writer frees it without task 2.
  std::atomic<bool> passe{false};
  std::thread apres([&] {
    budget.Prend(2, 100000, *b, 200000);
    passe = true;
    budget.Libere(2, 100000, *b);
    budget.Termine(2);
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(passe);
  budget.Libere(1, 150000, *b);
  budget.Termine(1);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(passe) << "task 1's output still holds its room";
  budget.Rend(1, 300000);
  apres.join();
  EXPECT_TRUE(passe);
  EXPECT_EQ(budget.Pris(), 120000) << "b alone, loaded";
  budget.Prend(3, 0, *a, 200000);
  ASSERT_TRUE(a->Charge(q, erreur));  // let go, so read again
  budget.Libere(3, 0, *a);
  EXPECT_EQ(lues, 3);
}

}  // namespace
}  // namespace traject::cli
