// The digitization run started by a mouse release.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <chrono>

#include "app/controle_image.h"
#include "app/fenetre.h"
#include "app/lecture_entier.h"
#include "imageio/vue_image.h"
#include "measures/mesures.h"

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

void TF_Contour::Image1MouseUp(Qt::MouseButton, Qt::MouseButtons, int X, int Y) {
  FinDessin();
  QImage* const travail = BmpTravail();
  if (NumerisationEnCours || CouleurSouris == 0 || !travail) return;
  NumerisationEnCours = true;
  // Whatever ends the run, the inspection and the next run are free again.
  const auto fin = qScopeGuard([this] { NumerisationEnCours = false; });
  // What the information line shows from here on belongs to this run.
  Info(QStringLiteral("*"));

  const uint32_t t0 = CompteurMs();
  const TResultat r = Numeriseur.Numerise(VueDe(*travail), CouleurSouris, X, Y);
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
}

int32_t DelaiRalenti(const QString& texte) { return std::clamp(ValeurTexte(texte), 0, DelaiRalentiMax); }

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
  for (int32_t i = 0; i < n; ++i) {
    const int x = points[i].x, y = points[i].y;
    if (x < 0 || y < 0 || x >= w || y >= h) continue;
    EcritPixel(octets + parLigne * y + 3 * x, couleur);
    if (ralenti) {
      image->repaint(x, y, 1, 1);
      if (delai > 0) QThread::msleep(static_cast<unsigned long>(delai));
    } else {
      xMin = std::min(xMin, x);
      yMin = std::min(yMin, y);
      xMax = std::max(xMax, x);
      yMax = std::max(yMax, y);
    }
  }
  // Without the slow-down, one repaint once the handler has returned.
  if (xMax >= 0) image->update(QRect(QPoint(xMin, yMin), QPoint(xMax, yMax)));
}

}  // namespace traject::app
