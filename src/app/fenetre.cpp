// The controls, start and end, the small handlers and the reports.
#include "app/fenetre.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>
#include <QWindow>

#include "app/controle_image.h"
#include "app/haut_bas.h"
#include "app/messages.h"

namespace traject::app {

namespace {

// Client size of the design, from which the right anchor of BtnQuitter and
// the alignment of the three outer controls follow.
constexpr int LargeurDessin = 1228;
constexpr int HauteurDessin = 675;
constexpr int LargeurPanel1 = 109;
constexpr int HauteurPanel2 = 51;
constexpr int MargeDroiteQuitter = LargeurDessin - 1096;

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

template <class T>
T* Place(T* w, int x, int y, int l, int h) {
  w->setGeometry(x, y, l, h);
  return w;
}

QLabel* Etiquette(QWidget* parent, int x, int y, int l, int h, const QString& texte,
                  const QFont* police = nullptr, const QString& bulle = {}) {
  auto* e = Place(new QLabel(texte, parent), x, y, l, h);
  if (police) e->setFont(*police);
  if (!bulle.isEmpty()) e->setToolTip(bulle);
  // Labels size themselves to their caption: the fonts standing in for the
  // Windows faces are a little wider.
  e->adjustSize();
  return e;
}

QToolButton* BoutonRapide(QWidget* parent, int x, int y, int l, int h, const QString& texte) {
  auto* b = Place(new QToolButton(parent), x, y, l, h);
  b->setText(texte);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus
  return b;
}

QFrame* Panneau(QWidget* parent, int x, int y, int l, int h, QFrame::Shadow relief,
                const QString& bulle = {}) {
  auto* p = Place(new QFrame(parent), x, y, l, h);
  p->setFrameStyle(QFrame::Panel | relief);
  p->setLineWidth(1);
  if (!bulle.isEmpty()) p->setToolTip(bulle);
  return p;
}

QFrame* Cellule(QWidget* parent, int x, int y) {
  auto* c = Place(new QFrame(parent), x, y, 10, 10);
  c->setAutoFillBackground(true);
  QPalette p = c->palette();
  p.setColor(QPalette::Window, QColor(255, 255, 0));
  c->setPalette(p);
  return c;
}

}  // namespace

TF_Contour::TF_Contour() {
  setWindowTitle(QStringLiteral("F_Contour"));
  setFont(PoliceFenetre());
  CreeControles();
  move(419, 102);
  resize(LargeurDessin, HauteurDessin);
}

void TF_Contour::CreeControles() {
  const QFont petite = PetitePolice();
  const QFont grasse = PoliceGrasse();

  Image1 = new TControleImage(this);
  Image1->SourisEnfoncee = Garde(this, &TF_Contour::Image1MouseDown);
  Image1->SourisDeplacee = Garde(this, &TF_Contour::Image1MouseMove);
  Image1->SourisRelachee = Garde(this, &TF_Contour::Image1MouseUp);

  Panel1 = Panneau(this, 0, 0, LargeurPanel1, 624, QFrame::Raised);
  Panel2 = Panneau(this, 0, 624, LargeurDessin, HauteurPanel2, QFrame::Raised);

  OpenDialog1 = new QFileDialog(this);
  PopupCasLimites = new QMenu(this);
  PointesDAngles = PopupCasLimites->addAction(QStringLiteral("Pointes d'angles"));
  Croisements = PopupCasLimites->addAction(QStringLiteral("Croisements"));
  Relie(PointesDAngles, &QAction::triggered, this, &TF_Contour::PointesDAnglesClick);
  Relie(Croisements, &QAction::triggered, this, &TF_Contour::CroisementsClick);

  btnChargerBMP = BoutonRapide(Panel1, 8, 8, 93, 20, QStringLiteral("Charger BMP"));
  btnExemples = BoutonRapide(Panel1, 8, 31, 93, 20, QStringLiteral("Exemples de traj"));
  btnCas = BoutonRapide(Panel1, 8, 53, 93, 20, QStringLiteral("Cas à développer"));
  btnCas->setToolTip(QStringLiteral("Click = souris-Droite"));
  btnCas->setContextMenuPolicy(Qt::CustomContextMenu);
  BtnSauve = BoutonRapide(Panel1, 8, 77, 93, 20, QStringLiteral("Afficher trajectoire"));
  BtnSauve->setToolTip(QStringLiteral("Click = souris-Droite"));
  Relie(btnChargerBMP, &QToolButton::clicked, this, &TF_Contour::btnChargerBMPClick);
  Relie(btnExemples, &QToolButton::clicked, this, &TF_Contour::btnExemplesClick);
  Relie(btnCas, &QToolButton::clicked, this, &TF_Contour::btnCasClick);
  Relie(btnCas, &QWidget::customContextMenuRequested, this, &TF_Contour::btnCasClicDroit);
  Relie(BtnSauve, &QToolButton::clicked, this, &TF_Contour::BtnSauveClick);

  Label7 = Etiquette(Panel1, 12, 116, 89, 52,
                     QStringLiteral("Pour dessiner :\nBouton droit Souris\n\u00A0\nGomme :"));
  Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Btn_Gomme = Place(new QToolButton(Panel1), 72, 151, 23, 22);
  Btn_Gomme->setIcon(QIcon(QStringLiteral(":/traject/gomme.xpm")));
  Btn_Gomme->setIconSize(QSize(16, 16));
  Btn_Gomme->setCheckable(true);
  Btn_Gomme->setFocusPolicy(Qt::NoFocus);
  Relie(Btn_Gomme, &QToolButton::clicked, this, &TF_Contour::Btn_GommeClick);

  labInfos = Etiquette(Panel1, 12, 212, 37, 13, QStringLiteral("labInfos"));
  labChrono = Etiquette(Panel1, 12, 227, 34, 13, QStringLiteral("Chrono"));

  plTraject = Panneau(Panel1, 8, 247, 93, 226, QFrame::Sunken, QStringLiteral("Trajectoire"));
  plMire = Panneau(Panel1, 8, 487, 93, 56, QFrame::Sunken, QStringLiteral("Mire"));
  PanelRalenti = Panneau(
      Panel1, 8, 552, 93, 61, QFrame::Sunken,
      QStringLiteral("Affichage ralenti pour vérif visuelle de la bonne continuté de la numérisation"));

  const QString nombre = QStringLiteral("Nombre de points de la trajectoire");
  const QString ext1 = QStringLiteral("1ère extrémité de la trajectoire");
  const QString ext2 = QStringLiteral("2ème extrémité de la trajectoire");
  Label4 = Etiquette(plTraject, 5, 6, 70, 13, QStringLiteral("Trajectoire :"), &grasse);
  labNBPoints = Etiquette(plTraject, 6, 25, 46, 11, QStringLiteral("Nb Points :"), &petite, nombre);
  labXE1 = Etiquette(plTraject, 6, 39, 17, 11, QStringLiteral("xE1 :"), &petite, ext1);
  labYE1 = Etiquette(plTraject, 6, 53, 17, 11, QStringLiteral("yE1 :"), &petite, ext1);
  labXE2 = Etiquette(plTraject, 6, 66, 19, 11, QStringLiteral("xE2 :"), &petite, ext2);
  labYE2 = Etiquette(plTraject, 6, 80, 19, 11, QStringLiteral("yE2 :"), &petite, ext2);
  Label6 = Etiquette(plTraject, 5, 102, 53, 13, QStringLiteral("Contour :"), &grasse);
  LblPoint0 = Etiquette(plTraject, 6, 121, 27, 11, QStringLiteral("Point :"), &petite, nombre);
  LblPointN = Etiquette(plTraject, 25, 137, 9, 11, QStringLiteral("à :"), &petite, nombre);
  LblPerimetre = Etiquette(plTraject, 6, 153, 45, 11, QStringLiteral("Périmètre :"), &petite, nombre);
  LblSurface = Etiquette(plTraject, 6, 169, 36, 11, QStringLiteral("Surface :"), &petite, nombre);

  Label1 = Etiquette(plMire, 44, 2, 40, 11, QStringLiteral("Centré en"), &petite);
  Label2 = Etiquette(plMire, 44, 18, 6, 11, QStringLiteral("x "), &petite);
  Label3 = Etiquette(plMire, 44, 38, 6, 11, QStringLiteral("y "), &petite);
  plNO = Cellule(plMire, 8, 14);
  plN = Cellule(plMire, 19, 14);
  plNE = Cellule(plMire, 30, 14);
  plO = Cellule(plMire, 8, 26);
  plMi = Cellule(plMire, 19, 26);
  plE = Cellule(plMire, 30, 26);
  plSO = Cellule(plMire, 8, 37);
  plS = Cellule(plMire, 19, 37);
  plSE = Cellule(plMire, 30, 37);
  // In the order of the cell index: the west column first.
  QFrame* const cellules[9] = {plNO, plO, plSO, plN, plMi, plS, plNE, plE, plSE};
  for (int i = 0; i < 9; ++i) {
    Cellules_[i] = cellules[i];
    CouleursCellules_[i] = clJaune;
  }
  editX = Place(new QLineEdit(QStringLiteral("0"), plMire), 55, 15, 29, 19);
  editY = Place(new QLineEdit(QStringLiteral("0"), plMire), 55, 34, 29, 19);
  for (QLineEdit* e : {editX, editY}) e->setFont(petite);
  Relie(editX, &QLineEdit::textChanged, this, &TF_Contour::editXChange);
  Relie(editY, &QLineEdit::textChanged, this, &TF_Contour::editYChange);

  Label5 = Etiquette(PanelRalenti, 6, 4, 77, 11, QStringLiteral("Tracé de contrôle :"), &petite);
  CheckBoxRalenti = Place(new QCheckBox(QStringLiteral("Ralenti"), PanelRalenti), 8, 20, 53, 13);
  CheckBoxRalenti->setFont(petite);
  Relie(CheckBoxRalenti, &QCheckBox::clicked, this, &TF_Contour::CheckBoxRalentiClick);
  EditRalenti = Place(new QLineEdit(QStringLiteral("1"), PanelRalenti), 8, 36, 31, 19);
  EditRalenti->setFont(petite);
  UpDownRalenti = Place(new THautBas(PanelRalenti, EditRalenti, 1, 1000, 1), 39, 36, 12, 19);
  for (QLineEdit* e : {editX, editY, EditRalenti}) e->installEventFilter(this);

  ChkTest = Place(new QCheckBox(QStringLiteral("Mode Test"), Panel2), 16, 16, 97, 17);
  Relie(ChkTest, &QCheckBox::clicked, this, &TF_Contour::ChkTestClick);
  BtnQuitter = Place(new QPushButton(QStringLiteral("Quitter"), Panel2), 1096, 16, 75, 25);
  Relie(BtnQuitter, &QPushButton::clicked, this, &TF_Contour::BtnQuitterClick);

  // Above the picture, transparent: a QLabel paints no background.
  labCoor = Etiquette(this, 267, 24, 36, 13, QStringLiteral("labCoor"));
  labCoor->setAttribute(Qt::WA_TransparentForMouseEvents);
  labCoor->raise();
}

void TF_Contour::Aligne() {
  const int l = width(), h = height();
  Panel2->setGeometry(0, h - HauteurPanel2, l, HauteurPanel2);
  Panel1->setGeometry(0, 0, LargeurPanel1, h - HauteurPanel2);
  Image1->setGeometry(LargeurPanel1, 0, std::max(0, l - LargeurPanel1), std::max(0, h - HauteurPanel2));
  BtnQuitter->move(l - MargeDroiteQuitter, BtnQuitter->y());
}

void TF_Contour::resizeEvent(QResizeEvent*) {
  Protege(this, [&] { Aligne(); });
}

void TF_Contour::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (Montree_) return;
  Montree_ = true;
  Protege(this, [&] { FormShow(); });
}

