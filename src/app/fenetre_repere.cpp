// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration of the picture shown: "Repère" mode, its points and axis
// lines drawn over the picture, NAME.repere.json written at each change and
// read with the picture, and positions in plot units in the cursor's
// caption and the result panel.
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/controle_image.h"
#include "app/conversion_repere.h"
#include "app/dialogue_repere.h"
#include "app/fenetre.h"
#include "app/messages.h"
#include "imageio/fichier_image_qt.h"
#include "imageio/vue_image.h"
#include "repere/accroche.h"
#include "repere/fichier_repere.h"
#include "repere/lecteur_ocr.h"

namespace traject::app {

namespace {

// A tick of X, of Y, and a known point: three colours apart from each other
// and from the usual black, white and primary curves.
const QColor CouleurX(0, 160, 255);
const QColor CouleurY(255, 130, 0);
const QColor CouleurPoint(220, 0, 220);

// A click this close to a point (view pixels) is on it.
constexpr double RayonPoint = 8;

// Above this a point is likely clicked or typed wrong.
constexpr double ResiduSuspect = 2;

QString Nombre(double v, int chiffres = 6) {
  return QString::number(v, 'g', chiffres).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A definition fitted on the picture.
struct TCalcul {
  std::vector<TPointRepere> Places;  // the definition's points, ticks on their marks
  std::vector<TPointRepere> Trouvees;
  std::optional<TRepere> Repere;
  std::string Pourquoi;
  bool Complet = false;  // two points of X and two of Y at least
};

TCalcul Calcule(const QImage& image, const TDefinitionRepere& d) {
  TCalcul c;
  if (image.isNull()) {
    c.Places = d.Points;
  } else {
    TAccroche a = AccrocheSurAxes(VueDe(image), d.Points, d.X, d.Y);
    c.Places = std::move(a.Points);
    c.Trouvees = std::move(a.Trouvees);
  }
  const auto nx = std::ranges::count_if(d.Points, [](const TPointRepere& p) { return p.X.has_value(); });
  const auto ny = std::ranges::count_if(d.Points, [](const TPointRepere& p) { return p.Y.has_value(); });
  c.Complet = nx >= 2 && ny >= 2;
  c.Repere = TRepere::Ajuste(c.Places, d.X, d.Y, c.Pourquoi);
  return c;
}

// The part of the line a x + b y = k within the picture, its pixels' edges.
std::optional<std::pair<QPointF, QPointF>> DroiteDansImage(double a, double b, double k, QSize taille) {
  const double x0 = -0.5, y0 = -0.5, x1 = taille.width() - 0.5, y1 = taille.height() - 0.5;
  std::vector<QPointF> bords;
  if (std::abs(b) > 1e-12)
    for (double x : {x0, x1})
      if (const double y = (k - a * x) / b; y >= y0 && y <= y1) bords.emplace_back(x, y);
  if (std::abs(a) > 1e-12)
    for (double y : {y0, y1})
      if (const double x = (k - b * y) / a; x >= x0 && x <= x1) bords.emplace_back(x, y);
  if (bords.size() < 2) return std::nullopt;
  const auto [mn, mx] = std::ranges::minmax_element(
      bords, [](QPointF p, QPointF q) { return p.x() < q.x() || (p.x() == q.x() && p.y() < q.y()); });
  return std::pair{*mn, *mx};
}

QString TextePoint(const TPointRepere& p) {
  if (p.X && p.Y) return QStringLiteral("(%1 ; %2)").arg(Nombre(*p.X), Nombre(*p.Y));
  return p.X ? QStringLiteral("X=%1").arg(Nombre(*p.X)) : QStringLiteral("Y=%1").arg(Nombre(p.Y.value_or(0)));
}

// What the axes found alone show for confirmation: the frame, its bottom
// and left sides as the axes, each label read where its tick is (kept in
// its axis's colour, left out in red).
TCalqueRepere CalqueTrouve(const TAxesTrouves& a) {
  TCalqueRepere calque;
  if (a.CadreTrouve) {
    const QColor gris(128, 128, 128);
    const auto coin = [&](int i) {
      return QPointF(a.Cadre[static_cast<std::size_t>(i)].x, a.Cadre[static_cast<std::size_t>(i)].y);
    };
    calque.Segments.push_back({coin(0), coin(1), gris});
    calque.Segments.push_back({coin(1), coin(2), gris});
    calque.Segments.push_back({coin(3), coin(2), CouleurX});
    calque.Segments.push_back({coin(0), coin(3), CouleurY});
  }
  for (const TGraduationTrouvee& g : a.Graduations) {
    const QString texte = QString::fromStdString(g.Texte);
    const QColor couleur = !g.Gardee ? QColor(220, 0, 0) : g.Axe == 'x' ? CouleurX : CouleurY;
    calque.Marques.push_back({QPointF(g.Position.x, g.Position.y), couleur,
                              g.Gardee ? texte : QStringLiteral("%1 ?").arg(texte), true});
  }
  return calque;
}

// "Axe X (linéaire) : 0 ; 5 ; 10" and the labels left out, per axis.
QString LecturesTrouvees(const TAxesTrouves& a) {
  QString r;
  for (const char axe : {'x', 'y'}) {
    QStringList gardees, ecartees;
    for (const TGraduationTrouvee& g : a.Graduations)
      if (g.Axe == axe) (g.Gardee ? gardees : ecartees) << QString::fromStdString(g.Texte);
    const TEchelleAxe e = axe == 'x' ? a.Repere->EchelleX() : a.Repere->EchelleY();
    // One arg() for all: a label read as "%1" stays as it was read.
    r += QStringLiteral("Axe %1 (%2) : %3")
             .arg(QString(QChar::fromLatin1(axe).toUpper()),
                  e == TEchelleAxe::Log10 ? QStringLiteral("logarithmique") : QStringLiteral("linéaire"),
                  gardees.join(QStringLiteral(" ; ")));
    if (!ecartees.isEmpty())
      r += QStringLiteral("\n    laissées de côté : %1").arg(ecartees.join(QStringLiteral(" ; ")));
    r += QLatin1Char('\n');
  }
  return r;
}

}  // namespace

QString CheminRepere(const QString& cheminImage) {
  return QString::fromStdString(NomFichierRepere(cheminImage.toStdString()));
}

QString CheminRepereSecours(const QString& cheminImage) {
  const QFileInfo info(cheminImage);
  const QByteArray empreinte =
      QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/repere/") +
         info.completeBaseName() + QLatin1Char('-') + QString::fromLatin1(empreinte) +
         QStringLiteral(".repere.json");
}

// The picture's calibration as it was left: beside it, or in the data
// folder. A file that cannot be read is set aside under another name, so
// that the next change does not write over it.
void TF_Contour::ChargeRepere() {
  DefinitionRepere_ = {};
  PlacesRepere_.clear();
  TrouveesRepere_.clear();
  Repere_.reset();
  Axes_ = nullptr;
  EchecRepereMontre_ = false;
  const auto montre = qScopeGuard([this] {
    MontreCalqueRepere();
    MontreExtremitesPlan();
  });
  if (CheminImage_.isEmpty()) return;
  const QString premier = CheminRepere(CheminImage_), second = CheminRepereSecours(CheminImage_);
  const QString chemin = QFileInfo::exists(premier)  ? premier
                         : QFileInfo::exists(second) ? second
                                                     : QString();
  if (chemin.isEmpty()) return;
  QFile fichier(chemin);
  std::string pourquoi;
  TDefinitionRepere d;
  if (!fichier.open(QIODevice::ReadOnly)) {
    pourquoi = fichier.errorString().toStdString();
  } else if (LitDefinitionRepere(fichier.readAll().toStdString(), d, pourquoi)) {
    TCalcul c = Calcule(ImageSansTraces(), d);
    const bool tient = c.Repere.has_value();
    const QString raison = QString::fromStdString(c.Pourquoi);
    DefinitionRepere_ = std::move(d);
    PlacesRepere_ = std::move(c.Places);
    TrouveesRepere_ = std::move(c.Trouvees);
    if (tient) {
      Repere_.emplace(std::move(*c.Repere));
      Axes_ = &*Repere_;
      Info(QStringLiteral("Repère relu de %1").arg(chemin));
    } else if (c.Complet) {
      Avertissement(this,
                    QStringLiteral("Le repère « %1 » ne tient pas : %2.\nSes points restent affichés : en "
                                   "mode « Repère », cliquez-en un pour le corriger ou le supprimer.")
                        .arg(chemin, raison));
    } else {
      Info(QStringLiteral("Repère en cours relu de %1 : %2").arg(chemin, raison));
    }
    return;
  }
  fichier.close();
  const QString cote = chemin + QStringLiteral(".illisible");
  QFile::remove(cote);
  const bool mis = QFile::rename(chemin, cote);
  Avertissement(this, QStringLiteral("Le repère « %1 » n'a pas pu être relu : %2.%3")
                          .arg(chemin, QString::fromStdString(pourquoi),
                               mis ? QStringLiteral("\nLe fichier est mis de côté sous « %1 ».").arg(cote)
                                   : QString()));
}

// A change that leaves every axis its points but breaks a calibration that
// held is refused; one that leaves a calibration in the making (a point
// removed) is taken, and what it still needs is said.
bool TF_Contour::ChangeRepere(TDefinitionRepere d) {
  TCalcul c = Calcule(ImageSansTraces(), d);
  const QString raison = QString::fromStdString(c.Pourquoi);
  if (!c.Repere && c.Complet && Repere_) {
    Avertissement(
        this,
        QStringLiteral("Ce changement n'est pas pris : %1.\nLe repère reste tel qu'il était.").arg(raison));
    return false;
  }
  if (!c.Repere && c.Complet)
    Avertissement(this,
                  QStringLiteral("Le repère ne tient pas : %1.\nCliquez un point pour le corriger ou le "
                                 "supprimer.")
                      .arg(raison));
  DefinitionRepere_ = std::move(d);
  PlacesRepere_ = std::move(c.Places);
  TrouveesRepere_ = std::move(c.Trouvees);
  if (c.Repere) {
    Repere_.emplace(std::move(*c.Repere));
    Axes_ = &*Repere_;
  } else {
    Repere_.reset();
    Axes_ = nullptr;
  }
  MontreCalqueRepere();
  MontreExtremitesPlan();
  SauveRepere();
  if (DefinitionRepere_.Points.empty()) {
    Info(QStringLiteral("Repère vide"));
  } else if (!Repere_) {
    Info(QStringLiteral("Repère en cours : %1").arg(raison));
  } else {
    const TRepere& r = Repere_->Repere;
    const double pire = r.ResiduMax();
    Info(pire > ResiduSuspect
             ? QStringLiteral("Repère fait, mais le point %1 est à %2 pixels de l'ajustement : vérifiez-le")
                   .arg(r.PirePoint() + 1)
                   .arg(Nombre(pire, 3))
             : QStringLiteral("Repère fait : %1 points, écart %2 pixel au plus")
                   .arg(r.Points().size())
                   .arg(QString::number(pire, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))));
  }
  return true;
}

// Beside the picture, else in the user's data folder; the one not written
// is removed, so that the file read next time is this one. An empty
// calibration removes both.
void TF_Contour::SauveRepere() {
  if (CheminImage_.isEmpty()) return;
  const QString premier = CheminRepere(CheminImage_), second = CheminRepereSecours(CheminImage_);
  if (DefinitionRepere_.Points.empty()) {
    for (const QString& c : {premier, second}) {
      QFile f(c);
      if (f.exists() && !f.remove())
        Avertissement(this,
                      QStringLiteral("Le fichier « %1 » n'a pas pu être supprimé : %2.\nIl sera relu avec "
                                     "l'image.")
                          .arg(c, f.errorString()));
    }
    return;
  }
  const std::string texte = TexteDefinitionRepere(DefinitionRepere_, Repere_ ? &Repere_->Repere : nullptr);
  const QByteArray octets(texte.data(), static_cast<qsizetype>(texte.size()));
  const QString echec = EcritIciOuAilleurs(premier, second, octets);
  if (echec.isEmpty()) return;
  if (EchecRepereMontre_) return Info(QStringLiteral("Repère non enregistré"));
  EchecRepereMontre_ = true;
  Erreur(this, echec + QStringLiteral("\nLe repère reste dans la fenêtre pour cette image."));
}

void TF_Contour::RepereClick() {
  ModeRepere_ = Controles_.BtnRepere->isChecked();
  if (ModeRepere_) {
    Controles_.Image1->setCursor(Qt::CrossCursor);
    Info(QStringLiteral("Mode repère : cliquez une graduation ou un point connu"));
  } else {
    Controles_.Image1->unsetCursor();
    Info(QStringLiteral("Mode repère terminé"));
  }
}

void TF_Contour::EffacerRepereClick() {
  if (DefinitionRepere_.Points.empty()) return Info(QStringLiteral("Pas de repère à effacer"));
  TDefinitionRepere vide;
  vide.X = DefinitionRepere_.X;
  vide.Y = DefinitionRepere_.Y;
  ChangeRepere(std::move(vide));
  Info(QStringLiteral("Repère effacé"));
}

// The axes found alone, as traject-cli's --repere auto finds them, shown
// over the picture for the user to accept or reject; when none is found,
// why, and nothing changes.
void TF_Contour::TrouverAxesClick() {
  if (NumerisationEnCours) return;
  if (Controles_.Image1->Image().isNull())
    return Avertissement(this, QStringLiteral("Pas d'image où trouver les axes"));
  if (!LecteurAxes_) LecteurAxes_ = std::make_unique<TLecteurOcr>();
  const QImage image = ImageSansTraces();
  const TAxesTrouves a = [&] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto curseur = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    return TrouveAxes(VueDe(image), *LecteurAxes_);
  }();
  if (!a.Repere)
    return Avertissement(
        this, QStringLiteral("Les axes n'ont pas pu être trouvés : %1.\nLe repère n'est pas changé.")
                  .arg(QString::fromStdString(a.Erreur)));
  Controles_.Image1->FixeCalqueRepere(CalqueTrouve(a));
  const QString question =
      QStringLiteral("Axes trouvés, dessinés sur l'image :\n%1\nGarder ce repère%2 ?")
          .arg(LecturesTrouvees(a),
               DefinitionRepere_.Points.empty() ? QString() : QStringLiteral(" à la place de l'actuel"));
  if (!Demande(this, QStringLiteral("Trouver les axes"), question, QStringLiteral("Accepter"),
               QStringLiteral("Rejeter"))) {
    MontreCalqueRepere();
    return Info(QStringLiteral("Axes trouvés rejetés : le repère n'est pas changé"));
  }
  TDefinitionRepere d;
  d.X = a.Repere->EchelleX();
  d.Y = a.Repere->EchelleY();
  d.Points.assign(a.Repere->Points().begin(), a.Repere->Points().end());
  if (ChangeRepere(std::move(d)))
    Info(QStringLiteral("Repère des axes trouvés : %1 graduations").arg(a.Repere->Points().size()));
}

