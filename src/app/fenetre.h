// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TF_Contour, the one window: its controls, the run state its handlers share,
// and the handlers. Split by concern: fenetre.cpp (controls, start, small
// handlers), fenetre_entree.cpp (loading, drawing), fenetre_inspection.cpp
// (cursor and keys), fenetre_numerisation.cpp (the run), fenetre_travail.cpp
// (which picture the run reads), fenetre_demos.cpp (demonstration pictures),
// fenetre_export.cpp (listing and editor), fenetre_repere.cpp (the axes'
// calibration).
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/conversion_repere.h"
#include "app/courbes.h"
#include "app/historique_dessin.h"
#include "app/journal_traces.h"
#include "demos/canevas.h"
#include "numerisation/numerise.h"
#include "raster/pixels.h"
#include "raster/rapports.h"
#include "raster/trajectoire.h"
#include "repere/axes_auto.h"
#include "repere/fichier_repere.h"
#include "tracer/traceur.h"

class QCheckBox;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QEventLoop;
class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QProcess;
class QScrollArea;
class QSpinBox;
class QPushButton;
class QToolButton;
class QAction;

namespace traject::test {
class TAccesFenetre;
}

namespace traject::app {

class TControleImage;
class TConversionAxes;
class THautBas;
class TF_Contour;

// The tracer's reports, shown with the window's widgets.
class TRapportsFenetre : public TRapports {
 public:
  explicit TRapportsFenetre(TF_Contour& f) : F_(f) {}
  bool ModeTest() const override;
  void MontreMessage(std::string_view texte) override;
  void Info(std::string_view texte) override;
  void PositionneMire(int32_t x, int32_t y) override;
  void Etiquette(TEtiquette e, std::string_view texte) override;

 private:
  TF_Contour& F_;
};

// The window's controls, named as in the layout table. Qt's parent
// ownership frees them; these pointers never change once the window is built.
struct TControles {
  TControleImage* Image1 = nullptr;
  QLabel* labCoor = nullptr;
  QFrame* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
  QMenu* PopupCasLimites = nullptr;
  QAction* PointesDAngles = nullptr;
  QAction* Croisements = nullptr;
  // BtnSauve's right-click menu. Its commands ask for a name through
  // OpenDialog1 too: a second file dialog would add a tenth to the start.
  QMenu* PopupEnregistrer = nullptr;
  // btnChargerBMP's right-click menu: the recent files, and the clipboard.
  QMenu* PopupCharger = nullptr;
  QAction* CollerImage = nullptr;
  QAction* EnregistrerPoints = nullptr;
  QAction* EnregistrerListing = nullptr;
  QAction* EnregistrerImage = nullptr;
  // The last run as data: in plot units once calibrated, resampled or not.
  QAction* EnregistrerDonnees = nullptr;
  QToolButton* btnChargerBMP = nullptr;
  QToolButton* btnExemples = nullptr;
  QToolButton* btnCas = nullptr;
  QToolButton* BtnSauve = nullptr;
  QLabel* Label7 = nullptr;
  QToolButton* Btn_Gomme = nullptr;
  QLabel* labInfos = nullptr;
  QLabel* labChrono = nullptr;
  QFrame* plTraject = nullptr;
  QFrame* plMire = nullptr;
  QFrame* PanelRalenti = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* labNBPoints = nullptr;
  QLabel* labXE1 = nullptr;
  QLabel* labYE1 = nullptr;
  QLabel* labXE2 = nullptr;
  QLabel* labYE2 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* LblPoint0 = nullptr;
  QLabel* LblPointN = nullptr;
  QLabel* LblPerimetre = nullptr;
  QLabel* LblSurface = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QFrame* plNO = nullptr;
  QFrame* plN = nullptr;
  QFrame* plNE = nullptr;
  QFrame* plO = nullptr;
  QFrame* plMi = nullptr;
  QFrame* plE = nullptr;
  QFrame* plSO = nullptr;
  QFrame* plS = nullptr;
  QFrame* plSE = nullptr;
  QLineEdit* editX = nullptr;
  QLineEdit* editY = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* CheckBoxRalenti = nullptr;
  QLineEdit* EditRalenti = nullptr;
  THautBas* UpDownRalenti = nullptr;
  QCheckBox* ChkTest = nullptr;
  QCheckBox* ChkEtendu = nullptr;
  QLabel* LblTolerance = nullptr;
  QSpinBox* SpinTolerance = nullptr;
  // The view's scale, in the bottom strip right of the tolerance.
  QToolButton* BtnZoomMoins = nullptr;
  QToolButton* BtnZoomPlus = nullptr;
  QToolButton* BtnAjuster = nullptr;
  QToolButton* BtnTailleReelle = nullptr;
  QLabel* LblEchelle = nullptr;
  // The kept curves: two buttons in the bottom strip, and a panel right of
  // the picture with their list, shown once there is one.
  QToolButton* BtnGarder = nullptr;
  QToolButton* BtnToutes = nullptr;
  // The axes' calibration: the mode on the button, the other commands in
  // its menu; the run's extremities in plot units under "Surface".
  QToolButton* BtnRepere = nullptr;
  QMenu* MenuRepere = nullptr;
  QAction* TrouverAxes = nullptr;
  QAction* EffacerRepere = nullptr;
  QLabel* LblPlanE1 = nullptr;
  QLabel* LblPlanE2 = nullptr;
  QFrame* PanelCourbes = nullptr;
  QLabel* LblCourbes = nullptr;
  QListWidget* ListeCourbes = nullptr;
  QPushButton* BtnRenommer = nullptr;
  QPushButton* BtnSupprimer = nullptr;
  QPushButton* BtnJoindre = nullptr;
  QPushButton* BtnEnregistrerCourbes = nullptr;
  QPushButton* BtnQuitter = nullptr;
  // The nine cells again, in the order of the cell index: the west column first.
  QFrame* Cellules[9] = {};
};

class TF_Contour : public QWidget {
 public:
  TF_Contour();
  ~TF_Contour() override;

