// SPDX-License-Identifier: GPL-3.0-or-later
// How often the extended following gives back the stroke clicked, on the
// seeded one-pixel cases of tests/common/cas_suivi, on the demonstration
// pages and on one-pixel curves from real pictures (bench/courbes_reelles.py).
// Every click goes through the engine's one door as `traject-cli trace
// --etendu` does (NumeriseEtendu, tolerance 0), or straight to the walk
// with --porte suivi (as trace-all without a tolerance). The judge is
// tests/common/cas_suivi/jugement.h.
//
// Seeds: tune on 0-999 (the default), report on 10000-10999, never the
// other way round.
//
// Usage: mesure_suivi [--genres G,G,...] [--graines A-B] [--clics N|tous]
//                     [--porte etendu|suivi] [--tolerance N] [--fond noir|blanc]
//                     [--reel FICHIER] [--fils N] [--details N]
//        mesure_suivi --image GENRE GRAINE FICHIER.png   (writes one case)
//        mesure_suivi [--porte ...] [--reel F] --montre GENRE|reel GRAINE X Y   (one click, drawn)
// Kinds: etoile lissajous rose limacon huit pointe peigne main croisement,
// and pages; with --reel, coins croisements embranchements. By default
// every generated kind and the pages.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/cas_suivi/generateur.h"
#include "common/cas_suivi/jugement.h"
#include "common/cas_suivi/pages.h"
#include "common/cas_suivi/reels.h"
#include "common/cas_suivi/traits_tires.h"
#include "demos/canevas.h"
#include "numerisation/numerise.h"
#include "raster/rapports_enregistres.h"

namespace {

using namespace traject;
using namespace traject::test;

enum class TPorte { Etendu, Suivi };

struct TOptions {
  std::vector<TGenreCas> Genres;
  bool Pages = false;
  std::string Reel;
  uint64_t De = 0, A = 999;
  int Clics = 8;  // per case; 0: every pixel of its strokes
  TPorte Porte = TPorte::Etendu;
  int Tolerance = 0;
  bool FondBlanc = false;
  unsigned Fils = 8;
  int Details = 0;  // failures shown per kind
};

// What one click gave.
struct TClic {
  TPoint Clic;
  int Trait = -1;
  bool Entier = false, UneFois = false, Route = false, Fond = false, BoutsVrais = false, Aminci = false;
  bool Dent = false;  // on a comb's tooth
  std::string Pourquoi;
};

struct TMesureCas {
  TGenreCas Genre = TGenreCas::Etoile;
  std::string Nom;
  double Angle = 0;
  std::vector<std::string> NomsTraits;  // the pages' figures
  std::vector<TClic> Clics;
};

// The clicks of a case: every pixel of its strokes, or n of them drawn
// from its seed, in reading order.
std::vector<TPoint> Clics(const TCasSuivi& c, int n) {
  std::vector<TPoint> tous;
  for (const TTraitCas& t : c.Traits) tous.insert(tous.end(), t.Pixels.begin(), t.Pixels.end());
  const auto avant = [](TPoint a, TPoint b) { return a.y < b.y || (a.y == b.y && a.x < b.x); };
  std::sort(tous.begin(), tous.end(), avant);
  tous.erase(std::unique(tous.begin(), tous.end()), tous.end());
  if (n <= 0 || static_cast<std::size_t>(n) >= tous.size()) return tous;
  TAleaSuivi a{c.Graine ^ 0x6A09E667F3BCC909ull};
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i)
    std::swap(tous[i], tous[i + a() % (tous.size() - i)]);
  tous.resize(static_cast<std::size_t>(n));
  std::sort(tous.begin(), tous.end(), avant);
  return tous;
}

