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
constexpr int XQuitter = 1096;
constexpr int MargeDroiteQuitter = LargeurDessin - XQuitter;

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

  Controles_.Image1 = new TControleImage(this);
  Controles_.Image1->setObjectName(QStringLiteral("Image1"));  // the benchmark finds it by name
  Controles_.Image1->SourisEnfoncee = Garde(this, &TF_Contour::Image1MouseDown);
  Controles_.Image1->SourisDeplacee = Garde(this, &TF_Contour::Image1MouseMove);
  Controles_.Image1->SourisRelachee = Garde(this, &TF_Contour::Image1MouseUp);

  Controles_.Panel1 = Panneau(this, 0, 0, LargeurPanel1, HauteurDessin - HauteurPanel2, QFrame::Raised);
  Controles_.Panel2 =
      Panneau(this, 0, HauteurDessin - HauteurPanel2, LargeurDessin, HauteurPanel2, QFrame::Raised);

  Controles_.OpenDialog1 = new QFileDialog(this);
  Controles_.PopupCasLimites = new QMenu(this);
  Controles_.PointesDAngles = Controles_.PopupCasLimites->addAction(QStringLiteral("Pointes d'angles"));
  Controles_.Croisements = Controles_.PopupCasLimites->addAction(QStringLiteral("Croisements"));
  Relie(Controles_.PointesDAngles, &QAction::triggered, this, &TF_Contour::PointesDAnglesClick);
  Relie(Controles_.Croisements, &QAction::triggered, this, &TF_Contour::CroisementsClick);

  Controles_.btnChargerBMP = BoutonRapide(Controles_.Panel1, 8, 8, 93, 20, QStringLiteral("Charger BMP"));
  Controles_.btnExemples = BoutonRapide(Controles_.Panel1, 8, 31, 93, 20, QStringLiteral("Exemples de traj"));
  Controles_.btnCas = BoutonRapide(Controles_.Panel1, 8, 53, 93, 20, QStringLiteral("Cas à développer"));
  Controles_.btnCas->setToolTip(QStringLiteral("Click = souris-Droite"));
  Controles_.btnCas->setContextMenuPolicy(Qt::CustomContextMenu);
  Controles_.BtnSauve =
      BoutonRapide(Controles_.Panel1, 8, 77, 93, 20, QStringLiteral("Afficher trajectoire"));
  Controles_.BtnSauve->setToolTip(QStringLiteral("Click = souris-Droite"));
  Relie(Controles_.btnChargerBMP, &QToolButton::clicked, this, &TF_Contour::btnChargerBMPClick);
  Relie(Controles_.btnExemples, &QToolButton::clicked, this, &TF_Contour::btnExemplesClick);
  Relie(Controles_.btnCas, &QToolButton::clicked, this, &TF_Contour::btnCasClick);
  Relie(Controles_.btnCas, &QWidget::customContextMenuRequested, this, &TF_Contour::btnCasClicDroit);
  Relie(Controles_.BtnSauve, &QToolButton::clicked, this, &TF_Contour::BtnSauveClick);

  Controles_.Label7 = Etiquette(Controles_.Panel1, 12, 116, 89, 52,
                                QStringLiteral("Pour dessiner :\nBouton droit Souris\n\u00A0\nGomme :"));
  Controles_.Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Controles_.Btn_Gomme = Place(new QToolButton(Controles_.Panel1), 72, 151, 23, 22);
  Controles_.Btn_Gomme->setIcon(QIcon(QStringLiteral(":/traject/gomme.xpm")));
  Controles_.Btn_Gomme->setIconSize(QSize(16, 16));
  Controles_.Btn_Gomme->setCheckable(true);
  Controles_.Btn_Gomme->setFocusPolicy(Qt::NoFocus);
  Relie(Controles_.Btn_Gomme, &QToolButton::clicked, this, &TF_Contour::Btn_GommeClick);

  Controles_.labInfos = Etiquette(Controles_.Panel1, 12, 212, 37, 13, QStringLiteral("labInfos"));
  Controles_.labChrono = Etiquette(Controles_.Panel1, 12, 227, 34, 13, QStringLiteral("Chrono"));

  Controles_.plTraject =
      Panneau(Controles_.Panel1, 8, 247, 93, 226, QFrame::Sunken, QStringLiteral("Trajectoire"));
  Controles_.plMire = Panneau(Controles_.Panel1, 8, 487, 93, 56, QFrame::Sunken, QStringLiteral("Mire"));
  Controles_.PanelRalenti = Panneau(
      Controles_.Panel1, 8, 552, 93, 61, QFrame::Sunken,
      QStringLiteral("Affichage ralenti pour vérif visuelle de la bonne continuté de la numérisation"));

  const QString nombre = QStringLiteral("Nombre de points de la trajectoire");
  const QString ext1 = QStringLiteral("1ère extrémité de la trajectoire");
  const QString ext2 = QStringLiteral("2ème extrémité de la trajectoire");
  Controles_.Label4 = Etiquette(Controles_.plTraject, 5, 6, 70, 13, QStringLiteral("Trajectoire :"), &grasse);
  Controles_.labNBPoints =
      Etiquette(Controles_.plTraject, 6, 25, 46, 11, QStringLiteral("Nb Points :"), &petite, nombre);
  Controles_.labXE1 = Etiquette(Controles_.plTraject, 6, 39, 17, 11, QStringLiteral("xE1 :"), &petite, ext1);
  Controles_.labYE1 = Etiquette(Controles_.plTraject, 6, 53, 17, 11, QStringLiteral("yE1 :"), &petite, ext1);
  Controles_.labXE2 = Etiquette(Controles_.plTraject, 6, 66, 19, 11, QStringLiteral("xE2 :"), &petite, ext2);
  Controles_.labYE2 = Etiquette(Controles_.plTraject, 6, 80, 19, 11, QStringLiteral("yE2 :"), &petite, ext2);
  Controles_.Label6 = Etiquette(Controles_.plTraject, 5, 102, 53, 13, QStringLiteral("Contour :"), &grasse);
  Controles_.LblPoint0 =
      Etiquette(Controles_.plTraject, 6, 121, 27, 11, QStringLiteral("Point :"), &petite, nombre);
  Controles_.LblPointN =
      Etiquette(Controles_.plTraject, 25, 137, 9, 11, QStringLiteral("à :"), &petite, nombre);
  Controles_.LblPerimetre =
      Etiquette(Controles_.plTraject, 6, 153, 45, 11, QStringLiteral("Périmètre :"), &petite, nombre);
  Controles_.LblSurface =
      Etiquette(Controles_.plTraject, 6, 169, 36, 11, QStringLiteral("Surface :"), &petite, nombre);

  Controles_.Label1 = Etiquette(Controles_.plMire, 44, 2, 40, 11, QStringLiteral("Centré en"), &petite);
  Controles_.Label2 = Etiquette(Controles_.plMire, 44, 18, 6, 11, QStringLiteral("x "), &petite);
  Controles_.Label3 = Etiquette(Controles_.plMire, 44, 38, 6, 11, QStringLiteral("y "), &petite);
  Controles_.plNO = Cellule(Controles_.plMire, 8, 14);
  Controles_.plN = Cellule(Controles_.plMire, 19, 14);
  Controles_.plNE = Cellule(Controles_.plMire, 30, 14);
  Controles_.plO = Cellule(Controles_.plMire, 8, 26);
  Controles_.plMi = Cellule(Controles_.plMire, 19, 26);
  Controles_.plE = Cellule(Controles_.plMire, 30, 26);
  Controles_.plSO = Cellule(Controles_.plMire, 8, 37);
  Controles_.plS = Cellule(Controles_.plMire, 19, 37);
  Controles_.plSE = Cellule(Controles_.plMire, 30, 37);
  // In the order of the cell index: the west column first.
  QFrame* const cellules[9] = {Controles_.plNO, Controles_.plO,  Controles_.plSO,
                               Controles_.plN,  Controles_.plMi, Controles_.plS,
                               Controles_.plNE, Controles_.plE,  Controles_.plSE};
  for (int i = 0; i < 9; ++i) {
    Controles_.Cellules[i] = cellules[i];
    CouleursCellules_[i] = clJaune;
  }
  Controles_.editX = Place(new QLineEdit(QStringLiteral("0"), Controles_.plMire), 55, 15, 29, 19);
  Controles_.editY = Place(new QLineEdit(QStringLiteral("0"), Controles_.plMire), 55, 34, 29, 19);
  for (QLineEdit* e : {Controles_.editX, Controles_.editY}) e->setFont(petite);
  Relie(Controles_.editX, &QLineEdit::textChanged, this, &TF_Contour::editXChange);
  Relie(Controles_.editY, &QLineEdit::textChanged, this, &TF_Contour::editYChange);

  Controles_.Label5 =
      Etiquette(Controles_.PanelRalenti, 6, 4, 77, 11, QStringLiteral("Tracé de contrôle :"), &petite);
  Controles_.CheckBoxRalenti =
      Place(new QCheckBox(QStringLiteral("Ralenti"), Controles_.PanelRalenti), 8, 20, 53, 13);
  Controles_.CheckBoxRalenti->setFont(petite);
  Relie(Controles_.CheckBoxRalenti, &QCheckBox::clicked, this, &TF_Contour::CheckBoxRalentiClick);
  Controles_.EditRalenti = Place(new QLineEdit(QStringLiteral("1"), Controles_.PanelRalenti), 8, 36, 31, 19);
  Controles_.EditRalenti->setFont(petite);
  Controles_.UpDownRalenti = Place(
      new THautBas(Controles_.PanelRalenti, Controles_.EditRalenti, 1, DelaiRalentiMax, 1), 39, 36, 12, 19);
  for (QLineEdit* e : {Controles_.editX, Controles_.editY, Controles_.EditRalenti})
    e->installEventFilter(this);

  Controles_.ChkTest = Place(new QCheckBox(QStringLiteral("Mode Test"), Controles_.Panel2), 16, 16, 97, 17);
  Relie(Controles_.ChkTest, &QCheckBox::clicked, this, &TF_Contour::ChkTestClick);
  Controles_.BtnQuitter =
      Place(new QPushButton(QStringLiteral("Quitter"), Controles_.Panel2), XQuitter, 16, 75, 25);
  Relie(Controles_.BtnQuitter, &QPushButton::clicked, this, &TF_Contour::BtnQuitterClick);

  // Above the picture, transparent: a QLabel paints no background.
  Controles_.labCoor = Etiquette(this, 267, 24, 36, 13, QStringLiteral("labCoor"));
  Controles_.labCoor->setAttribute(Qt::WA_TransparentForMouseEvents);
  Controles_.labCoor->raise();
}

