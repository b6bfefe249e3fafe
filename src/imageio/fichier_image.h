// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing picture files. Qt reads the pixels; we check the file
// against its own header first, because Qt 6.4 silently fills a file cut
// short, or a palette index past the palette, with black. Read: BMP (any
// depth, RLE included), PNG, PBM, PGM, PPM, JPEG. Every failure comes back
// as a French reason.
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <cstdint>

namespace traject {

// Pictures larger than this many pixels are refused rather than allocated
// (Qt's own default limit, 128 MB, would refuse ordinary large scans).
inline constexpr int64_t LimitePixels = int64_t{1} << 28;  // 268 435 456 pixels (768 MiB at 24 bits)

// Qt decodes an uncompressed 24-bit bitmap to 32 bits, then the loader would
// convert it back: its rows are copied as they are instead, from a file
// straight into the picture. Qt reads every other form; tests ask for Qt
// alone to compare both ways.
enum class TDecodage { CopieBmp24, QtSeul };

// Loads the file as a 24-bit picture (QImage::Format_BGR888). On failure
// returns false, leaves image untouched and sets raison. A name ending in
// .bmp must hold a Windows bitmap, one ending in .jpg or .jpeg a JPEG.
bool ChargeImage(const QString& chemin, QImage& image, QString& raison, int64_t limitePixels = LimitePixels,
                 TDecodage decodage = TDecodage::CopieBmp24);

// The promise a file's name makes about its content.
enum class TExtension : uint8_t { Autre, Bmp, Jpeg };
TExtension ExtensionDe(const QString& chemin);

// The same from bytes already in memory, for a name of that extension.
bool ChargeImageMemoire(QByteArrayView octets, TExtension extension, QImage& image, QString& raison,
                        int64_t limitePixels = LimitePixels, TDecodage decodage = TDecodage::CopieBmp24);
// extensionBmp: the name ends in .bmp.
inline bool ChargeImageMemoire(QByteArrayView octets, bool extensionBmp, QImage& image, QString& raison,
                               int64_t limitePixels = LimitePixels,
                               TDecodage decodage = TDecodage::CopieBmp24) {
  return ChargeImageMemoire(octets, extensionBmp ? TExtension::Bmp : TExtension::Autre, image, raison,
                            limitePixels, decodage);
}

enum class TCopieBmp24 { AutreForme, Copiee, MemoireInsuffisante };

// Bytes that ControleBmp admitted: an uncompressed 24-bit bitmap with a
// header Qt reads (12, 40, 108 or 124 bytes) becomes a Format_BGR888
// picture, rows from either end, padding dropped, with the header's
// resolution as Qt sets it. Any other form is AutreForme, image untouched.
TCopieBmp24 CopieBmp24(QByteArrayView octets, QImage& image);

// Writes a 24-bit Windows bitmap, replacing any file of that name.
bool SauveBmp24(const QImage& image, const QString& chemin, QString& raison);

// "Impossible d'ouvrir « chemin » : raison" — the sentence shown to the user.
QString MessageEchecLecture(const QString& chemin, const QString& raison);

}  // namespace traject
