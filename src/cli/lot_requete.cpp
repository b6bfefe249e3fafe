// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lot_requete.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>
#include <span>
#include <vector>

namespace traject::cli {

namespace {

using TJson = nlohmann::json;

// A value of a line, however it was read.
struct TValeur {
  enum class TGenre : uint8_t { Autre, Booleen, Entier, GrandEntier, Texte, Reel };
  TGenre Genre = TGenre::Autre;
  bool Booleen = false;
  int64_t Entier = 0;
  uint64_t Grand = 0;  // GrandEntier: a natural number beyond int64
  std::string_view Texte;
  double Reel = 0;  // a number with a fraction or exponent (Entier ones too)
};

// The keys of a line, each once, in byte order: the order of nlohmann's
// objects, so that the first key at fault is the same both ways.
struct TChamp {
  std::string_view Cle;
  TValeur Valeur;
};

// Turns one line of a batch list into a TRequete, or into a French reason for refusing it.
// LitRequete parses the JSON, settles the image and whether the line is for one point or for the
// whole picture, then passes the remaining keys through Valeur to LitCle, which checks them
// against the shared option table. The first problem met ends the reading.
std::string Nom(std::string_view cle) { return "« " + std::string(cle) + " »"; }

const TValeur* Trouve(std::span<const TChamp> champs, std::string_view cle) {
  for (const TChamp& c : champs)
    if (c.Cle == cle) return &c.Valeur;
  return nullptr;
}

// An integer; one beyond int32 sets hors (it lies outside any picture).
bool LitEntier(const TValeur& v, int32_t& n, bool& hors) {
  if (v.Genre == TValeur::TGenre::GrandEntier) return hors = true;
  if (v.Genre != TValeur::TGenre::Entier) return false;
  if (v.Entier < std::numeric_limits<int32_t>::min() || v.Entier > std::numeric_limits<int32_t>::max())
    return hors = true;
  n = static_cast<int32_t>(v.Entier);
  return true;
}

// An integer as JSON writes it.
std::string TexteEntier(const TValeur& v) {
  return v.Genre == TValeur::TGenre::GrandEntier ? std::to_string(v.Grand) : std::to_string(v.Entier);
}

TValeurJson PourOption(const TValeur& v) {
  TValeurJson r;
  switch (v.Genre) {
    case TValeur::TGenre::Booleen:
      r.Genre = TValeurJson::TGenre::Booleen;
      r.Booleen = v.Booleen;
      break;
    case TValeur::TGenre::Entier:
      r.Genre = TValeurJson::TGenre::Entier;
      r.Entier = v.Entier;
      r.Reel = v.Reel;
      break;
    case TValeur::TGenre::Reel:
      r.Genre = TValeurJson::TGenre::Reel;
      r.Reel = v.Reel;
      break;
    case TValeur::TGenre::Texte:
      r.Genre = TValeurJson::TGenre::Texte;
      r.Texte = v.Texte;
      break;
    case TValeur::TGenre::GrandEntier:
    case TValeur::TGenre::Autre: break;
  }
  return r;
}

// The request an object's keys make, whichever way they were read.
bool LitChamps(std::span<const TChamp> champs, const TOptions& defauts, TRequete& r, std::string& pourquoi) {
  r = TRequete{};
  r.Options = defauts;
  const TValeur* image = Trouve(champs, "image");
  if (image == nullptr) {
    pourquoi = "il manque « image », le chemin de l'image";
    return false;
  }
  if (image->Genre != TValeur::TGenre::Texte || image->Texte.empty()) {
    pourquoi = "« image » attend le chemin d'une image";
    return false;
  }
  r.Image = image->Texte;
  if (const TValeur* all = Trouve(champs, "all"); all != nullptr) {
    if (all->Genre != TValeur::TGenre::Booleen) {
      pourquoi = "« all » attend true ou false";
      return false;
    }
    r.Toutes = all->Booleen;
  }
  bool hors = false;
  const TValeur* point[2] = {Trouve(champs, "x"), Trouve(champs, "y")};
  for (int i = 0; i < 2; ++i) {
    const char* cle = i == 0 ? "x" : "y";
    if (r.Toutes && point[i] != nullptr) {
      pourquoi = Nom(cle) + " ne va pas avec « all » : trace-all suit toute l'image";
      return false;
    }
    if (r.Toutes) continue;
    if (point[i] == nullptr) {
      pourquoi = "il manque " + Nom(cle) + " (ou « all »: true pour toutes les trajectoires)";
      return false;
    }
    if (!LitEntier(*point[i], i == 0 ? r.x : r.y, hors)) {
      pourquoi = Nom(cle) + " attend un entier";
      return false;
    }
  }
  if (hors) r.Hors = "(" + TexteEntier(*point[0]) + ", " + TexteEntier(*point[1]) + ")";
  const TPortee portee = r.Toutes ? pToutes : pTrace;
  for (const TChamp& c : champs) {
    if (c.Cle == "image" || c.Cle == "all" || c.Cle == "x" || c.Cle == "y") continue;
    if (!LitCle(c.Cle, PourOption(c.Valeur), portee, r.Options, pourquoi)) return false;
  }
  // A tolerance is the extended following's: "etendu": false cannot go with it.
  if (const TValeur* e = Trouve(champs, "etendu"); e != nullptr && e->Genre == TValeur::TGenre::Booleen &&
                                                   !e->Booleen && Trouve(champs, "tolerance") != nullptr) {
    pourquoi = "« tolerance » ne va pas avec « etendu »: false : une tolérance est celle du suivi étendu";
    return false;
  }
  return true;
}

// The length of the UTF-8 sequence at p, as JSON admits it (no overlong
// form, no surrogate, nothing past U+10FFFF), or 0.
std::size_t LongueurUtf8(const char* p, const char* fin) {
  const auto octet = [&](std::ptrdiff_t i, unsigned bas, unsigned haut) {
    if (fin - p <= i) return false;
    const auto c = static_cast<unsigned char>(p[i]);
    return c >= bas && c <= haut;
  };
  const auto c = static_cast<unsigned char>(*p);
  if (c >= 0xC2 && c <= 0xDF) return octet(1, 0x80, 0xBF) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned bas = c == 0xE0 ? 0xA0 : 0x80, haut = c == 0xED ? 0x9F : 0xBF;
    return octet(1, bas, haut) && octet(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned bas = c == 0xF0 ? 0x90 : 0x80, haut = c == 0xF4 ? 0x8F : 0xBF;
    return octet(1, bas, haut) && octet(2, 0x80, 0xBF) && octet(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// The common line, read without a JSON tree: one object whose keys are
// plain strings, each once, and whose values are plain strings, booleans
// or integers of at most 18 digits. Anything else (an escape, a real
// number, null, a nested value, a repeated key, an error) returns false,
// for the general parser to read, or to say what is wrong, as it always
// has.
class TLigneSimple {
 public:
  static constexpr std::size_t MaximumCles = 16;

  explicit TLigneSimple(std::string_view ligne) : p_(ligne.data()), Fin_(ligne.data() + ligne.size()) {}

  bool Lit() {
    Blancs();
    if (!Prend('{')) return false;
    Blancs();
    if (!Prend('}')) {
      for (;;) {
        if (N_ == MaximumCles) return false;
        TChamp& c = Champs_[N_++];
        if (!Texte(c.Cle)) return false;
        Blancs();
        if (!Prend(':')) return false;
        Blancs();
        if (!Valeur(c.Valeur)) return false;
        Blancs();
        if (Prend('}')) break;
        if (!Prend(',')) return false;
        Blancs();
      }
    }
    Blancs();
    if (p_ != Fin_) return false;
    const auto champs = std::span<TChamp>(Champs_.data(), N_);
    std::sort(champs.begin(), champs.end(), [](const TChamp& a, const TChamp& b) { return a.Cle < b.Cle; });
    return std::adjacent_find(champs.begin(), champs.end(), [](const TChamp& a, const TChamp& b) {
             return a.Cle == b.Cle;
           }) == champs.end();
  }
  std::span<const TChamp> Champs() const { return {Champs_.data(), N_}; }

 private:
  void Blancs() {
    while (p_ != Fin_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) ++p_;
  }
  bool Prend(char c) {
    if (p_ == Fin_ || *p_ != c) return false;
    ++p_;
    return true;
  }
  bool Mot(std::string_view mot) {
    if (static_cast<std::size_t>(Fin_ - p_) < mot.size() || std::string_view(p_, mot.size()) != mot)
      return false;
    p_ += mot.size();
    return true;
  }
  bool Texte(std::string_view& s) {
    if (!Prend('"')) return false;
    const char* debut = p_;
    while (p_ != Fin_) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        s = std::string_view(debut, static_cast<std::size_t>(p_ - debut));
        ++p_;
        return true;
      }
      if (c < 0x20 || c == '\\') return false;
      if (c < 0x80) {
        ++p_;
      } else {
        const std::size_t n = LongueurUtf8(p_, Fin_);
        if (n == 0) return false;
        p_ += n;
      }
    }
    return false;
  }
  bool Valeur(TValeur& v) {
    if (p_ == Fin_) return false;
    if (*p_ == '"') {
      v.Genre = TValeur::TGenre::Texte;
      return Texte(v.Texte);
    }
    for (const bool b : {true, false})
      if (Mot(b ? "true" : "false")) {
        v.Genre = TValeur::TGenre::Booleen;
        v.Booleen = b;
        return true;
      }
    // -?(0|[1-9][0-9]*): whatever may follow is the caller's to refuse.
    const bool moins = Prend('-');
    if (p_ == Fin_ || *p_ < '0' || *p_ > '9' || (*p_ == '0' && moins)) return false;
    int64_t n = 0;
    int chiffres = 0;
    if (*p_ == '0') {
      ++p_;
    } else {
      for (; p_ != Fin_ && *p_ >= '0' && *p_ <= '9'; ++p_) {
        if (++chiffres > 18) return false;
        n = n * 10 + (*p_ - '0');
      }
    }
    v.Genre = TValeur::TGenre::Entier;
    v.Entier = moins ? -n : n;
    v.Reel = static_cast<double>(v.Entier);
    return true;
  }

  const char* p_;
  const char* Fin_;
  std::array<TChamp, MaximumCles> Champs_{};
  std::size_t N_ = 0;
};

TValeur Valeur(const TJson& v) {
  TValeur r;
  if (v.is_boolean()) {
    r.Genre = TValeur::TGenre::Booleen;
    r.Booleen = v.get<bool>();
  } else if (v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX) {
    r.Genre = TValeur::TGenre::GrandEntier;
    r.Grand = v.get<uint64_t>();
  } else if (v.is_number_integer()) {
    r.Genre = TValeur::TGenre::Entier;
    r.Entier = v.get<int64_t>();
    r.Reel = static_cast<double>(r.Entier);
  } else if (v.is_number_float()) {
    r.Genre = TValeur::TGenre::Reel;
    r.Reel = v.get<double>();
  } else if (v.is_string()) {
    r.Genre = TValeur::TGenre::Texte;
    r.Texte = v.get_ref<const std::string&>();
  }
  return r;
}

// The line through the general parser, which may throw what the JSON
// library throws.
bool LitObjet(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi) {
  const TJson j = TJson::parse(ligne.begin(), ligne.end());
  if (!j.is_object()) {
    pourquoi = "la ligne doit être un objet JSON, comme {\"image\": \"courbe.bmp\", \"x\": 10, \"y\": 20}";
    return false;
  }
  std::vector<TChamp> champs;
  champs.reserve(j.size());
  for (const auto& [cle, v] : j.items()) champs.push_back({cle, Valeur(v)});
  return LitChamps(champs, defauts, r, pourquoi);
}

// Whatever a line holds fails it alone. nlohmann's own texts are English;
// the position is what helps.
template <class F>
bool Protege(F&& lecture, std::string& pourquoi) {
  try {
    return lecture();
  } catch (const TJson::parse_error& e) {
    pourquoi = "JSON invalide (octet " + std::to_string(e.byte) + " de la ligne)";
  } catch (const TJson::out_of_range&) {
    pourquoi = "JSON invalide : un nombre dépasse les limites d'un double (±1,8e308)";
  } catch (const TJson::exception&) {
    pourquoi = "JSON invalide";
  } catch (const std::bad_alloc&) {
    pourquoi = "mémoire insuffisante pour lire la ligne";
  }
  return false;
}

}  // namespace

bool LitRequete(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi) {
  return Protege(
      [&] {
        TLigneSimple simple(ligne);
        if (simple.Lit()) return LitChamps(simple.Champs(), defauts, r, pourquoi);
        return LitObjet(ligne, defauts, r, pourquoi);
      },
      pourquoi);
}

bool LitRequeteJson(std::string_view ligne, const TOptions& defauts, TRequete& r, std::string& pourquoi) {
  return Protege([&] { return LitObjet(ligne, defauts, r, pourquoi); }, pourquoi);
}

bool LigneSimple(std::string_view ligne) { return TLigneSimple(ligne).Lit(); }

}  // namespace traject::cli
