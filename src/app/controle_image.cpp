// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/controle_image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "app/legende_curseur.h"
#include "app/messages.h"

namespace traject::app {

namespace {

QPoint PositionSouris(const QMouseEvent* e) {
  const QPointF p = e->position();
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

// One notch of the wheel moves the view by this many pixels.
constexpr int PasMolette = 60;

// No view longer than this: scroll bars and rectangles count in int.
constexpr int64_t LongueurVueMax = int64_t{1} << 30;

int Borne(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

uint32_t VersRgb32(TCouleur c) {
  return 0xFF000000u | uint32_t{Rouge(c)} << 16 | uint32_t{Vert(c)} << 8 | Bleu(c);
}

}  // namespace

TControleImage::TControleImage(QWidget* parent)
    : QWidget(parent),
      BarreH_(new QScrollBar(Qt::Horizontal, this)),
      BarreV_(new QScrollBar(Qt::Vertical, this)) {
  setMouseTracking(true);
  // A click on the picture takes the keys from the edit boxes: Ctrl+Z then
  // undoes a stroke, not the typing.
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted below
  for (QScrollBar* b : {BarreH_, BarreV_}) {
    b->hide();
    b->setSingleStep(20);
    Relie(b, &QScrollBar::valueChanged, this, [this] { update(); });
  }
}

void TControleImage::FixeImage(QImage image, QSize etendue) {
  Image_ = std::move(image);
  if (!Image_.isNull() && Image_.format() != QImage::Format_BGR888) Image_.convertTo(QImage::Format_BGR888);
  Etendue_ = etendue.isEmpty() ? Image_.size() : etendue.boundedTo(Image_.size());
  const bool echelle = !(Echelle_ == TEchelle{});
  Echelle_ = {};
  // A new picture is shown from its top left.
  BarreH_->setValue(0);
  BarreV_->setValue(0);
  DisposeBarres();
  update();
  if (echelle && EchelleChangee) EchelleChangee();
}

void TControleImage::BorneEtendue(QSize etendue) {
  if (Etendue_.width() <= etendue.width() && Etendue_.height() <= etendue.height()) return;
  Etendue_ = Etendue_.boundedTo(etendue);
  DisposeBarres();
  update();
}

QPoint TControleImage::Defilement() const {
  return {BarreH_->isHidden() ? 0 : BarreH_->value(), BarreV_->isHidden() ? 0 : BarreV_->value()};
}

QPoint TControleImage::Decalage() const { return PixelSous(QPoint(0, 0)); }

QSize TControleImage::Vue() const {
  return {width() - (BarreV_->isHidden() ? 0 : BarreV_->width()),
          height() - (BarreH_->isHidden() ? 0 : BarreH_->height())};
}

QPoint TControleImage::CentreVue() const { return {Vue().width() / 2, Vue().height() / 2}; }

QPoint TControleImage::PointZoom() const {
  return CurseurVue_.x() >= 0 && QRect(QPoint(0, 0), Vue()).contains(CurseurVue_) ? CurseurVue_ : CentreVue();
}

// Bars only where the picture is larger than the view; a bar takes room
// from the view, which may then call for the other bar too.
void TControleImage::DisposeBarres() {
  const int epaisseur = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int lx = Borne(Echelle_.Longueur(Etendue_.width())), ly = Borne(Echelle_.Longueur(Etendue_.height()));
  bool h = false, v = false;
  for (int passe = 0; passe < 2; ++passe) {
    h = lx > width() - (v ? epaisseur : 0);
    v = ly > height() - (h ? epaisseur : 0);
  }
  const int lv = width() - (v ? epaisseur : 0), hv = height() - (h ? epaisseur : 0);
  BarreH_->setGeometry(0, height() - epaisseur, lv, epaisseur);
  BarreV_->setGeometry(width() - epaisseur, 0, epaisseur, hv);
  BarreH_->setRange(0, std::max(0, lx - lv));
  BarreV_->setRange(0, std::max(0, ly - hv));
  BarreH_->setPageStep(std::max(1, lv));
  BarreV_->setPageStep(std::max(1, hv));
  BarreH_->setVisible(h);
  BarreV_->setVisible(v);
}

QPoint TControleImage::PixelSous(QPoint position) const {
  const QPoint d = Defilement();
  return {Borne(Echelle_.VersImage(int64_t{position.x()} + d.x())),
          Borne(Echelle_.VersImage(int64_t{position.y()} + d.y()))};
}

QPoint TControleImage::PositionDe(QPoint pixel) const {
  const auto centre = [this](int64_t p) {
    const int64_t debut = Echelle_.VersVue(p), fin = Echelle_.VersVue(p + 1);
    return fin > debut ? debut + (fin - debut - 1) / 2 : debut;
  };
  const QPoint d = Defilement();
  return {Borne(centre(pixel.x()) - d.x()), Borne(centre(pixel.y()) - d.y())};
}

void TControleImage::MontrePoint(QPoint pixel) {
  const QPoint ici = PositionDe(pixel);
  if (QRect(QPoint(0, 0), Vue()).contains(ici)) return;
  // Centred, as far as the bars go.
  const QPoint d = Defilement();
  if (ici.x() < 0 || ici.x() >= Vue().width()) BarreH_->setValue(ici.x() + d.x() - Vue().width() / 2);
  if (ici.y() < 0 || ici.y() >= Vue().height()) BarreV_->setValue(ici.y() + d.y() - Vue().height() / 2);
}

void TControleImage::FixeEchelle(TEchelle e, QPoint autour) {
  if (e < EchelleMin) e = EchelleMin;
  if (EchelleMax < e) e = EchelleMax;
  const int64_t cote = std::max(Image_.width(), Image_.height());
  while (EchelleMin < e && e.Longueur(cote) > LongueurVueMax) e = EchelleVoisine(e, -1);
  if (e == Echelle_) return;
  // The picture point under autour, in picture pixels, before and after.
  const QPoint d = Defilement();
  const double x = static_cast<double>(autour.x() + d.x()) / Echelle_.Valeur();
  const double y = static_cast<double>(autour.y() + d.y()) / Echelle_.Valeur();
  Echelle_ = e;
  DisposeBarres();
  BarreH_->setValue(Borne(std::llround(x * e.Valeur()) - autour.x()));
  BarreV_->setValue(Borne(std::llround(y * e.Valeur()) - autour.y()));
  CentreLoupe_ = PixelSous(CurseurVue_);
  update();
  if (EchelleChangee) EchelleChangee();
}

void TControleImage::Zoome(int sens, QPoint autour) { FixeEchelle(EchelleVoisine(Echelle_, sens), autour); }

void TControleImage::Ajuste() {
  // Fitted, the picture needs no bar: the whole control is the view.
  FixeEchelle(EchelleAjustee(Etendue_, size()), QPoint(0, 0));
  BarreH_->setValue(0);
  BarreV_->setValue(0);
}

void TControleImage::DefilePages(int dx, int dy) {
  BarreH_->setValue(BarreH_->value() + dx * BarreH_->pageStep());
  BarreV_->setValue(BarreV_->value() + dy * BarreV_->pageStep());
}

void TControleImage::DefileAuBord(bool debut, Qt::Orientation sens) {
  QScrollBar* b = sens == Qt::Horizontal ? BarreH_ : BarreV_;
  b->setValue(debut ? b->minimum() : b->maximum());
}

void TControleImage::FixeCalque(std::vector<TTraceCalque> calque) {
  Calque_ = std::move(calque);
  Blocs_.clear();
  for (std::size_t t = 0; t < Calque_.size(); ++t) {
    const std::vector<TPoint>& points = Calque_[t].Points;
    for (std::size_t debut = 0; debut < points.size(); debut += PointsParBloc) {
      const std::size_t fin = std::min(points.size(), debut + PointsParBloc);
      int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
      for (std::size_t i = debut; i < fin; ++i) {
        x0 = std::min(x0, points[i].x);
        y0 = std::min(y0, points[i].y);
        x1 = std::max(x1, points[i].x);
        y1 = std::max(y1, points[i].y);
      }
      Blocs_.push_back({t, debut, fin, QRect(QPoint(x0, y0), QPoint(x1, y1))});
    }
  }
  update();
}

void TControleImage::FixeCalqueRepere(TCalqueRepere calque) {
  CalqueRepere_ = std::move(calque);
  update();
}

QPointF TControleImage::VersControle(QPointF image) const {
  const QPoint d = Defilement();
  const double e = Echelle_.Valeur();
  return {(image.x() + 0.5) * e - d.x(), (image.y() + 0.5) * e - d.y()};
}

// Each line and mark twice, dark and wide under light and thin, so that it
// shows on any picture; the texts boxed, as the cursor's caption is.
void TControleImage::PeintRepere(QPainter& p) const {
  p.save();
  p.setClipRect(QRect(QPoint(0, 0), Vue()), Qt::IntersectClip);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ombre(0, 0, 0, 160);
  for (const TCalqueRepere::TSegment& s : CalqueRepere_.Segments) {
    const QLineF l(VersControle(s.A), VersControle(s.B));
    p.setPen(QPen(ombre, 3));
    p.drawLine(l);
    p.setPen(QPen(s.Couleur, 1));
    p.drawLine(l);
  }
  const QFontMetrics fm(font());
  for (const TCalqueRepere::TMarque& m : CalqueRepere_.Marques) {
    const QPointF c = VersControle(m.Position);
    if (!m.Majeure) {
      p.setPen(QPen(ombre, 1));
      p.setBrush(m.Couleur);
      p.drawEllipse(c, 2.5, 2.5);
      p.setBrush(Qt::NoBrush);
      continue;
    }
    for (const auto& [stylo, largeur] : {std::pair{ombre, 3.0}, std::pair{m.Couleur, 1.0}}) {
      p.setPen(QPen(stylo, largeur));
      p.drawLine(c + QPointF(-7, 0), c + QPointF(-2, 0));
      p.drawLine(c + QPointF(2, 0), c + QPointF(7, 0));
      p.drawLine(c + QPointF(0, -7), c + QPointF(0, -2));
      p.drawLine(c + QPointF(0, 2), c + QPointF(0, 7));
      p.drawEllipse(c, 5, 5);
    }
    if (m.Texte.isEmpty()) continue;
    const QRect boite = fm.boundingRect(m.Texte).adjusted(-2, -1, 2, 1);
    const QRectF ici(c + QPointF(9, 8), QSizeF(boite.size()));
    p.setPen(m.Couleur);
    p.fillRect(ici, FondContraste(m.Couleur));
    p.drawRect(ici);
    p.drawText(ici, Qt::AlignCenter, m.Texte);
  }
  p.restore();
}

QRect TControleImage::VersVue(const QRect& zone) const {
  const QPoint d = Defilement();
  const auto debut = [this](int p) { return Echelle_.VersVue(p); };
  const auto fin = [this](int p) {
    return std::max(Echelle_.VersVue(int64_t{p} + 1), Echelle_.VersVue(p) + 1);
  };
  const QRect r(QPoint(Borne(debut(zone.left()) - d.x()), Borne(debut(zone.top()) - d.y())),
                QPoint(Borne(fin(zone.right()) - 1 - d.x()), Borne(fin(zone.bottom()) - 1 - d.y())));
  return r & QRect(QPoint(0, 0), Vue());
}

void TControleImage::Repeint(const QRect& zone) {
  const QRect r = VersVue(zone);
  if (!r.isEmpty()) repaint(r);
  if (Loupe_ && CurseurVue_.x() >= 0) repaint(RectLoupe());
}

void TControleImage::MetAJour(const QRect& zone) {
  const QRect r = VersVue(zone);
  if (!r.isEmpty()) update(r);
  if (Loupe_ && CurseurVue_.x() >= 0) update(RectLoupe());
}

// Each view pixel reads the one picture pixel it shows; rows that show the
// same picture row are copied. Then the curves' points in the rectangle.
void TControleImage::Compose(QImage& tampon, const QRect& cible) const {
  const QPoint d = Defilement();
  const int l = cible.width();
  std::vector<int> colonnes(static_cast<std::size_t>(l));
  for (int i = 0; i < l; ++i)
    colonnes[static_cast<std::size_t>(i)] = Borne(Echelle_.VersImage(int64_t{cible.left()} + i + d.x()));
  const bool unite = Echelle_ == TEchelle{};
  int precedente = -1;
  for (int j = 0; j < cible.height(); ++j) {
    auto* sortie = reinterpret_cast<uint32_t*>(tampon.scanLine(j));
    const int y = Borne(Echelle_.VersImage(int64_t{cible.top()} + j + d.y()));
    if (y == precedente) {
      std::memcpy(sortie, tampon.constScanLine(j - 1), static_cast<std::size_t>(l) * 4);
      continue;
    }
    precedente = y;
    const uchar* entree = Image_.constScanLine(y);
    if (unite) {
      const uchar* q = entree + 3 * colonnes[0];
      for (int i = 0; i < l; ++i, q += 3)
        sortie[i] = 0xFF000000u | uint32_t{q[2]} << 16 | uint32_t{q[1]} << 8 | q[0];
    } else {
      for (int i = 0; i < l; ++i) {
        const uchar* q = entree + 3 * colonnes[static_cast<std::size_t>(i)];
        sortie[i] = 0xFF000000u | uint32_t{q[2]} << 16 | uint32_t{q[1]} << 8 | q[0];
      }
    }
  }
  if (Blocs_.empty()) return;
  // The picture pixels the rectangle shows; a point there covers its view
  // pixels, one at least, so that a curve stays whole when zoomed out.
  const QRect source(PixelSous(cible.topLeft()), PixelSous(cible.bottomRight()));
  for (const TBloc& b : Blocs_) {
    if (!b.Boite.intersects(source)) continue;
    const uint32_t couleur = VersRgb32(Calque_[b.Trace].Couleur);
    const std::vector<TPoint>& points = Calque_[b.Trace].Points;
    for (std::size_t i = b.Debut; i < b.Fin; ++i) {
      const TPoint p = points[i];
      if (!source.contains(p.x, p.y)) continue;
      const int64_t vx = Echelle_.VersVue(p.x), vy = Echelle_.VersVue(p.y);
      const int x0 = std::max(cible.left(), Borne(vx - d.x()));
      const int x1 =
          std::min(cible.right() + 1, Borne(std::max(Echelle_.VersVue(int64_t{p.x} + 1), vx + 1) - d.x()));
      const int y0 = std::max(cible.top(), Borne(vy - d.y()));
      const int y1 =
          std::min(cible.bottom() + 1, Borne(std::max(Echelle_.VersVue(int64_t{p.y} + 1), vy + 1) - d.y()));
      for (int y = y0; y < y1; ++y) {
        auto* ligne = reinterpret_cast<uint32_t*>(tampon.scanLine(y - cible.top()));
        std::fill(ligne + (x0 - cible.left()), ligne + (x1 - cible.left()), couleur);
      }
    }
  }
}

void TControleImage::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QPoint d = Defilement();
  const QRect image(
      -d, QSize(Borne(Echelle_.Longueur(Image_.width())), Borne(Echelle_.Longueur(Image_.height()))));
  const QRect dessin = e->rect() & QRect(QPoint(0, 0), Vue()) & image;
  if (!dessin.isEmpty()) {
    QImage tampon(dessin.size(), QImage::Format_RGB32);
    Compose(tampon, dessin);
    p.drawImage(dessin.topLeft(), tampon);
  }
  // Beyond the picture, and in the corner between two bars: the window's
  // background, as an empty picture shows.
  const QRegion reste = QRegion(e->rect()).subtracted(QRegion(dessin));
  for (const QRect& r : reste) p.fillRect(r, palette().window());
  if (!CalqueRepere_.Vide()) PeintRepere(p);
  if (Loupe_ && CurseurVue_.x() >= 0 && e->rect().intersects(RectLoupe())) PeintLoupe(p);
}

// Left of the cursor, where the caption is not; right of it and below the
// caption when there is no room on the left; within the view.
QRect TControleImage::RectLoupe() const {
  const int cote = LoupeCote * LoupeFacteur + 2;
  int x = CurseurVue_.x() - 20 - cote, y = CurseurVue_.y() - cote / 2;
  if (x < 0) {
    x = CurseurVue_.x() + 20;
    y = CurseurVue_.y() + 70;
  }
  x = std::clamp(x, 0, std::max(0, Vue().width() - cote));
  y = std::clamp(y, 0, std::max(0, Vue().height() - cote));
  return {x, y, cote, cote};
}

void TControleImage::PeintLoupe(QPainter& p) const {
  const QRect r = RectLoupe();
  const int demi = LoupeCote / 2;
  const QRect source(CentreLoupe_ - QPoint(demi, demi), QSize(LoupeCote, LoupeCote));
  TCouleur cellules[LoupeCote][LoupeCote];
  const QColor fond = palette().color(QPalette::Window);
  const TCouleur horsImage = RVB(static_cast<uint8_t>(fond.red()), static_cast<uint8_t>(fond.green()),
                                 static_cast<uint8_t>(fond.blue()));
  for (int j = 0; j < LoupeCote; ++j)
    for (int i = 0; i < LoupeCote; ++i) {
      const int x = source.left() + i, y = source.top() + j;
      const bool dedans = x >= 0 && y >= 0 && x < Image_.width() && y < Image_.height();
      cellules[j][i] = dedans ? LitPixel(Image_.constScanLine(y) + 3 * x) : horsImage;
    }
  for (const TBloc& b : Blocs_) {
    if (!b.Boite.intersects(source)) continue;
    const std::vector<TPoint>& points = Calque_[b.Trace].Points;
    for (std::size_t i = b.Debut; i < b.Fin; ++i)
      if (source.contains(points[i].x, points[i].y))
        cellules[points[i].y - source.top()][points[i].x - source.left()] = Calque_[b.Trace].Couleur;
  }
  for (int j = 0; j < LoupeCote; ++j)
    for (int i = 0; i < LoupeCote; ++i) {
      const TCouleur c = cellules[j][i];
      p.fillRect(r.left() + 1 + i * LoupeFacteur, r.top() + 1 + j * LoupeFacteur, LoupeFacteur, LoupeFacteur,
                 QColor(Rouge(c), Vert(c), Bleu(c)));
    }
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  // The pixel under the cursor, framed in both black and white to show on any colour.
  const QRect centre(r.left() + 1 + demi * LoupeFacteur, r.top() + 1 + demi * LoupeFacteur, LoupeFacteur,
                     LoupeFacteur);
  p.setPen(Qt::black);
  p.drawRect(centre.adjusted(-1, -1, 0, 0));
  p.setPen(Qt::white);
  p.drawRect(centre.adjusted(0, 0, -1, -1));
}

void TControleImage::BasculeLoupe() {
  Loupe_ = !Loupe_;
  if (CurseurVue_.x() >= 0) update(RectLoupe());
}

void TControleImage::SuitCurseur(QPoint position) {
  const bool montree = Loupe_ && CurseurVue_.x() >= 0;
  const QRect avant = montree ? RectLoupe() : QRect();
  CurseurVue_ = position;
  CentreLoupe_ = PixelSous(position);
  if (Loupe_) update(avant | RectLoupe());
}

void TControleImage::resizeEvent(QResizeEvent*) {
  Protege(this, [&] { DisposeBarres(); });
}

void TControleImage::wheelEvent(QWheelEvent* e) {
  // Ctrl: the scale, one step a notch, around the cursor.
  if (e->modifiers() & Qt::ControlModifier) {
    Protege(this, [&] {
      MoletteZoom_ += e->angleDelta().y();
      const QPoint autour(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
      for (; MoletteZoom_ >= 120; MoletteZoom_ -= 120) Zoome(+1, autour);
      for (; MoletteZoom_ <= -120; MoletteZoom_ += 120) Zoome(-1, autour);
    });
    e->accept();
    return;
  }
  QPoint pas = e->angleDelta();
  // Shift turns the wheel sideways, as in other programs.
  if (e->modifiers() & Qt::ShiftModifier && pas.x() == 0) pas = QPoint(pas.y(), 0);
  const int avantH = BarreH_->value(), avantV = BarreV_->value();
  if (!BarreH_->isHidden()) BarreH_->setValue(avantH - pas.x() * PasMolette / 120);
  if (!BarreV_->isHidden()) BarreV_->setValue(avantV - pas.y() * PasMolette / 120);
  // A picture that cannot scroll further lets the wheel go to the window.
  e->setAccepted(BarreH_->value() != avantH || BarreV_->value() != avantV);
}

void TControleImage::mousePressEvent(QMouseEvent* e) {
  const QPoint q = PixelSous(PositionSouris(e));
  if (SourisEnfoncee) SourisEnfoncee(e->button(), e->buttons(), q.x(), q.y());
}

void TControleImage::mouseMoveEvent(QMouseEvent* e) {
  SuitCurseur(PositionSouris(e));
  const QPoint q = PixelSous(PositionSouris(e));
  if (SourisDeplacee) SourisDeplacee(e->buttons(), q.x(), q.y());
}

void TControleImage::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint q = PixelSous(PositionSouris(e));
  if (SourisRelachee) SourisRelachee(e->button(), e->buttons(), q.x(), q.y());
}

void TControleImage::leaveEvent(QEvent*) {
  if (Loupe_ && CurseurVue_.x() >= 0) update(RectLoupe());
  CurseurVue_ = QPoint(-1, -1);
}

}  // namespace traject::app