TMesureCas Mesure(const TCasSuivi& c, const TOptions& o) {
  TMesureCas m{c.Genre, c.Nom, c.Angle, {}, {}};
  for (const TTraitCas& t : c.Traits) m.NomsTraits.push_back(t.Nom);
  const TImage24 blanc = o.FondBlanc ? SurFondBlanc(c.Image) : TImage24();
  const TVueImage vue = o.FondBlanc ? blanc.Vue() : c.Image.Vue();
  TRapportsEnregistres r;
  TNumeriseur n(r);
  for (const TPoint p : Clics(c, c.Genre == TGenreCas::Page ? 0 : o.Clics)) {
    // As a fresh command starts.
    r = TRapportsEnregistres{};
    n.Traceur.DirSuiv = n.Traceur.DirAnte = Station;
    const TResultat res = o.Porte == TPorte::Etendu
                              ? n.NumeriseEtendu(vue, p.x, p.y, o.Tolerance)
                              : n.Numerise(vue, CouleurDuClic(vue, p.x, p.y), p.x, p.y, TSuivi::Etendu);
    const TJugement j = Juge(c, p, res.Points);
    const bool dent = j.Trait >= 0 && c.Traits[static_cast<std::size_t>(j.Trait)].Dent;
    m.Clics.push_back(
        {p, j.Trait, j.Entier, j.UneFois, j.Route, j.Fond, j.BoutsVrais, res.Aminci, dent, j.Pourquoi});
  }
  return m;
}

// Runs f(i) for i from 0 to n - 1 on the threads, each result in its place.
template <class F>
std::vector<TMesureCas> EnParallele(std::size_t n, unsigned fils, F f) {
  std::vector<TMesureCas> r(n);
  std::atomic<std::size_t> suivant{0};
  std::vector<std::thread> t;
  for (unsigned k = 0; k < std::max(1u, fils); ++k)
    t.emplace_back([&] {
      for (std::size_t i; (i = suivant++) < n;) r[i] = f(i);
    });
  for (auto& x : t) x.join();
  return r;
}

struct TBilan {
  long Cas = 0, Clics = 0, Entiers = 0, UneFois = 0, Route = 0, Fond = 0, BoutsVrais = 0, Aminci = 0;
  void Ajoute(const TClic& c) {
    ++Clics;
    Entiers += c.Entier;
    UneFois += c.UneFois;
    Route += c.Route;
    Fond += c.Fond;
    BoutsVrais += c.BoutsVrais;
    Aminci += c.Aminci;
  }
};

double Pour(long a, long b) { return b ? 100.0 * static_cast<double>(a) / static_cast<double>(b) : 0; }

std::string Taux(long a, long b) {
  char t[32];
  std::snprintf(t, sizeof t, "%.1f %%", Pour(a, b));
  return t;
}

void Details(const std::vector<TMesureCas>& mesures, TGenreCas genre, int combien, bool bouts = false) {
  int montres = 0;
  for (const TMesureCas& m : mesures) {
    if (m.Genre != genre) continue;
    for (const TClic& c : m.Clics) {
      if (montres >= combien) return;
      if (c.Dent || (bouts ? c.BoutsVrais : c.Entier)) continue;
      std::printf("  %s, clic (%d, %d) : %s\n", m.Nom.c_str(), c.Clic.x, c.Clic.y,
                  bouts ? "ne finit pas sur un vrai bout" : c.Pourquoi.c_str());
      ++montres;
    }
  }
}

void ImprimeTires(const std::vector<TMesureCas>& mesures, const TOptions& o) {
  std::map<TGenreCas, TBilan> bilans;
  TBilan total, bandes[3], dents;
  for (const TMesureCas& m : mesures) {
    TBilan& b = bilans[m.Genre];
    ++b.Cas;
    ++total.Cas;
    for (const TClic& c : m.Clics) {
      if (c.Dent) {
        dents.Ajoute(c);
        continue;
      }
      b.Ajoute(c);
      total.Ajoute(c);
      if (m.Genre == TGenreCas::Croisement) bandes[m.Angle < 10 ? 0 : m.Angle > 170 ? 2 : 1].Ajoute(c);
    }
  }
  std::printf(
      "\n| Genre | Cas | Clics | Entiers | Une fois | Route juste | Avec du fond | Amincis "
      "|\n|---|---|---|---|---|---|---|---|\n");
  const auto ligne = [](const char* nom, const TBilan& b) {
    std::printf("| %s | %ld | %ld | %.1f %% | %.1f %% | %.1f %% | %.1f %% | %.1f %% |\n", nom, b.Cas, b.Clics,
                Pour(b.Entiers, b.Clics), Pour(b.UneFois, b.Clics), Pour(b.Route, b.Clics),
                Pour(b.Fond, b.Clics), Pour(b.Aminci, b.Clics));
  };
  for (const auto& [genre, b] : bilans) ligne(std::string(NomGenre(genre)).c_str(), b);
  if (bilans.count(TGenreCas::Croisement)) {
    ligne("croisement 3-10°", bandes[0]);
    ligne("croisement 10-170°", bandes[1]);
    ligne("croisement 170-177°", bandes[2]);
  }
  ligne("total", total);
  if (dents.Clics) ligne("peigne, clics sur les dents (à part)", dents);
  if (o.Details > 0)
    for (const auto& [genre, b] : bilans)
      if (b.Entiers < b.Clics) {
        std::printf("\nÉchecs, %s :\n", std::string(NomGenre(genre)).c_str());
        Details(mesures, genre, o.Details);
      }
}

