#pragma once
// Reading and writing picture files. Qt reads the pixels; we check a BMP
// against its own header first, because Qt 6.4 silently fills a file cut
// short with black rows. Every failure comes back as a French reason.
#include <QImage>
#include <QString>
#include <cstdint>

namespace traject {

// Pictures larger than this many pixels are refused rather than allocated.
inline constexpr int64_t LimitePixels = int64_t{1} << 28;  // 268 435 456 pixels (768 MiB at 24 bits)

// Loads the file as a 24-bit picture (QImage::Format_BGR888). On failure
// returns false, leaves image untouched and sets raison.
bool ChargeImage(const QString& chemin, QImage& image, QString& raison);

// Writes a 24-bit Windows bitmap, replacing any file of that name.
bool SauveBmp24(const QImage& image, const QString& chemin, QString& raison);

// "Impossible d'ouvrir « chemin » : raison" — the sentence shown to the user.
QString MessageEchecLecture(const QString& chemin, const QString& raison);

}  // namespace traject