// A click on a point of the calibration edits it; elsewhere it adds one,
// of the kind the calibration most likely needs next.
void TF_Contour::RepereClic(int X, int Y) {
  TControleImage* const image = Controles_.Image1;
  if (image->Image().isNull()) return;
  const QPointF ici = image->VersControle(QPointF(X, Y));
  int existant = -1;
  double proche = RayonPoint;
  for (std::size_t i = 0; i < DefinitionRepere_.Points.size(); ++i)
    for (const TPointReel& p : {DefinitionRepere_.Points[i].Image, PlacesRepere_[i].Image}) {
      const double d = QLineF(ici, image->VersControle(QPointF(p.x, p.y))).length();
      if (d <= proche) proche = d, existant = static_cast<int>(i);
    }
  const std::vector<TPointRepere>& points = DefinitionRepere_.Points;
  const auto nx = std::ranges::count_if(points, [](const TPointRepere& p) { return p.X && !p.Y; });
  const auto ny = std::ranges::count_if(points, [](const TPointRepere& p) { return p.Y && !p.X; });
  using TGenre = TDialogueRepere::TGenre;
  const TGenre genre = nx < 2 ? TGenre::GraduationX : ny < 2 ? TGenre::GraduationY : TGenre::Point;
  const TPointRepere* ancien = existant >= 0 ? &points[static_cast<std::size_t>(existant)] : nullptr;
  const QPoint pixel = ancien ? QPoint(static_cast<int>(std::lround(ancien->Image.x)),
                                       static_cast<int>(std::lround(ancien->Image.y)))
                              : QPoint(X, Y);
  TDialogueRepere dialogue(this, pixel, ancien, genre, DefinitionRepere_.X, DefinitionRepere_.Y);
  std::vector<TPointRepere> autres = points;
  if (existant >= 0) autres.erase(autres.begin() + existant);
  dialogue.FixeAutres(autres);
  if (dialogue.exec() != QDialog::Accepted) return;
  TDefinitionRepere d = DefinitionRepere_;
  d.X = dialogue.EchelleX();
  d.Y = dialogue.EchelleY();
  if (dialogue.Supprime()) {
    d.Points.erase(d.Points.begin() + existant);
  } else {
    TPointRepere p = dialogue.Point();
    if (ancien) p.Image = ancien->Image;  // a point read from a file keeps its sub-pixel place
    if (existant >= 0)
      d.Points[static_cast<std::size_t>(existant)] = p;
    else
      d.Points.push_back(p);
  }
  ChangeRepere(std::move(d));
}