// A page's figure is whole when every click on it gives it whole once.
void ImprimePages(const std::vector<TMesureCas>& mesures) {
  int figures = 0, entieres = 0, entieresUneFois = 0;
  std::printf("\n| Page | Figure | Clics entiers | Une fois |\n|---|---|---|---|\n");
  for (const TMesureCas& m : mesures) {
    std::vector<TBilan> parTrait(m.NomsTraits.size());
    // A click belongs to the figure it was made on: the first under it.
    for (const TClic& c : m.Clics)
      if (c.Trait >= 0) parTrait[static_cast<std::size_t>(c.Trait)].Ajoute(c);
    for (std::size_t t = 0; t < m.NomsTraits.size(); ++t) {
      const TBilan& b = parTrait[t];
      ++figures;
      entieres += b.Entiers == b.Clics;
      entieresUneFois += b.UneFois == b.Clics;
      if (b.UneFois < b.Clics)
        std::printf("| %s | %s | %ld de %ld | %ld de %ld |\n", m.Nom.c_str(), m.NomsTraits[t].c_str(),
                    b.Entiers, b.Clics, b.UneFois, b.Clics);
    }
  }
  std::printf("Pages : %d figures sur %d entières de chaque clic, %d une fois de chaque clic\n", entieres,
              figures, entieresUneFois);
}

void ImprimeReels(const std::vector<TMesureCas>& mesures, const TOptions& o) {
  std::map<TGenreCas, TBilan> bilans;
  for (const TMesureCas& m : mesures) {
    TBilan& b = bilans[m.Genre];
    ++b.Cas;
    for (const TClic& c : m.Clics) b.Ajoute(c);
  }
  std::printf(
      "\n| Courbes réelles | Cas | Clics | Entiers | Route juste | Finissent sur un vrai bout | Avec du fond "
      "| "
      "Amincis |\n|---|---|---|---|---|---|---|---|\n");
  for (const auto& [genre, b] : bilans) {
    const bool bouts = genre == TGenreCas::Embranchements;
    std::printf("| %s | %ld | %ld | %s | %s | %s | %s | %s |\n", std::string(NomGenre(genre)).c_str(), b.Cas,
                b.Clics, bouts ? "-" : Taux(b.Entiers, b.Clics).c_str(),
                bouts ? "-" : Taux(b.Route, b.Clics).c_str(),
                bouts ? Taux(b.BoutsVrais, b.Clics).c_str() : "-", Taux(b.Fond, b.Clics).c_str(),
                Taux(b.Aminci, b.Clics).c_str());
  }
  if (o.Details > 0)
    for (const auto& [genre, b] : bilans) {
      std::printf("\nÉchecs, %s :\n", std::string(NomGenre(genre)).c_str());
      Details(mesures, genre, o.Details, genre == TGenreCas::Embranchements);
    }
}