void TF_Contour::FormShow() {
  ModeTest = false;
  ChkTest->setChecked(false);
  ProcessusNotePad = 0;
  labCoor->setText(QString());
  {
    QPalette p = labCoor->palette();
    p.setColor(QPalette::WindowText, QColor(0, 255, 255));
    labCoor->setPalette(p);
  }
  FixeTexte(labInfos, QStringLiteral("*"));
  // Without a window manager (a kiosk, Xvfb) nobody applies the state:
  // cover the screen's free area ourselves first.
  if (screen()) setGeometry(screen()->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  ApercuClavier();
  EditRalenti->setEnabled(false);
  Traceur.CouleurTraj = clJaune;
  CouleurControle = clVertCitron;
  NumerisationEnCours = false;
  Trajectoire.NbPoints = 0;
  EcranNoir();
  RazLabel();
  DessinModifie = false;
  ModeGomme = false;
}

void TF_Contour::FixeTexte(QLabel* l, const QString& texte) {
  l->setText(texte);
  l->adjustSize();  // labels size themselves to their caption
}

void TF_Contour::RazLabel() {
  FixeTexte(labNBPoints, QStringLiteral("Nb Points : "));
  FixeTexte(labXE1, QStringLiteral("xE1 : "));
  FixeTexte(labYE1, QStringLiteral("yE1 : "));
  FixeTexte(labXE2, QStringLiteral("xE2 : "));
  FixeTexte(labYE2, QStringLiteral("yE2 : "));
  FixeTexte(LblPoint0, QStringLiteral("Point : "));
  FixeTexte(LblPointN, QStringLiteral("à : "));
  FixeTexte(LblPerimetre, QStringLiteral("Périmètre : "));
  FixeTexte(LblSurface, QStringLiteral("Surface : "));
}

void TF_Contour::btnCasClick() { PopupCasLimites->popup(btnCas->mapToGlobal(QPoint(0, 0))); }

void TF_Contour::btnCasClicDroit(const QPoint& ou) { PopupCasLimites->popup(btnCas->mapToGlobal(ou)); }

void TF_Contour::BtnQuitterClick() { close(); }

void TF_Contour::ChkTestClick() { ModeTest = ChkTest->isChecked(); }

void TF_Contour::Btn_GommeClick() { ModeGomme = Btn_Gomme->isChecked(); }

void TF_Contour::CheckBoxRalentiClick() { EditRalenti->setEnabled(CheckBoxRalenti->isChecked()); }

void TF_Contour::MessageTest(const QString& texte) {
  if (ModeTest) MontreBoite(this, TTypeBoite::Information, texte);
}

void TF_Contour::Info(const QString& texte) {
  FixeTexte(labInfos, texte);
  labInfos->repaint();
}

TF_Contour::~TF_Contour() {
  Protege(this, [&] { FormDestroy(); });
}

bool TRapportsFenetre::ModeTest() const { return F_.ModeTest; }

void TRapportsFenetre::MontreMessage(std::string_view texte) {
  F_.MessageTest(QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
}

void TRapportsFenetre::Info(std::string_view texte) {
  F_.Info(QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
}

void TRapportsFenetre::PositionneMire(int32_t x, int32_t y) { F_.PositionneMire(x, y); }

void TRapportsFenetre::Etiquette(TEtiquette e, std::string_view texte) {
  QLabel* l = nullptr;
  switch (e) {
    case TEtiquette::labNBPoints: l = F_.labNBPoints; break;
    case TEtiquette::labXE1: l = F_.labXE1; break;
    case TEtiquette::labYE1: l = F_.labYE1; break;
    case TEtiquette::labXE2: l = F_.labXE2; break;
    case TEtiquette::labYE2: l = F_.labYE2; break;
  }
  if (!l) return;
  l->setText(QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
  l->adjustSize();
}

}  // namespace traject::app
