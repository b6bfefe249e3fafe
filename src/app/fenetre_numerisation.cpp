// SPDX-License-Identifier: GPL-3.0-or-later
// The digitization run started by a mouse release.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "app/controle_image.h"
#include "app/fenetre.h"
#include "app/lecture_entier.h"
#include "app/messages.h"
#include "imageio/vue_image.h"
#include "measures/mesures.h"
#include "repere/reechantillonnage.h"

namespace traject::app {

namespace {

// The system's millisecond tick count, which wraps at 2^32.
uint32_t CompteurMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QString Mesure(const char* libelle, long double valeur) {
  // The measures come with a point; the user's locale decides the separator.
  QString t = QString::fromStdString(FormateMesure(valeur, '.'));
  t.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return QString::fromUtf8(libelle) + t;
}

}  // namespace

void TF_Contour::Image1MouseUp(Qt::MouseButton bouton, Qt::MouseButtons, int X, int Y) {
  FinDessin();
  // In "Repère" mode a click gives a reference point, not a run.
  if (ModeRepere_) {
    if (bouton == Qt::LeftButton && !NumerisationEnCours) RepereClic(X, Y);
    return;
  }
  // The extended following finds its colour itself, within a few pixels of
  // the release: a release on black runs too.
  const bool etendu = Controles_.ChkEtendu->isChecked();
  if (NumerisationEnCours || (!etendu && CouleurSouris == 0) || !BmpTravail()) return;
  QImage* const travail = etendu ? TravailIntact() : BmpTravail();
  NumerisationEnCours = true;
  // Whatever ends the run, the inspection and the next run are free again.
  const auto fin = qScopeGuard([this] { NumerisationEnCours = false; });
  // What the information line shows from here on belongs to this run.
  Info(TexteInfoVide());
  DernierEtendu_ = etendu;
  RunGardee_ = false;

  const uint32_t t0 = CompteurMs();
  const TResultat r =
      etendu ? Numeriseur.NumeriseEtendu(VueDe(*travail), X, Y, Controles_.SpinTolerance->value())
             : Numeriseur.Numerise(VueDe(*travail), CouleurSouris, X, Y);
  // The trace is watched from its first point, which may be out of sight.
  if (!r.Points.empty()) Controles_.Image1->MontrePoint(QPoint(r.Points.front().x, r.Points.front().y));
  if (r.Points.empty())
    ExtremitesRun_.reset();
  else
    ExtremitesRun_.emplace(r.E1, r.E2);
  PointsRun_.assign(r.Points.begin(), r.Points.end());
  DonneesRun_ = r.Aminci ? CentreSousPixel(VueDe(*travail), r.Points, r.Couleur, r.Fond, r.Epaisseur)
                         : EnReels(r.Points);
  TraceControle(Controles_.Image1, Numeriseur.Trajectoire.Traj, CouleurControle);
  AfficheResultats(r.Mesures, CompteurMs() - t0);
}

void TF_Contour::AfficheResultats(const TMesures& mesures, uint32_t duree) {
  FixeTexte(Controles_.labChrono, QStringLiteral("mis : %1 ms").arg(duree));
  PointDebut = mesures.PointDebut;
  ValSurface = mesures.Surface;
  ValPerimetre = mesures.Perimetre;
  FixeTexte(Controles_.LblPoint0, QStringLiteral("Point : %1").arg(PointDebut));
  FixeTexte(Controles_.LblPointN,
            QStringLiteral("à : %1").arg(static_cast<int64_t>(Numeriseur.Trajectoire.NbPoints) - 1));
  FixeTexte(Controles_.LblSurface, Mesure("Surface : ", ValSurface));
  FixeTexte(Controles_.LblPerimetre, Mesure("Périmètre : ", ValPerimetre));
  MontreExtremitesPlan();
}

int32_t DelaiRalenti(const QString& texte) { return std::clamp(ValeurTexte(texte), 0, DelaiRalentiMax); }

namespace {

// While the slowed trace runs, the window handles its events between the
// points, but takes no input other than Échap (stops the trace), Quitter,
// the close box and the scroll bars: no drawing, inspection, second run or
// new picture can meet the trace half done.
class TFiltreTrace : public QObject {
 public:
  TFiltreTrace(QWidget* quitter, QWidget* image, std::function<void()> arrete)
      : Quitter_(quitter), Image_(image), Arrete_(std::move(arrete)) {
    qApp->installEventFilter(this);
  }
  ~TFiltreTrace() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* objet, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) Arrete_();
        return true;
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu: return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel: break;
      default: return false;
    }
    // Mouse events reach the window first, then the widget under the mouse:
    // only the widget decides.
    auto* w = qobject_cast<QWidget*>(objet);
    if (!w) return false;
    if (w == Quitter_ || qobject_cast<QScrollBar*>(w) || qobject_cast<QScrollBar*>(w->parentWidget()))
      return false;
    return !(e->type() == QEvent::Wheel && w == Image_);
  }

 private:
  QWidget* Quitter_;
  QWidget* Image_;
  std::function<void()> Arrete_;
};

}  // namespace