void TF_Contour::Aligne() {
  const TControles& c = Controles_;
  const int l = width(), h = height();
  c.Panel2->setGeometry(0, h - HauteurPanel2, l, HauteurPanel2);
  c.Panel1->setGeometry(0, 0, LargeurPanel1, h - HauteurPanel2);
  c.Image1->setGeometry(LargeurPanel1, 0, std::max(0, l - LargeurPanel1), std::max(0, h - HauteurPanel2));
  c.BtnQuitter->move(l - MargeDroiteQuitter, c.BtnQuitter->y());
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
  Controles_.ChkTest->setChecked(false);
  ProcessusNotePad = 0;
  Controles_.labCoor->setText(QString());
  {
    QPalette p = Controles_.labCoor->palette();
    p.setColor(QPalette::WindowText, QColor(0, 255, 255));
    Controles_.labCoor->setPalette(p);
  }
  FixeTexte(Controles_.labInfos, QStringLiteral("*"));
  // Without a window manager (a kiosk, Xvfb) nobody applies the state:
  // cover the screen's free area ourselves first.
  if (screen()) setGeometry(screen()->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  ApercuClavier();
  Controles_.EditRalenti->setEnabled(false);
  Numeriseur.Traceur.CouleurTraj = clJaune;
  CouleurControle = clVertCitron;
  NumerisationEnCours = false;
  Numeriseur.Trajectoire.NbPoints = 0;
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
  FixeTexte(Controles_.labNBPoints, QStringLiteral("Nb Points : "));
  FixeTexte(Controles_.labXE1, QStringLiteral("xE1 : "));
  FixeTexte(Controles_.labYE1, QStringLiteral("yE1 : "));
  FixeTexte(Controles_.labXE2, QStringLiteral("xE2 : "));
  FixeTexte(Controles_.labYE2, QStringLiteral("yE2 : "));
  FixeTexte(Controles_.LblPoint0, QStringLiteral("Point : "));
  FixeTexte(Controles_.LblPointN, QStringLiteral("à : "));
  FixeTexte(Controles_.LblPerimetre, QStringLiteral("Périmètre : "));
  FixeTexte(Controles_.LblSurface, QStringLiteral("Surface : "));
}

void TF_Contour::btnCasClick() {
  Controles_.PopupCasLimites->popup(Controles_.btnCas->mapToGlobal(QPoint(0, 0)));
}

void TF_Contour::btnCasClicDroit(const QPoint& ou) {
  Controles_.PopupCasLimites->popup(Controles_.btnCas->mapToGlobal(ou));
}

void TF_Contour::BtnQuitterClick() { close(); }

void TF_Contour::ChkTestClick() { ModeTest = Controles_.ChkTest->isChecked(); }

void TF_Contour::Btn_GommeClick() { ModeGomme = Controles_.Btn_Gomme->isChecked(); }

void TF_Contour::CheckBoxRalentiClick() {
  Controles_.EditRalenti->setEnabled(Controles_.CheckBoxRalenti->isChecked());
}

void TF_Contour::MessageTest(const QString& texte) {
  if (ModeTest) MontreBoite(this, TTypeBoite::Information, texte);
}

void TF_Contour::Info(const QString& texte) {
  FixeTexte(Controles_.labInfos, texte);
  Controles_.labInfos->repaint();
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
    case TEtiquette::labNBPoints: l = F_.Controles_.labNBPoints; break;
    case TEtiquette::labXE1: l = F_.Controles_.labXE1; break;
    case TEtiquette::labYE1: l = F_.Controles_.labYE1; break;
    case TEtiquette::labXE2: l = F_.Controles_.labXE2; break;
    case TEtiquette::labYE2: l = F_.Controles_.labYE2; break;
  }
  if (!l) return;
  l->setText(QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
  l->adjustSize();
}

}  // namespace traject::app