bool EcritImage(const std::string& genre, const std::string& graine, const std::string& fichier) {
  const auto g = GenreDeNom(genre);
  if (!g || std::find(GenresTires.begin(), GenresTires.end(), *g) == GenresTires.end()) {
    std::fprintf(stderr, "genre inconnu : %s\n", genre.c_str());
    return false;
  }
  const TCasSuivi c = TireCas(*g, std::stoull(graine));
  QImage q(c.Image.Largeur(), c.Image.Hauteur(), QImage::Format_BGR888);
  const TVueImage v = c.Image.Vue();
  for (int y = 0; y < q.height(); ++y)
    std::memcpy(q.scanLine(y), v.Ligne(y), static_cast<std::size_t>(q.width()) * 3);
  if (!q.save(QString::fromStdString(fichier))) {
    std::fprintf(stderr, "impossible d'écrire %s\n", fichier.c_str());
    return false;
  }
  std::printf("%s\n%d x %d, %zu traits\n", c.Nom.c_str(), q.width(), q.height(), c.Traits.size());
  for (std::size_t i = 0; i < c.Traits.size(); ++i)
    std::printf("trait %zu : %zu pixels de (%d, %d) à (%d, %d)%s\n", i, c.Traits[i].Chaine.size(),
                c.Traits[i].Chaine.front().x, c.Traits[i].Chaine.front().y, c.Traits[i].Chaine.back().x,
                c.Traits[i].Chaine.back().y, c.Traits[i].Dent ? ", dent" : "");
  return true;
}

// One click on one case, drawn in text: the stroke judged as 'o' where the
// run recorded it and '#' where it did not, other strokes as '+' recorded
// and '.' not, a recorded background pixel as '*', the click as 'X', a
// true end not recorded as 'e'. GENRE reel: case number GRAINE of --reel.
bool MontreClic(const std::string& genre, const std::string& graine, const std::string& x,
                const std::string& y, const TOptions& o) {
  TCasSuivi c;
  if (genre == "reel") {
    // Case number graine of the --reel file.
    std::string erreur;
    auto cas = LitCasReels(o.Reel, erreur);
    const std::size_t i = std::stoul(graine);
    if (i >= cas.size()) {
      std::fprintf(stderr, "%s\n", erreur.empty() ? "pas de tel cas dans --reel" : erreur.c_str());
      return false;
    }
    c = std::move(cas[i]);
  } else {
    const auto g = GenreDeNom(genre);
    if (!g || std::find(GenresTires.begin(), GenresTires.end(), *g) == GenresTires.end()) {
      std::fprintf(stderr, "genre inconnu : %s\n", genre.c_str());
      return false;
    }
    c = TireCas(*g, std::stoull(graine));
  }
  const TPoint clic{std::stoi(x), std::stoi(y)};
  const TImage24 blanc = o.FondBlanc ? SurFondBlanc(c.Image) : TImage24();
  const TVueImage vue = o.FondBlanc ? blanc.Vue() : c.Image.Vue();
  TRapportsEnregistres r;
  r.Test = true;
  TNumeriseur n(r);
  const TResultat res = o.Porte == TPorte::Etendu ? n.NumeriseEtendu(vue, clic.x, clic.y, o.Tolerance)
                                                  : n.Numerise(vue, CouleurDuClic(vue, clic.x, clic.y),
                                                               clic.x, clic.y, TSuivi::Etendu);
  const TJugement j = Juge(c, clic, res.Points);
  std::printf("%s\nclic (%d, %d) : %zu points, %s%s\n", c.Nom.c_str(), clic.x, clic.y, res.Points.size(),
              j.Entier ? "entier" : "pas entier : ", j.Entier ? "" : j.Pourquoi.c_str());
  if (!res.Points.empty())
    std::printf("de (%d, %d) à (%d, %d)%s\n", res.Points.front().x, res.Points.front().y, res.Points.back().x,
                res.Points.back().y,
                c.Bouts.empty() ? ""
                : j.BoutsVrais  ? ", bouts vrais"
                                : ", pas sur de vrais bouts");
  for (const auto& m : r.Messages) std::printf("  message : %s\n", m.c_str());
  for (const auto& i : r.Infos) std::printf("  info : %s\n", i.c_str());
  std::vector<char> vu(static_cast<std::size_t>(c.Image.Largeur()) * c.Image.Hauteur(), 0);
  for (const TPoint p : res.Points)
    if (c.Image.Vue().Contient(p.x, p.y)) vu[static_cast<std::size_t>(p.y) * c.Image.Largeur() + p.x] = 1;
  const uint64_t bit = j.Trait >= 0 ? uint64_t{1} << j.Trait : 0;
  for (int32_t yy = 0; yy < c.Image.Hauteur(); ++yy) {
    std::string ligne;
    for (int32_t xx = 0; xx < c.Image.Largeur(); ++xx) {
      const uint64_t m = c.Membre({xx, yy});
      const bool v = vu[static_cast<std::size_t>(yy) * c.Image.Largeur() + xx];
      const bool bout = std::find(c.Bouts.begin(), c.Bouts.end(), TPoint{xx, yy}) != c.Bouts.end();
      ligne += TPoint{xx, yy} == clic ? 'X'
               : (m & bit)            ? (v      ? 'o'
                                         : bout ? 'e'
                                                : '#')
               : m                    ? (v ? '+' : '.')
               : v                    ? '*'
                                      : ' ';
    }
    while (!ligne.empty() && ligne.back() == ' ') ligne.pop_back();
    std::printf("%3d %s\n", yy, ligne.c_str());
  }
  return true;
}