void TF_Contour::ArreteTrace() {
  if (!TraceLent_) return;
  ArretTrace_ = true;
  if (AttenteTrace_) AttenteTrace_->quit();
}

void TF_Contour::closeEvent(QCloseEvent* e) {
  // The close goes on; the trace ends at once rather than after its points.
  Protege(this, [&] { ArreteTrace(); });
  QWidget::closeEvent(e);
}

void TF_Contour::TraceControle(TControleImage* image, const TTraj& points, TCouleur couleur) {
  QImage& affichee = image->Image();
  const int32_t n = std::min<int64_t>(Numeriseur.Trajectoire.NbPoints, static_cast<int64_t>(points.size()));
  if (n <= 0 || affichee.isNull()) return;
  const bool ralenti = Controles_.CheckBoxRalenti->isChecked();
  const int32_t delai = ralenti ? DelaiRalenti(Controles_.EditRalenti->text()) : 0;
  uchar* octets = affichee.bits();  // detaches from the working picture when it is one of its own
  const qsizetype parLigne = affichee.bytesPerLine();
  const int w = affichee.width(), h = affichee.height();
  int xMin = w, yMin = h, xMax = -1, yMax = -1;

  std::optional<TFiltreTrace> filtre;
  if (ralenti)
    filtre.emplace(Controles_.BtnQuitter, image, GestionnaireProtege(this, &TF_Contour::ArreteTrace));
  TraceLent_ = ralenti;
  ArretTrace_ = false;
  const auto fin = qScopeGuard([this] { TraceLent_ = false; });
  QElapsedTimer horloge;
  horloge.start();
  int32_t i = 0;
  for (; i < n && !ArretTrace_; ++i) {
    const int x = points[i].x, y = points[i].y;
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    uchar* const pixel = octets + parLigne * y + 3 * x;
    Journal_.Note(static_cast<uint32_t>(y) * static_cast<uint32_t>(w) + static_cast<uint32_t>(x),
                  LitPixel(pixel), couleur);
    EcritPixel(pixel, couleur);
    if (ralenti) {
      image->Repeint(QRect(x, y, 1, 1));
      if (delai > 0) {
        // Waits in an event loop that ArreteTrace can end at once.
        QEventLoop attente;
        AttenteTrace_ = &attente;
        QTimer::singleShot(delai, &attente, &QEventLoop::quit);
        attente.exec();
        AttenteTrace_ = nullptr;
      } else if (horloge.elapsed() >= 10) {
        QCoreApplication::processEvents();
        horloge.restart();
      }
    } else {
      xMin = std::min(xMin, x);
      yMin = std::min(yMin, y);
      xMax = std::max(xMax, x);
      yMax = std::max(yMax, y);
    }
  }
  // Without the slow-down, one repaint once the handler has returned.
  if (xMax >= 0) image->MetAJour(QRect(QPoint(xMin, yMin), QPoint(xMax, yMax)));
  if (ArretTrace_) {
    const QString avant = TexteInfo_ == TexteInfoVide() ? QString() : TexteInfo_ + QLatin1Char('\n');
    Info(avant + QStringLiteral("Tracé de contrôle arrêté au point %1 sur %2").arg(i).arg(n));
  }
}

}  // namespace traject::app
