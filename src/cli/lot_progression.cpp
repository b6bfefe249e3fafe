// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_progression.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace traject::cli {

namespace {

// Composes the one-line progress display of a batch and paints it on standard error. Avance is the
// way in: it throttles the redraws, measures the time since construction and the terminal's width,
// and hands both to TexteProgression, which builds the line without any input or output. Dessinee_
// ties Avance to Efface, so that wiping writes nothing unless a line is showing. Durations are
// rounded up to whole seconds first, so 59.2 s reads "1 min 00 s".
std::string Duree(double s) {
  const auto n = static_cast<int64_t>(std::ceil(s));
  char t[32];
  if (n < 60)
    std::snprintf(t, sizeof t, "%lld s", static_cast<long long>(n));
  else if (n < 3600)
    std::snprintf(t, sizeof t, "%lld min %02lld s", static_cast<long long>(n / 60),
                  static_cast<long long>(n % 60));
  else
    std::snprintf(t, sizeof t, "%lld h %02lld min", static_cast<long long>(n / 3600),
                  static_cast<long long>(n / 60 % 60));
  return t;
}

// Falls back to 80 columns when standard error is no terminal or reports a width of zero.
int LargeurTerminal() {
  winsize w{};
  return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 ? w.ws_col : 80;
}

}  // namespace

std::string TexteProgression(int64_t faits, int64_t total, double secondes, int largeur) {
  // The count, then the rate, then the time left, as far as they fit.
  std::vector<std::string> parties;
  parties.push_back(std::to_string(faits) + (total >= 0 ? "/" + std::to_string(total) : "") +
                    (faits == 1 ? " ligne" : " lignes"));
  // Too early for a rate that means anything.
  if (secondes >= 0.5 && faits > 0) {
    const double debit = static_cast<double>(faits) / secondes;
    parties.push_back(std::to_string(static_cast<int64_t>(std::lround(debit))) + " lignes/s");
    // An unknown total of -1 fails this test, so no time left is announced.
    if (total >= faits) parties.push_back("reste " + Duree(static_cast<double>(total - faits) / debit));
  }
  const std::string pc = total > 0 ? std::to_string(std::min<int64_t>(100, faits * 100 / total)) + " % " : "";
  std::string texte = pc + parties[0];
  // Stops at the first part that does not fit, so the time left never shows without the rate.
  for (std::size_t i = 1;
       i < parties.size() && static_cast<int>(texte.size() + 2 + parties[i].size()) < largeur; ++i)
    texte += ", " + parties[i];
  // Keeps the last column free and counts three more for the brackets and the space. With 50 of
  // 200 lines in 10 s on 80 columns, the text takes 42, the bar gets 34 and 50 * 34 / 200 = 8 of
  // them are filled.
  const int barre = std::min<int>(40, largeur - 1 - static_cast<int>(texte.size()) - 3);
  if (total <= 0 || barre < 10) return texte.substr(0, static_cast<std::size_t>(std::max(largeur - 1, 0)));
  const int pleins = static_cast<int>(std::min<int64_t>(barre, faits * barre / total));
  return "[" + std::string(static_cast<std::size_t>(pleins), '#') +
         std::string(static_cast<std::size_t>(barre - pleins), '.') + "] " + texte;
}

TProgression::TProgression(bool active, int64_t total)
    : Active_(active), Total_(total), Debut_(std::chrono::steady_clock::now()), Dernier_(Debut_) {}

void TProgression::Avance(int64_t faits) {
  if (!Active_) return;
  const auto maintenant = std::chrono::steady_clock::now();
  // The first draw skips the delay, as does the first one after Efface.
  if (Dessinee_ && maintenant - Dernier_ < std::chrono::milliseconds(100)) return;
  Dernier_ = maintenant;
  const double secondes = std::chrono::duration<double>(maintenant - Debut_).count();
  // Back to the start of the line, the text, the rest of the line wiped.
  const std::string ligne = "\r" + TexteProgression(faits, Total_, secondes, LargeurTerminal()) + "\x1b[K";
  std::fputs(ligne.c_str(), stderr);
  std::fflush(stderr);
  Dessinee_ = true;
}

void TProgression::Efface() {
  if (!Dessinee_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  Dessinee_ = false;
}

}  // namespace traject::cli