  // The program's arguments after Qt's own: a picture to open, once the
  // window is shown. Returns false with a French message on bad usage.
  bool OuvreArguments(const QStringList& arguments, QString& erreur);

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The tracer reports through the window's widgets and the tests read its
  // state: both are friends. The handlers are private, so Qt reaches them
  // only through the guarded connections made in CreeControles.
  friend class TRapportsFenetre;
  friend class test::TAccesFenetre;

  // Handlers and methods.
  void FormShow();
  void FormDestroy();
  void RazLabel();
  void btnCasClick();
  void btnCasClicDroit(const QPoint& ou);
  void BtnQuitterClick();
  void ChkTestClick();
  void ChkEtenduClick();
  void Btn_GommeClick();
  void CheckBoxRalentiClick();

  // The view (fenetre_vue.cpp): its scale, scrolling by keys, the loupe.
  void ZoomPlusClick();
  void ZoomMoinsClick();
  void AjusterClick();
  void TailleReelleClick();
  void EchelleChangee();
  void LoupeClick();
  void CreeRaccourcisVue();

  void btnChargerBMPClick();
  // The following that suits a picture just shown: the extended one at the
  // automatic tolerance on a real picture, the exact one on a drawing on
  // black; the information line says which.
  void AdapteSuivi(const QImage& image);
  void btnChargerBMPClicDroit(const QPoint& ou);
  void OuvreFichier(const QString& chemin);
  void CollerClick();
  void ColleImage(QImage image);
  void NouvelleImage(QImage image, const QString& chemin);
  void Image1MouseDown(Qt::MouseButton bouton, Qt::MouseButtons boutons, int X, int Y);
  void Image1MouseMove(Qt::MouseButtons boutons, int X, int Y);
  void Image1MouseUp(Qt::MouseButton bouton, Qt::MouseButtons boutons, int X, int Y);

  void FormKeyPress(QChar touche);
  void FormKeyUp(int touche);
  bool editXKeyPress(QChar touche);  // true: the character is kept
  void editXChange();
  void editYChange();
  void AfficheMire(int32_t x, int32_t y);
  void PositionneMire(int32_t x, int32_t y);
  void MessageTest(const QString& texte);
  void Info(const QString& texte);
  // InfoVide, the line of a run with nothing to tell, as the window shows it.
  static QString TexteInfoVide() {
    return QString::fromUtf8(InfoVide.data(), static_cast<qsizetype>(InfoVide.size()));
  }

  void TraceControle(TControleImage* image, const TTraj& points, TCouleur couleur);
  void ArreteTrace();
  void AfficheResultats(const TMesures& mesures, uint32_t duree);

  void EcranNoir();
  demos::TCanevas PrepareImageNoire();
  void SauveImageDemo();
  void InstalleImage();
  void AffichePage(void (*dessine)(demos::TCanevas&));
  void btnExemplesClick();
  void PointesDAnglesClick();
  void CroisementsClick();