// Each point where the fit takes it, with its value and, once the
// calibration holds, its residual; the ticks found between them as dots;
// the axis lines through the ticks of each axis, across the picture.
void TF_Contour::MontreCalqueRepere() {
  TCalqueRepere calque;
  const TRepere* r = Repere_ ? &Repere_->Repere : nullptr;
  const QSize taille = Controles_.Image1->Image().size();
  if (r) {
    const auto& m = r->Coefficients();
    // A tick of X lies on the x axis, a line of constant v; likewise for Y.
    for (const auto& [ligne, couleur] : {std::pair{1, CouleurX}, std::pair{0, CouleurY}}) {
      double somme = 0;
      int n = 0;
      for (const TPointRepere& p : PlacesRepere_) {
        const bool tick = ligne == 1 ? (p.X && !p.Y) : (p.Y && !p.X);
        if (!tick) continue;
        somme += m[ligne][0] * p.Image.x + m[ligne][1] * p.Image.y + m[ligne][2];
        ++n;
      }
      if (n == 0) continue;
      if (const auto s = DroiteDansImage(m[ligne][0], m[ligne][1], somme / n - m[ligne][2], taille))
        calque.Segments.push_back({s->first, s->second, couleur});
    }
  }
  for (std::size_t i = 0; i < PlacesRepere_.size(); ++i) {
    const TPointRepere& p = PlacesRepere_[i];
    QString texte = TextePoint(DefinitionRepere_.Points[i]);
    if (r && i < r->Residus().size())
      texte += QStringLiteral("  %1 px").arg(
          QString::number(r->Residus()[i], 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    const QColor couleur = p.X && p.Y ? CouleurPoint : p.X ? CouleurX : CouleurY;
    calque.Marques.push_back({QPointF(p.Image.x, p.Image.y), couleur, texte, true});
  }
  for (const TPointRepere& p : TrouveesRepere_)
    calque.Marques.push_back({QPointF(p.Image.x, p.Image.y), p.X ? CouleurX : CouleurY, QString(), false});
  Controles_.Image1->FixeCalqueRepere(std::move(calque));
}

QString TF_Contour::LegendeRepere(int X, int Y) const {
  if (!Axes_) return {};
  const QPointF p = Axes_->VersTrace(QPointF(X, Y));
  return QStringLiteral("\nX=%1\nY=%2").arg(Nombre(p.x()), Nombre(p.y()));
}

void TF_Contour::MontreExtremitesPlan() {
  QLabel* const labels[] = {Controles_.LblPlanE1, Controles_.LblPlanE2};
  if (!Axes_ || !ExtremitesRun_) {
    for (QLabel* l : labels) RemetLegende(l, QString());
    return;
  }
  const TPoint extremites[] = {ExtremitesRun_->first, ExtremitesRun_->second};
  for (int i = 0; i < 2; ++i) {
    const QPointF p = Axes_->VersTrace(QPointF(extremites[i].x, extremites[i].y));
    FixeTexte(labels[i], QStringLiteral("E%1 : %2 ; %3").arg(i + 1).arg(Nombre(p.x(), 5), Nombre(p.y(), 5)));
  }
}

}  // namespace traject::app
