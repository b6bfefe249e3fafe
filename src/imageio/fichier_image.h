#pragma once
// Reading and writing picture files. Qt reads the pixels; we check the file
// against its own header first, because Qt 6.4 silently fills a file cut
// short, or a palette index past the palette, with black. Read: BMP (any
// depth, RLE included), PNG, PBM, PGM, PPM. Every failure comes back as a
// French reason.
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <cstdint>

namespace traject {

// Pictures larger than this many pixels are refused rather than allocated
// (Qt's own default limit, 128 MB, would refuse ordinary large scans).
inline constexpr int64_t LimitePixels = int64_t{1} << 28;  // 268 435 456 pixels (768 MiB at 24 bits)

// Loads the file as a 24-bit picture (QImage::Format_BGR888). On failure
// returns false, leaves image untouched and sets raison. A name ending in
// .bmp must hold a Windows bitmap.
bool ChargeImage(const QString& chemin, QImage& image, QString& raison, int64_t limitePixels = LimitePixels);

// The same from bytes already in memory; extensionBmp says the name ends in .bmp.
bool ChargeImageMemoire(QByteArrayView octets, bool extensionBmp, QImage& image, QString& raison,
                        int64_t limitePixels = LimitePixels);

// Writes a 24-bit Windows bitmap, replacing any file of that name.
bool SauveBmp24(const QImage& image, const QString& chemin, QString& raison);

// "Impossible d'ouvrir « chemin » : raison" — the sentence shown to the user.
QString MessageEchecLecture(const QString& chemin, const QString& raison);

}  // namespace traject