  // The kept curves (fenetre_courbes.cpp).
  void CreePanelCourbes();
  void GarderClick();
  void ToutesClick();
  void RenommerClick();
  void SupprimerClick();
  void JoindreClick();
  void EnregistrerCourbesClick();
  void CourbeRenommee(QListWidgetItem* item);
  void CourbesChangees();
  void MontreCourbes();
  void SauveCourbes();
  void ChargeCourbes();
  // The axes' calibration (fenetre_repere.cpp). In "Repère" mode a click
  // on the picture gives a reference point, or edits the one it lands on;
  // the picture's NAME.repere.json is read with it.
  void ChargeRepere();
  void RepereClick();
  void EffacerRepereClick();
  void TrouverAxesClick();
  void RepereClic(int X, int Y);
  // The definition d fitted on the picture and made the calibration, then
  // saved: false, and nothing changed, when its every axis has points
  // enough but they do not fit (the reason said in a box).
  bool ChangeRepere(TDefinitionRepere d);
  void SauveRepere();
  void MontreCalqueRepere();
  // "\nX=..\nY=.." for the cursor's caption while a calibration holds.
  QString LegendeRepere(int X, int Y) const;
  // The result panel's extremities in plot units, empty without a
  // calibration or a run.
  void MontreExtremitesPlan();
  QImage ImageSansTraces() const;
  int CourbeChoisie() const;

  void BtnSauveClick();
  void BtnSauveClicDroit(const QPoint& ou);
  void EnregistrerPointsClick();
  void EnregistrerListingClick();
  void EnregistrerImageClick();
  void EnregistrerDonneesClick();
  void FiltreEnregistrementChoisi(const QString& filtre);
  QString CheminEnregistrement(const QString& titre, const QStringList& filtres, const QString& nom);
  bool EcritEnregistrement(const QString& chemin, const QByteArray& octets, QString& raison);
  int64_t LanceNotePad(const QString& FileName);
  bool FermeNotePad(int64_t processus);

  // The working picture, the one a run reads: the displayed picture itself
  // after a load or a drawing, so the control trace lands in it too; a
  // picture of the window's own after a demonstration page, the display
  // holding a copy; none before either, and then no run. An extended run
  // never draws in it: it first sets the displayed picture apart from the
  // working one (Copie, the window's own picture sharing its pixels).
  enum class TImageTravail { Aucune, Affichee, Propre, Copie };
  QImage* BmpTravail();
  QImage& TravailSurAffichee();
  QImage& TravailPropre(QImage image, QSize etendue);
  QImage* TravailIntact();
  void RetireTracesEtendues();
  void AfficheCopieTravail();
  void BornePage();

  // Helpers only Qt needs.
  void CreeControles();
  void Aligne();
  void FixeTexte(QLabel* l, const QString& texte);
  void RemetLegende(QLabel* l, const QString& texte);
  void InstalleAffichee();
  QString DernierDossier() const;
  void TraitStylo(int X, int Y);
  void FinDessin();
  void AnnuleClick();
  void RetablitClick();
  void AppliqueHistorique(bool annule);
  void Inspecte(int X, int Y);
  void OublieCurseur();
  QRect PlaceMaximisee() const;
  QRect PlaceRestauree() const;
  void ApercuClavier();

  // The left panel's width and the bottom panel's height: the picture
  // control and the demonstration pages get the rest of the client area.
  static constexpr int LargeurPanel1 = 109;
  static constexpr int HauteurPanel2 = 51;
  // Above the bottom strip, the least height the window keeps.
  static constexpr int HauteurVueMinimale = 200;
  // The kept curves' panel, right of the picture.
  static constexpr int LargeurPanelCourbes = 170;
  QSize TailleMinimale() const;

  TControles Controles_;
  // The left column in a scroll area, and the height its controls need.
  QScrollArea* DefilPanel1_ = nullptr;
  int HauteurColonne_ = 0;

  // Run state. Traj, NbPoints, NumeroPoint and the listing (Memo1's lines)
  // are in Numeriseur.Trajectoire; CouleurTraj, Mire, DirPrec, DirSuiv,
  // DirAnte and the extremities in Numeriseur.Traceur.
  TRapportsFenetre Rapports{*this};
  TNumeriseur Numeriseur{Rapports};
  // The editor last started: its process id, 0 = none or a failed start.
  int64_t ProcessusNotePad = 0;
  int32_t PointDebut = 0;
  long double ValSurface = 0;
  long double ValPerimetre = 0;
  bool ModeTest = false;
  bool DessinModifie = false;
  bool ModeGomme = false;
  TMireCouleurs MireCouleurs;
  TCouleur CouleurControle = clVertCitron;
  bool NumerisationEnCours = false;
  TCouleur CouleurSouris = 0;

