// SPDX-License-Identifier: GPL-3.0-or-later
// The controls, start and end, the small handlers and the reports.
#include "app/fenetre.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <variant>

#include "app/ajuste_texte.h"
#include "app/controle_image.h"
#include "app/dialogue_fichier.h"
#include "app/haut_bas.h"
#include "app/lecture_entier.h"
#include "app/legende_curseur.h"
#include "app/messages.h"

namespace traject::app {

namespace {

// Client size of the design, from which the right anchor of BtnQuitter and
// the alignment of the three outer controls follow.
constexpr int XDessin = 419;
constexpr int YDessin = 102;
constexpr int LargeurDessin = 1228;
constexpr int HauteurDessin = 675;
constexpr int XQuitter = 1096;
// 1228 - 1096 = 132 pixels, measured from the button's left edge, so its own width is included.
constexpr int MargeDroiteQuitter = LargeurDessin - XQuitter;

// The size is in pixels, like the boxes of the layout table, so captions do not outgrow their
// boxes when the screen's point scaling changes.
QFont PoliceFenetre() {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(11);
  return f;
}

QFont PetitePolice() {
  QFont f(QStringLiteral("Small Fonts"));
  f.setPixelSize(9);
  return f;
}

QFont PoliceGrasse() {
  QFont f = PoliceFenetre();
  f.setBold(true);
  return f;
}

// What a row of the layout table creates.
enum class TGenre {
  PanneauRelief,  // QFrame, raised
  PanneauCreux,   // QFrame, sunken
  Cellule,        // QFrame, one cell of the nine-cell panel
  BoutonRapide,   // QToolButton with a caption, never takes the focus
  BoutonGomme,    // QToolButton with the eraser's icon, checkable
  Etiquette,      // QLabel, sized to its caption
  Legende,        // TLegendeCurseur, the cursor's caption on its box
  Bloc,           // QLabel of several lines in a fixed box, aligned at its bottom
  Saisie,         // QLineEdit
  Case,           // QCheckBox
  HautBas,        // THautBas bound to EditRalenti
  Compteur,       // QSpinBox of the colour tolerance, 0 to ToleranceMax
  Bouton,         // QPushButton
};

// The window's font is inherited; the two others are set on the control.
enum class TPolice { Fenetre, Petite, Grasse };

// A pointer to member names a field of TControles before any control exists, which lets the layout
// table be a compile-time constant that is also told where to store each control.
template <class T>
using TMembre = T* TControles::*;
using TMembreControle =
    std::variant<TMembre<QFrame>, TMembre<QToolButton>, TMembre<QLabel>, TMembre<QLineEdit>,
                 TMembre<QCheckBox>, TMembre<THautBas>, TMembre<QSpinBox>, TMembre<QPushButton>>;

// X and Y are relative to the parent, not to the window. The last three fields have defaults, so a
// row can stop after its sizes; a row with a tooltip must spell out its text and font.
struct TLigne {
  TMembreControle Membre;
  TGenre Genre;
  TMembre<QFrame> Parent;  // null: the window itself
  int X, Y, L, H;
  const char* Texte = "";
  TPolice Police = TPolice::Fenetre;
  const char* Bulle = "";
};

// Each row's kind fits the type of the control it fills.
constexpr bool GenreConforme(const TLigne& l) {
  switch (l.Genre) {
    case TGenre::PanneauRelief:
    case TGenre::PanneauCreux:
    case TGenre::Cellule: return std::holds_alternative<TMembre<QFrame>>(l.Membre);
    case TGenre::BoutonRapide:
    case TGenre::BoutonGomme: return std::holds_alternative<TMembre<QToolButton>>(l.Membre);
    case TGenre::Etiquette:
    case TGenre::Legende:
    case TGenre::Bloc: return std::holds_alternative<TMembre<QLabel>>(l.Membre);
    case TGenre::Saisie: return std::holds_alternative<TMembre<QLineEdit>>(l.Membre);
    case TGenre::Case: return std::holds_alternative<TMembre<QCheckBox>>(l.Membre);
    case TGenre::HautBas: return std::holds_alternative<TMembre<THautBas>>(l.Membre);
    case TGenre::Compteur: return std::holds_alternative<TMembre<QSpinBox>>(l.Membre);
    case TGenre::Bouton: return std::holds_alternative<TMembre<QPushButton>>(l.Membre);
  }
  return false;
}

// Each parent is created by an earlier row.
template <std::size_t N>
constexpr bool ParentsAvant(const TLigne (&table)[N]) {
  // The creation loop reads the parent's field at the moment it makes the row, so a parent listed
  // later would not be there yet. Only QFrame rows can serve as parents.
  for (std::size_t i = 0; i < N; ++i) {
    // A row without a parent belongs to the window, which already exists, so it needs no search.
    bool vu = !table[i].Parent;
    for (std::size_t j = 0; j < i && !vu; ++j)
      vu = std::holds_alternative<TMembre<QFrame>>(table[j].Membre) &&
           std::get<TMembre<QFrame>>(table[j].Membre) == table[i].Parent;
    if (!vu) return false;
  }
  return true;
}

QWidget* NouveauControle(const TLigne& l, QWidget* parent, QLineEdit* associe) {
  const QString texte = QString::fromUtf8(l.Texte);
  switch (l.Genre) {
    case TGenre::PanneauRelief:
    case TGenre::PanneauCreux: {
      auto* p = new QFrame(parent);
      p->setFrameStyle(QFrame::Panel | (l.Genre == TGenre::PanneauRelief ? QFrame::Raised : QFrame::Sunken));
      p->setLineWidth(1);
      return p;
    }
    case TGenre::Cellule: {
      auto* c = new QFrame(parent);
      c->setAutoFillBackground(true);
      QPalette p = c->palette();
      p.setColor(QPalette::Window, QColor(255, 255, 0));
      c->setPalette(p);
      return c;
    }
    case TGenre::BoutonRapide: {
      auto* b = new QToolButton(parent);
      b->setText(texte);
      b->setToolButtonStyle(Qt::ToolButtonTextOnly);
      b->setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus
      return b;
    }
    case TGenre::BoutonGomme: {
      auto* b = new QToolButton(parent);
      b->setIcon(QIcon(QStringLiteral(":/traject/gomme.xpm")));
      b->setIconSize(QSize(16, 16));
      b->setCheckable(true);
      b->setFocusPolicy(Qt::NoFocus);
      return b;
    }
    case TGenre::Etiquette: return new QLabel(texte, parent);
    case TGenre::Legende: return new TLegendeCurseur(texte, parent);
    case TGenre::Bloc: {
      auto* l = new QLabel(texte, parent);
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
      return l;
    }
    case TGenre::Saisie: return new QLineEdit(texte, parent);
    case TGenre::Case: return new QCheckBox(texte, parent);
    case TGenre::HautBas: return new THautBas(parent, associe, 1, DelaiRalentiMax, 1);
    case TGenre::Compteur: {
      // Below 0, "auto": the tolerance the picture's colours give.
      auto* c = new QSpinBox(parent);
      c->setRange(ToleranceAuto, ToleranceMax);
      c->setSpecialValueText(QStringLiteral("auto"));
      c->setValue(ToleranceAuto);
      return c;
    }
    case TGenre::Bouton: return new QPushButton(texte, parent);
  }
  return nullptr;
}

constexpr const char* Nombre = "Nombre de points de la trajectoire";
constexpr const char* Ext1 = "1ère extrémité de la trajectoire";
constexpr const char* Ext2 = "2ème extrémité de la trajectoire";
constexpr const char* BulleEtendu =
    "Suit la courbe à travers les angles, les jonctions, les croisements et les rebroussements ;\n"
    "suit aussi les courbes épaisses et anticrénelées, sur tout fond, le long de leur ligne médiane";
constexpr const char* BulleMoins = "Zoom arrière (touche -, Ctrl+molette)";
constexpr const char* BullePlus = "Zoom avant (touche +, Ctrl+molette)";
constexpr const char* BulleEchelle =
    "Échelle de la vue, de 12,5 % à 3 200 %\n"
    "Page préc., Page suiv., Début, Fin : défilement (Maj : de côté)\n"
    "L : loupe près du curseur";
constexpr const char* BulleGarder =
    "Garde la dernière trajectoire parmi les courbes, dans sa couleur (Entrée)";
constexpr const char* BulleToutes =
    "Numérise toutes les trajectoires de l'image et les garde\n"
    "(avec « Suivi étendu », tous les traits, à la tolérance choisie)";
constexpr const char* BulleRepere =
    "Mode repère : un clic sur une graduation ou un point connu, puis sa valeur ;\n"
    "un clic sur un point du repère le modifie ou le supprime (flèche : autres commandes)";
constexpr const char* Plan = "Extrémités de la trajectoire en unités du tracé, une fois le repère fait";
constexpr const char* BulleTolerance =
    "Écart admis entre la couleur d'un pixel et la couleur suivie, de 0 à 255\n"
    "(distance perceptuelle OKLab) : 0 = exactement la couleur suivie ;\n"
    "auto = choisie d'après les couleurs de l'image (fond, encre suivie, autres encres)";

}  // namespace

TF_Contour::TF_Contour() {
  setWindowTitle(QStringLiteral("F_Contour"));
  setFont(PoliceFenetre());
  CreeControles();
  setMinimumSize(TailleMinimale());
  move(XDessin, YDessin);
  resize(LargeurDessin, HauteurDessin);
}

// The bottom strip's controls side by side, Quitter right of them at its
// distance from the right edge; above the strip, room for the top of the
// column, which scrolls, and for some of the picture.
QSize TF_Contour::TailleMinimale() const {
  int droite = 0;
  for (const QWidget* w : Controles_.Panel2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != Controles_.BtnQuitter) droite = std::max(droite, w->geometry().right() + 1);
  // The curves' panel, when shown, leaves the picture some room too.
  const int courbes =
      Controles_.PanelCourbes && !Controles_.PanelCourbes->isHidden() ? LargeurPanelCourbes : 0;
  return {std::max(droite + 8 + MargeDroiteQuitter, LargeurPanel1 + courbes + HauteurVueMinimale),
          HauteurPanel2 + HauteurVueMinimale};
}

void TF_Contour::CreeControles() {
  using enum TGenre;
  using enum TPolice;
  using C = TControles;
  // The layout table: every placed control, in the order of creation that
  // the focus chain follows. Aligne places the picture control.
  // clang-format off
  constexpr int BasPanel1 = HauteurDessin - HauteurPanel2;
  static constexpr TLigne Disposition[] = {
    {&C::Panel1,          PanneauRelief, nullptr,            0,   0, LargeurPanel1, BasPanel1},
    {&C::Panel2,          PanneauRelief, nullptr,            0, BasPanel1, LargeurDessin, HauteurPanel2},
    {&C::btnChargerBMP,   BoutonRapide,  &C::Panel1,         8,   8,  93,  20, "Charger BMP"},
    {&C::btnExemples,     BoutonRapide,  &C::Panel1,         8,  31,  93,  20, "Exemples de traj"},
    {&C::btnCas,          BoutonRapide,  &C::Panel1,         8,  53,  93,  20,
     "Cas à développer", Fenetre, "Click = souris-Droite"},
    {&C::BtnSauve,        BoutonRapide,  &C::Panel1,         8,  77,  93,  20,
     "Afficher trajectoire", Fenetre, "Click = souris-Droite"},
    // The axes' calibration, in the room left above the drawing hint.
    {&C::BtnRepere,       BoutonRapide,  &C::Panel1,         8,  98,  93,  17, "Repère", Fenetre, BulleRepere},
    {&C::Label7,          Etiquette,     &C::Panel1,        12, 116,  89,  52,
     "Pour dessiner :\nBouton droit Souris\n\u00A0\nGomme :"},
    {&C::Btn_Gomme,       BoutonGomme,   &C::Panel1,        72, 151,  23,  22},
    // Its one line at y 212 as designed; longer texts wrap upwards.
    {&C::labInfos,        Bloc,          &C::Panel1,        12, 173,  96,  52, "labInfos"},
    {&C::labChrono,       Etiquette,     &C::Panel1,        12, 227,  34,  13, "Chrono"},
    {&C::plTraject,       PanneauCreux,  &C::Panel1,         8, 247,  93, 226, "", Fenetre, "Trajectoire"},
    {&C::plMire,          PanneauCreux,  &C::Panel1,         8, 487,  93,  56, "", Fenetre, "Mire"},
    {&C::PanelRalenti,    PanneauCreux,  &C::Panel1,         8, 552,  93,  61,
     "", Fenetre, "Affichage ralenti pour vérif visuelle de la bonne continuté de la numérisation"},
    {&C::Label4,          Etiquette,     &C::plTraject,      5,   6,  70,  13, "Trajectoire :", Grasse},
    {&C::labNBPoints,     Etiquette,     &C::plTraject,      6,  25,  46,  11, "Nb Points :", Petite, Nombre},
    {&C::labXE1,          Etiquette,     &C::plTraject,      6,  39,  17,  11, "xE1 :", Petite, Ext1},
    {&C::labYE1,          Etiquette,     &C::plTraject,      6,  53,  17,  11, "yE1 :", Petite, Ext1},
    {&C::labXE2,          Etiquette,     &C::plTraject,      6,  66,  19,  11, "xE2 :", Petite, Ext2},
    {&C::labYE2,          Etiquette,     &C::plTraject,      6,  80,  19,  11, "yE2 :", Petite, Ext2},
    {&C::Label6,          Etiquette,     &C::plTraject,      5, 102,  53,  13, "Contour :", Grasse},
    {&C::LblPoint0,       Etiquette,     &C::plTraject,      6, 121,  27,  11, "Point :", Petite, Nombre},
    {&C::LblPointN,       Etiquette,     &C::plTraject,     25, 137,   9,  11, "à :", Petite, Nombre},
    {&C::LblPerimetre,    Etiquette,     &C::plTraject,      6, 153,  45,  11, "Périmètre :", Petite, Nombre},
    {&C::LblSurface,      Etiquette,     &C::plTraject,      6, 169,  36,  11, "Surface :", Petite, Nombre},
    {&C::LblPlanE1,       Etiquette,     &C::plTraject,      6, 189,  10,  11, "", Petite, Plan},
    {&C::LblPlanE2,       Etiquette,     &C::plTraject,      6, 203,  10,  11, "", Petite, Plan},
    {&C::Label1,          Etiquette,     &C::plMire,        44,   2,  40,  11, "Centré en", Petite},
    {&C::Label2,          Etiquette,     &C::plMire,        44,  18,   6,  11, "x ", Petite},
    {&C::Label3,          Etiquette,     &C::plMire,        44,  38,   6,  11, "y ", Petite},
    {&C::plNO,            Cellule,       &C::plMire,         8,  14,  10,  10},
    {&C::plN,             Cellule,       &C::plMire,        19,  14,  10,  10},
    {&C::plNE,            Cellule,       &C::plMire,        30,  14,  10,  10},
    {&C::plO,             Cellule,       &C::plMire,         8,  26,  10,  10},
    {&C::plMi,            Cellule,       &C::plMire,        19,  26,  10,  10},
    {&C::plE,             Cellule,       &C::plMire,        30,  26,  10,  10},
    {&C::plSO,            Cellule,       &C::plMire,         8,  37,  10,  10},
    {&C::plS,             Cellule,       &C::plMire,        19,  37,  10,  10},
    {&C::plSE,            Cellule,       &C::plMire,        30,  37,  10,  10},
    {&C::editX,           Saisie,        &C::plMire,        55,  15,  29,  19, "0", Petite},
    {&C::editY,           Saisie,        &C::plMire,        55,  34,  29,  19, "0", Petite},
    {&C::Label5,          Etiquette,     &C::PanelRalenti,   6,   4,  77,  11, "Tracé de contrôle :", Petite},
    {&C::CheckBoxRalenti, Case,          &C::PanelRalenti,   8,  20,  53,  13, "Ralenti", Petite},
    {&C::EditRalenti,     Saisie,        &C::PanelRalenti,   8,  36,  31,  19, "1", Petite},
    {&C::UpDownRalenti,   HautBas,       &C::PanelRalenti,  39,  36,  12,  19},
    {&C::ChkTest,         Case,          &C::Panel2,        16,  16,  97,  17, "Mode Test"},
    {&C::ChkEtendu,       Case,          &C::Panel2,       120,  16,  97,  17,
     "Suivi étendu", Fenetre, BulleEtendu},
    {&C::LblTolerance,    Etiquette,     &C::Panel2,       224,  18,  56,  13,
     "Tolérance :", Fenetre, BulleTolerance},
    {&C::SpinTolerance,   Compteur,      &C::Panel2,       284,  13,  49,  23,
     "", Fenetre, BulleTolerance},
    {&C::BtnZoomMoins,    BoutonRapide,  &C::Panel2,       345,   4,  22,  21, "−", Fenetre, BulleMoins},
    {&C::BtnZoomPlus,     BoutonRapide,  &C::Panel2,       369,   4,  22,  21, "+", Fenetre, BullePlus},
    {&C::BtnAjuster,      BoutonRapide,  &C::Panel2,       393,   4,  52,  21, "Ajuster", Fenetre,
     "Toute l'image dans la vue"},
    {&C::BtnTailleReelle, BoutonRapide,  &C::Panel2,       447,   4,  44,  21, "100\u00A0%", Fenetre,
     "Un pixel de l'image par pixel de l'écran"},
    {&C::LblEchelle,      Etiquette,     &C::Panel2,       495,   8,  44,  13, "100\u00A0%", Fenetre, BulleEchelle},
    {&C::BtnGarder,       BoutonRapide,  &C::Panel2,       345,  27,  56,  21, "Garder", Fenetre, BulleGarder},
    {&C::BtnToutes,       BoutonRapide,  &C::Panel2,       403,  27, 136,  21,
     "Toutes les trajectoires", Fenetre, BulleToutes},
    {&C::BtnQuitter,      Bouton,        &C::Panel2,       XQuitter,  16,  75,  25, "Quitter"},
    // Over the picture, so created last.
    {&C::labCoor,         Legende,       nullptr,          267,  24,  36,  13, "labCoor"},
  };
  // clang-format on
  static_assert(std::ranges::all_of(Disposition, GenreConforme));
  static_assert(ParentsAvant(Disposition));
  // The left column's height: its lowest control and the same margin as above.
  for (const TLigne& l : Disposition)
    if (l.Parent == &C::Panel1) HauteurColonne_ = std::max(HauteurColonne_, l.Y + l.H + 8);

  Controles_.Image1 = new TControleImage(this);
  Controles_.Image1->setObjectName(QStringLiteral("Image1"));  // the benchmark finds it by name
  Controles_.OpenDialog1 = new QFileDialog(this);
  Controles_.PopupCasLimites = new QMenu(this);
  Controles_.PointesDAngles = Controles_.PopupCasLimites->addAction(QStringLiteral("Pointes d'angles"));
  Controles_.Croisements = Controles_.PopupCasLimites->addAction(QStringLiteral("Croisements"));
  Controles_.PopupCharger = new QMenu(this);
  Controles_.CollerImage = new QAction(QStringLiteral("Coller l'image"), this);
  Controles_.CollerImage->setShortcut(QKeySequence::Paste);
  Controles_.PopupEnregistrer = new QMenu(this);
  Controles_.EnregistrerPoints =
      Controles_.PopupEnregistrer->addAction(QStringLiteral("Enregistrer les points…"));
  Controles_.EnregistrerListing =
      Controles_.PopupEnregistrer->addAction(QStringLiteral("Enregistrer le listing…"));
  Controles_.EnregistrerImage =
      Controles_.PopupEnregistrer->addAction(QStringLiteral("Enregistrer l'image…"));
  Controles_.EnregistrerDonnees =
      Controles_.PopupEnregistrer->addAction(QStringLiteral("Enregistrer les données…"));

  const QFont petite = PetitePolice();
  const QFont grasse = PoliceGrasse();
  for (const TLigne& l : Disposition) {
    QWidget* parent = l.Parent ? static_cast<QWidget*>(Controles_.*l.Parent) : this;
    QWidget* w = NouveauControle(l, parent, Controles_.EditRalenti);
    w->setGeometry(l.X, l.Y, l.L, l.H);
    if (l.Police != Fenetre) w->setFont(l.Police == Petite ? petite : grasse);
    if (*l.Bulle) w->setToolTip(QString::fromUtf8(l.Bulle));
    w->setProperty("traject_bulle", QString::fromUtf8(l.Bulle));  // FixeTexte adds the text to it
    // Labels size themselves to their caption: the fonts standing in for the
    // Windows faces are a little wider.
    if (l.Genre == Etiquette || l.Genre == Legende) w->adjustSize();
    std::visit([&]<class T>(TMembre<T> membre) { Controles_.*membre = static_cast<T*>(w); }, l.Membre);
  }

  TControles& c = Controles_;
  // A window shorter than the left column scrolls the column.
  DefilPanel1_ = new QScrollArea(this);
  DefilPanel1_->setFrameShape(QFrame::NoFrame);
  DefilPanel1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DefilPanel1_->setWidget(c.Panel1);
  DefilPanel1_->lower();
  c.Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  c.LblTolerance->setBuddy(c.SpinTolerance);
  c.btnChargerBMP->setContextMenuPolicy(Qt::CustomContextMenu);
  c.btnCas->setContextMenuPolicy(Qt::CustomContextMenu);
  c.BtnSauve->setContextMenuPolicy(Qt::CustomContextMenu);
  // Above the picture; its box shows only with a caption.
  c.labCoor->setAttribute(Qt::WA_TransparentForMouseEvents);
  c.labCoor->raise();
  // In the order of the cell index: the west column first.
  QFrame* const cellules[9] = {c.plNO, c.plO, c.plSO, c.plN, c.plMi, c.plS, c.plNE, c.plE, c.plSE};
  for (int i = 0; i < 9; ++i) {
    c.Cellules[i] = cellules[i];
    CouleursCellules_[i] = clJaune;
  }
  for (QLineEdit* e : {c.editX, c.editY, c.EditRalenti}) {
    e->installEventFilter(this);
    Relie(e, &QLineEdit::textChanged, this, [e] { AjusteSaisie(e); });
  }
  // "1000", the longest delay, is four characters: more could not be seen whole.
  c.EditRalenti->setMaxLength(4);

  c.Image1->SourisEnfoncee = GestionnaireProtege(this, &TF_Contour::Image1MouseDown);
  c.Image1->SourisDeplacee = GestionnaireProtege(this, &TF_Contour::Image1MouseMove);
  c.Image1->SourisRelachee = GestionnaireProtege(this, &TF_Contour::Image1MouseUp);
  Relie(c.PointesDAngles, &QAction::triggered, this, &TF_Contour::PointesDAnglesClick);
  Relie(c.Croisements, &QAction::triggered, this, &TF_Contour::CroisementsClick);
  Relie(c.btnChargerBMP, &QToolButton::clicked, this, &TF_Contour::btnChargerBMPClick);
  Relie(c.btnChargerBMP, &QWidget::customContextMenuRequested, this, &TF_Contour::btnChargerBMPClicDroit);
  Relie(c.CollerImage, &QAction::triggered, this, &TF_Contour::CollerClick);
  // Window-wide keys. An edit box that has the focus takes its own first
  // (Ctrl+V pastes text there), as Qt lets a focused widget override them.
  setAcceptDrops(true);
  addAction(c.CollerImage);
  Relie(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
        &TF_Contour::btnChargerBMPClick);
  CreeRaccourcisVue();
  CreePanelCourbes();
  Relie(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, &TF_Contour::AnnuleClick);
  for (const QKeySequence& k :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
    Relie(new QShortcut(k, this), &QShortcut::activated, this, &TF_Contour::RetablitClick);
  Relie(c.btnExemples, &QToolButton::clicked, this, &TF_Contour::btnExemplesClick);
  Relie(c.btnCas, &QToolButton::clicked, this, &TF_Contour::btnCasClick);
  Relie(c.btnCas, &QWidget::customContextMenuRequested, this, &TF_Contour::btnCasClicDroit);
  Relie(c.BtnSauve, &QToolButton::clicked, this, &TF_Contour::BtnSauveClick);
  Relie(c.BtnSauve, &QWidget::customContextMenuRequested, this, &TF_Contour::BtnSauveClicDroit);
  Relie(c.EnregistrerPoints, &QAction::triggered, this, &TF_Contour::EnregistrerPointsClick);
  Relie(c.EnregistrerListing, &QAction::triggered, this, &TF_Contour::EnregistrerListingClick);
  Relie(c.EnregistrerImage, &QAction::triggered, this, &TF_Contour::EnregistrerImageClick);
  Relie(c.EnregistrerDonnees, &QAction::triggered, this, &TF_Contour::EnregistrerDonneesClick);
  // The name's suffix follows the chosen kind of file.
  Relie(c.OpenDialog1, &QFileDialog::filterSelected, this, &TF_Contour::FiltreEnregistrementChoisi);
  Relie(c.Btn_Gomme, &QToolButton::clicked, this, &TF_Contour::Btn_GommeClick);
  Relie(c.editX, &QLineEdit::textChanged, this, &TF_Contour::editXChange);
  Relie(c.editY, &QLineEdit::textChanged, this, &TF_Contour::editYChange);
  Relie(c.CheckBoxRalenti, &QCheckBox::clicked, this, &TF_Contour::CheckBoxRalentiClick);
  Relie(c.ChkTest, &QCheckBox::clicked, this, &TF_Contour::ChkTestClick);
  Relie(c.ChkEtendu, &QCheckBox::clicked, this, &TF_Contour::ChkEtenduClick);
  Relie(c.BtnQuitter, &QPushButton::clicked, this, &TF_Contour::BtnQuitterClick);
  // The mode on the button itself, the calibration's other commands in its menu.
  c.BtnRepere->setCheckable(true);
  c.MenuRepere = new QMenu(this);
  c.TrouverAxes = c.MenuRepere->addAction(QStringLiteral("Trouver les axes"));
  c.TrouverAxes->setToolTip(QStringLiteral("Trouve le cadre, les graduations et lit leurs valeurs"));
  c.EffacerRepere = c.MenuRepere->addAction(QStringLiteral("Effacer le repère"));
  c.EffacerRepere->setToolTip(QStringLiteral("Efface le repère de cette image, et son fichier"));
  c.BtnRepere->setMenu(c.MenuRepere);
  c.BtnRepere->setPopupMode(QToolButton::MenuButtonPopup);
  Relie(c.BtnRepere, &QToolButton::clicked, this, &TF_Contour::RepereClick);
  Relie(c.TrouverAxes, &QAction::triggered, this, &TF_Contour::TrouverAxesClick);
  Relie(c.EffacerRepere, &QAction::triggered, this, &TF_Contour::EffacerRepereClick);
}

void TF_Contour::Aligne() {
  const TControles& c = Controles_;
  const int l = width(), h = height();
  c.Panel2->setGeometry(0, h - HauteurPanel2, l, HauteurPanel2);
  // Too short for the column: the column keeps its height and scrolls, its
  // bar beside it, and the picture control starts after the bar.
  const int hauteur = std::max(0, h - HauteurPanel2);
  const int barre = hauteur < HauteurColonne_
                        ? DefilPanel1_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                        : 0;
  DefilPanel1_->setVerticalScrollBarPolicy(barre ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  c.Panel1->resize(LargeurPanel1, std::max(hauteur, barre ? HauteurColonne_ : 0));
  DefilPanel1_->setGeometry(0, 0, LargeurPanel1 + barre, hauteur);
  const int courbes = c.PanelCourbes->isHidden() ? 0 : LargeurPanelCourbes;
  c.Image1->setGeometry(LargeurPanel1 + barre, 0, std::max(0, l - LargeurPanel1 - barre - courbes), hauteur);
  if (courbes) {
    c.PanelCourbes->setGeometry(l - courbes, 0, courbes, hauteur);
    // The list takes what the label and the buttons leave.
    const int large = courbes - 8, boutons = 4 * 25;
    c.LblCourbes->move(6, 4);
    c.ListeCourbes->setGeometry(4, 20, large, std::max(40, hauteur - 20 - boutons - 8));
    int y = std::max(64, hauteur - boutons - 4);
    for (QPushButton* b : {c.BtnRenommer, c.BtnSupprimer, c.BtnJoindre, c.BtnEnregistrerCourbes}) {
      b->setGeometry(4, y, large, 23);
      y += 25;
    }
  }
  c.BtnQuitter->move(l - MargeDroiteQuitter, c.BtnQuitter->y());
  BornePage();
}

// Restored from maximized, the window gets its designed size and place,
// within the screen's free area frame included: the size it had before
// maximizing was that whole area, which put its title bar off the screen.
void TF_Contour::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  const Qt::WindowStates avant = static_cast<QWindowStateChangeEvent*>(e)->oldState();
  // Only a return from maximized to the plain state goes on. Minimizing a maximized window or
  // making it full screen also ends its maximized state, but must not move it.
  if (!(avant & Qt::WindowMaximized) ||
      windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
    return;
  Protege(this, [&] { setGeometry(PlaceRestauree()); });
}

QRect TF_Contour::PlaceRestauree() const {
  // The window handle exists only once the native window does; before that the frame is unknown
  // and counts as zero.
  const QMargins cadre = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QRect libre = screen() ? screen()->availableGeometry() : QRect(0, 0, LargeurDessin, HauteurDessin);
  // setGeometry places the client area without its frame, so the frame's margins are taken off the
  // free area beforehand.
  const QRect interieur = libre.marginsRemoved(cadre);
  // A screen smaller than the design reduces the size. It also keeps the upper bounds below from
  // falling under the lower ones, which std::clamp requires.
  const QSize taille = QSize(LargeurDessin, HauteurDessin).boundedTo(interieur.size());
  // The + 1 is there because QRect's right() is the last pixel inside. In an interior from 0 to
  // 1279, the upper bound is 1280 - 1228 = 52, so x goes from 419 down to 52; in one from 0 to
  // 1919 it is 692 and x stays 419.
  const int x =
      std::clamp(interieur.left() + XDessin, interieur.left(), interieur.right() + 1 - taille.width());
  const int y =
      std::clamp(interieur.top() + YDessin, interieur.top(), interieur.bottom() + 1 - taille.height());
  return QRect(QPoint(x, y), taille);
}

void TF_Contour::resizeEvent(QResizeEvent*) {
  Protege(this, [&] { Aligne(); });
}

void TF_Contour::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Qt sends a show event at each showing, for instance after a hide. FormShow must run at the
  // first only, since it would erase the trajectory and the user's settings.
  if (Montree_) return;
  Montree_ = true;
  Protege(this, [&] { FormShow(); });
}

void TF_Contour::FormShow() {
  ModeTest = false;
  Controles_.ChkTest->setChecked(false);
  ProcessusNotePad = 0;
  Controles_.labCoor->setText(QString());
  static_cast<TLegendeCurseur*>(Controles_.labCoor)->FixeTeinte(QColor(0, 255, 255));
  RemetLegende(Controles_.labInfos, TexteInfoVide());
  // Without a window manager (a kiosk, Xvfb) nobody applies the state:
  // cover the screen's free area ourselves first.
  if (screen()) setGeometry(screen()->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  ApercuClavier();
  Controles_.EditRalenti->setEnabled(false);
  Controles_.ChkEtendu->setChecked(false);
  Controles_.SpinTolerance->setEnabled(false);
  Numeriseur.Traceur.CouleurTraj = clJaune;
  CouleurControle = clVertCitron;
  NumerisationEnCours = false;
  Numeriseur.Trajectoire.NbPoints = 0;
  EcranNoir();
  RazLabel();
  DessinModifie = false;
  ModeGomme = false;
}

// A result or a message: shown whole, in a narrower or smaller font when it
// needs one, and in the label's tooltip after its hint.
void TF_Contour::FixeTexte(QLabel* l, const QString& texte) {
  // labInfos is the one label of several lines in a fixed box; the others hold one line. For those
  // the text is set first, because AjusteLigne receives only the label.
  if (l == Controles_.labInfos) {
    AjusteBloc(l, texte);
  } else {
    l->setText(texte);
    AjusteLigne(l);
  }
  // The hint is read from the property, not from the current tooltip, which already holds the
  // previous text and would grow at each call. For labXE1 the tooltip is its hint, then for
  // example "xE1 : 12" on a second line.
  const QString bulle = l->property("traject_bulle").toString();
  l->setToolTip(bulle.isEmpty() ? texte : bulle + QLatin1Char('\n') + texte);
}

// A caption without a value: the label's own font and its hint alone.
void TF_Contour::RemetLegende(QLabel* l, const QString& texte) {
  // Passing through FixeTexte fits the caption again after a long value. The tooltip is then
  // overwritten, so this order matters.
  FixeTexte(l, texte);
  l->setToolTip(l->property("traject_bulle").toString());
}

void TF_Contour::RazLabel() {
  RemetLegende(Controles_.labNBPoints, QStringLiteral("Nb Points : "));
  RemetLegende(Controles_.labXE1, QStringLiteral("xE1 : "));
  RemetLegende(Controles_.labYE1, QStringLiteral("yE1 : "));
  RemetLegende(Controles_.labXE2, QStringLiteral("xE2 : "));
  RemetLegende(Controles_.labYE2, QStringLiteral("yE2 : "));
  RemetLegende(Controles_.LblPoint0, QStringLiteral("Point : "));
  RemetLegende(Controles_.LblPointN, QStringLiteral("à : "));
  RemetLegende(Controles_.LblPerimetre, QStringLiteral("Périmètre : "));
  RemetLegende(Controles_.LblSurface, QStringLiteral("Surface : "));
  ExtremitesRun_.reset();
  MontreExtremitesPlan();
}

void TF_Contour::btnCasClick() {
  // Opens the menu at the button's top left corner. popup returns at once, and the chosen entry
  // arrives later through its triggered signal.
  Controles_.PopupCasLimites->popup(Controles_.btnCas->mapToGlobal(QPoint(0, 0)));
}

void TF_Contour::btnCasClicDroit(const QPoint& ou) {
  Controles_.PopupCasLimites->popup(Controles_.btnCas->mapToGlobal(ou));
}

void TF_Contour::BtnQuitterClick() { close(); }

void TF_Contour::ChkTestClick() { ModeTest = Controles_.ChkTest->isChecked(); }

// Unchecked, the window is back to the exact following as it ever was:
// the display without the extended runs' traces.
void TF_Contour::ChkEtenduClick() {
  EtenduAuto_ = false;  // the user's choice from now on
  const bool etendu = Controles_.ChkEtendu->isChecked();
  Controles_.SpinTolerance->setEnabled(etendu);
  if (!etendu) {
    RetireTracesEtendues();
    AfficheMire(ValeurTexte(Controles_.editX->text()), ValeurTexte(Controles_.editY->text()));
    // The extended run's trace is gone: its results go with it, so that no
    // export writes a run the picture no longer shows.
    if (DernierEtendu_) {
      DernierEtendu_ = false;
      Numeriseur.Trajectoire.NbPoints = 0;
      RazLabel();
      RemetLegende(Controles_.labChrono, QStringLiteral("Chrono"));
      Info(TexteInfoVide());
    }
  }
}

void TF_Contour::Btn_GommeClick() { ModeGomme = Controles_.Btn_Gomme->isChecked(); }

void TF_Contour::CheckBoxRalentiClick() {
  Controles_.EditRalenti->setEnabled(Controles_.CheckBoxRalenti->isChecked());
}

void TF_Contour::MessageTest(const QString& texte) {
  // Outside test mode the text is dropped, not kept for later.
  if (ModeTest) MontreBoite(this, TTypeBoite::Information, texte);
}

void TF_Contour::Info(const QString& texte) {
  TexteInfo_ = texte;
  FixeTexte(Controles_.labInfos, texte);
  // repaint draws at once, whereas update would wait for the event loop, which does not run while
  // a long computation occupies this thread.
  Controles_.labInfos->repaint();
}

TF_Contour::~TF_Contour() {
  // The controls still exist here: Qt deletes the child widgets afterwards, in the base class's
  // destructor.
  Protege(this, [&] { FormDestroy(); });
}

bool TRapportsFenetre::ModeTest() const { return F_.ModeTest; }

void TRapportsFenetre::MontreMessage(std::string_view texte) {
  // A string_view need not end with a zero byte, so its length is passed along. The bytes are read
  // as UTF-8, which the accented texts need.
  F_.MessageTest(QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
}

void TRapportsFenetre::Info(std::string_view texte) {
  F_.Info(QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
}

void TRapportsFenetre::PositionneMire(int32_t x, int32_t y) { F_.PositionneMire(x, y); }

void TRapportsFenetre::Etiquette(TEtiquette e, std::string_view texte) {
  // Stays null for a value outside the enumeration, and the call then does nothing.
  QLabel* l = nullptr;
  switch (e) {
    case TEtiquette::labNBPoints: l = F_.Controles_.labNBPoints; break;
    case TEtiquette::labXE1: l = F_.Controles_.labXE1; break;
    case TEtiquette::labYE1: l = F_.Controles_.labYE1; break;
    case TEtiquette::labXE2: l = F_.Controles_.labXE2; break;
    case TEtiquette::labYE2: l = F_.Controles_.labYE2; break;
  }
  // Goes through FixeTexte so that a value too wide for its label can still be read in the
  // tooltip.
  if (l) F_.FixeTexte(l, QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
}

}  // namespace traject::app