int Usage(const std::string& pourquoi) {
  std::fprintf(
      stderr,
      "%s\nUsage : mesure_suivi [--genres G,G,...] [--graines A-B] [--clics N|tous] [--porte etendu|suivi]\n"
      "                     [--tolerance N] [--fond noir|blanc] [--reel FICHIER] [--fils N] [--details N]\n"
      "        mesure_suivi --image GENRE GRAINE FICHIER.png\n"
      "        mesure_suivi [--porte etendu|suivi] [--fond noir|blanc] [--reel FICHIER] --montre GENRE|reel "
      "GRAINE X Y\n"
      "Genres : etoile lissajous rose limacon huit pointe peigne main croisement pages,\n"
      "et avec --reel : coins croisements embranchements. Graines : réglage 0-999 (par défaut),\n"
      "mesure 10000-10999.\n",
      pourquoi.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  demos::InstallePolices();
  TOptions o;
  o.Fils = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  bool genresDonnes = false;
  std::vector<std::string> montre;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool valeur = i + 1 < args.size();
    if (a == "--help" || a == "-h") {
      Usage("Mesure combien de clics du suivi étendu rendent le trait cliqué entier.");
      return 0;
    }
    try {
      if (a == "--image" && i + 3 < args.size())
        return EcritImage(args[i + 1], args[i + 2], args[i + 3]) ? 0 : 1;
      if (a == "--montre" && i + 4 < args.size()) {
        montre.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      args.begin() + static_cast<std::ptrdiff_t>(i) + 5);
        i += 4;
        continue;
      }
      if (!valeur) return Usage("option sans valeur ou inconnue : " + a);
      const std::string& v = args[++i];
      if (a == "--genres") {
        genresDonnes = true;
        for (std::size_t debut = 0; debut <= v.size();) {
          const std::size_t fin = std::min(v.find(',', debut), v.size());
          const std::string nom = v.substr(debut, fin - debut);
          if (nom == "pages") {
            o.Pages = true;
          } else if (const auto g = GenreDeNom(nom); g && *g != TGenreCas::Page) {
            o.Genres.push_back(*g);
          } else {
            return Usage("genre inconnu : " + nom);
          }
          debut = fin + 1;
        }
      } else if (a == "--graines") {
        const std::size_t tiret = v.find('-');
        o.De = std::stoull(v.substr(0, tiret));
        o.A = tiret == std::string::npos ? o.De : std::stoull(v.substr(tiret + 1));
        if (o.A < o.De) return Usage("graines : A-B avec A <= B");
      } else if (a == "--clics") {
        o.Clics = v == "tous" ? 0 : std::stoi(v);
        if (o.Clics < 0) return Usage("clics : un nombre ou tous");
      } else if (a == "--porte") {
        if (v != "etendu" && v != "suivi") return Usage("porte : etendu ou suivi");
        o.Porte = v == "etendu" ? TPorte::Etendu : TPorte::Suivi;
      } else if (a == "--tolerance") {
        o.Tolerance = std::stoi(v);
        if (o.Tolerance < 0 || o.Tolerance > 255) return Usage("tolérance : de 0 à 255");
      } else if (a == "--fond") {
        if (v != "noir" && v != "blanc") return Usage("fond : noir ou blanc");
        o.FondBlanc = v == "blanc";
      } else if (a == "--reel") {
        o.Reel = v;
      } else if (a == "--fils") {
        o.Fils = static_cast<unsigned>(std::max(1, std::stoi(v)));
      } else if (a == "--details") {
        o.Details = std::stoi(v);
      } else {
        return Usage("option inconnue : " + a);
      }
    } catch (const std::exception&) {
      return Usage("valeur illisible pour " + a);
    }
  }
  if (o.FondBlanc && o.Porte == TPorte::Suivi)
    return Usage("--porte suivi suit une couleur sur du noir : --fond noir");
  if (!montre.empty()) {
    try {
      return MontreClic(montre[0], montre[1], montre[2], montre[3], o) ? 0 : 1;
    } catch (const std::exception&) {
      return Usage("--montre GENRE GRAINE X Y");
    }
  }
  // Real curves alone when a file is given and no kind.
  if (!genresDonnes && o.Reel.empty()) {
    o.Genres.assign(GenresTires.begin(), GenresTires.end());
    o.Pages = true;
  }
  std::vector<TGenreCas> tires, reels;
  for (const TGenreCas g : o.Genres)
    (std::find(GenresTires.begin(), GenresTires.end(), g) != GenresTires.end() ? tires : reels).push_back(g);

  std::printf("mesure_suivi : porte %s%s, fond %s, %s clics par cas%s, %u fils\n",
              o.Porte == TPorte::Etendu ? "NumeriseEtendu, tolérance " : "Numerise en suivi étendu",
              o.Porte == TPorte::Etendu ? std::to_string(o.Tolerance).c_str() : "",
              o.FondBlanc ? "blanc" : "noir", o.Clics ? std::to_string(o.Clics).c_str() : "tous les",
              tires.empty() ? (o.Reel.empty() ? "" : (", " + o.Reel).c_str())
                            : (", graines " + std::to_string(o.De) + "-" + std::to_string(o.A)).c_str(),
              o.Fils);
  const auto debut = std::chrono::steady_clock::now();
  long clics = 0;

  if (!tires.empty()) {
    const std::size_t parGenre = o.A - o.De + 1;
    const auto mesures = EnParallele(tires.size() * parGenre, o.Fils, [&](std::size_t i) {
      return Mesure(TireCas(tires[i / parGenre], o.De + i % parGenre), o);
    });
    for (const auto& m : mesures) clics += static_cast<long>(m.Clics.size());
    ImprimeTires(mesures, o);
  }
  if (o.Pages) {
    const auto pages = CasPages();
    const auto mesures =
        EnParallele(pages.size(), o.Fils, [&](std::size_t i) { return Mesure(pages[i], o); });
    for (const auto& m : mesures) clics += static_cast<long>(m.Clics.size());
    ImprimePages(mesures);
  }
  if (!o.Reel.empty()) {
    std::string erreur;
    auto cas = LitCasReels(o.Reel, erreur);
    if (cas.empty()) {
      std::fprintf(stderr, "%s\n", erreur.empty() ? "aucun cas" : erreur.c_str());
      return 1;
    }
    if (!reels.empty())
      std::erase_if(cas, [&](const TCasSuivi& c) {
        return std::find(reels.begin(), reels.end(), c.Genre) == reels.end();
      });
    const auto mesures = EnParallele(cas.size(), o.Fils, [&](std::size_t i) { return Mesure(cas[i], o); });
    for (const auto& m : mesures) clics += static_cast<long>(m.Clics.size());
    ImprimeReels(mesures, o);
  }
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  std::printf("\n%ld clics en %.1f s\n", clics, s);
  return 0;
}