  bool Montree_ = false;
  // The results shown are those of an extended run.
  bool DernierEtendu_ = false;
  // Which picture is the working one (fenetre_travail.cpp), and the
  // window's own picture when it is that one.
  TImageTravail ImageTravail_ = TImageTravail::Aucune;
  QImage ImageDemo_;
  // The display as it was before the extended runs drew over it, null when
  // none has: unchecking "Suivi étendu" or drawing brings it back, so that
  // their traces never enter the working picture.
  QImage AvantSuiviEtendu_;
  // The part of the window's own picture that is a page, the rest of it
  // being white: the view scrolls over that part only.
  QSize EtenduePage_;
  TCouleur CouleursCellules_[9] = {};
  QPoint PositionStylo_;
  // The curves kept from this picture, and whether the last run is one.
  TCourbesGardees Courbes_;
  bool RunGardee_ = false;
  // What the control traces wrote into the picture shown.
  TJournalTraces Journal_;
  // A failed save of the curves is shown once per picture, then on the
  // information line.
  bool EchecCourbesMontre_ = false;
  // Picture pixels to plot units once the axes are calibrated (module
  // repere): the CSV then has X and Y too. Null until then.
  const TConversionAxes* Axes_ = nullptr;
  // The calibration of the picture shown, Axes_ pointing to it while its
  // definition fits: the points as clicked or read, and their scales.
  std::optional<TConversionRepere> Repere_;
  TDefinitionRepere DefinitionRepere_;
  // The definition's points where the fit takes them (a tick on its mark),
  // in its order, and the ticks found between the clicked ones.
  std::vector<TPointRepere> PlacesRepere_;
  std::vector<TPointRepere> TrouveesRepere_;
  bool ModeRepere_ = false;
  // A failed save of the calibration is shown once per picture.
  bool EchecRepereMontre_ = false;
  // What the axes found alone were read with: the OCR, loaded on first
  // use and kept (tests put a reader of their own).
  std::unique_ptr<TLecteurTexte> LecteurAxes_;
  // The last run's extremities, for the result panel in plot units; its
  // points, and the same sub-pixel (along a thinned stroke's middle), for
  // its data.
  std::optional<std::pair<TPoint, TPoint>> ExtremitesRun_;
  std::vector<TPoint> PointsRun_;
  std::vector<TPointReel> DonneesRun_;
  // The strokes drawn on the picture shown, to undo and redo.
  THistoriqueDessin Historique_;
  // The eraser's colour for the stroke being drawn: the picture's background.
  TCouleur CouleurGomme_ = clNoir;
  // Where the last file dialog was left; empty before the first.
  QString DernierDossier_;
  // The file the picture was read from, absolute; empty for a page, a
  // pasted picture or none.
  QString CheminImage_;
  bool StyloGomme_ = false;
  // "Suivi étendu" was checked because the picture loaded is a real one,
  // not by the user: a drawing on black unchecks it again.
  bool EtenduAuto_ = false;
  // The slowed control trace: running, asked to stop, and the wait between
  // two points that a stop ends at once.
  bool TraceLent_ = false;
  bool ArretTrace_ = false;
  QEventLoop* AttenteTrace_ = nullptr;
  // What the information line says, as it was given.
  QString TexteInfo_;
  // The editor last started, kept to ask it to quit; null when none.
  QPointer<QProcess> EditeurNotePad_;
};

// The extended following's largest colour tolerance: the spin box's top.
constexpr int ToleranceMax = 255;

// The slow-down's longest delay in milliseconds, per point; its spinner
// stops there too.
constexpr int32_t DelaiRalentiMax = 1000;

// The slow-down's delay in milliseconds read from its box, within 0 to
// DelaiRalentiMax whatever was typed, so no text can make the window hang.
int32_t DelaiRalenti(const QString& texte);

// The listing's file, in the current folder.
extern const QString NomFichierListing;

// Where the demonstration pictures are saved: beside the executable, or
// when that folder cannot be written, in the user's data folder.
QString CheminImageDemo();
QString CheminImageDemoSecours();

// The one global of the program: the main window, set by main.
inline TF_Contour* F_Contour = nullptr;

}  // namespace traject::app
