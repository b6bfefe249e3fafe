// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's side of the loader and the file writer: the same checks,
// pixels and limits as the command line, with Qt's strings and pictures.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <cstdint>

#include "imageio/fichier_image.h"
#include "imageio/image_lue.h"

namespace traject {

// The loaded picture as a QImage in Format_BGR888 on the same bytes (no
// copy); a null QImage, and the picture kept, when Qt cannot hold it.
QImage VersQImage(TImageLue& image);

// As ChargeImage of fichier_image.h; a picture wider than a QImage can be
// is refused with its size.
bool ChargeImage(const QString& chemin, QImage& image, QString& raison, int64_t limitePixels = LimitePixels);
bool ChargeImageMemoire(QByteArrayView octets, QImage& image, QString& raison,
                        int64_t limitePixels = LimitePixels);

bool SauveBmp24(const QImage& image, const QString& chemin, QString& raison);
QString MessageEchecLecture(const QString& chemin, const QString& raison);

bool EcritFichier(const QString& chemin, const QByteArray& octets, QString& raison);
QString MessageEchecEcriture(const QString& chemin, const QString& raison, bool creation = false);

// A file kept beside its picture, else in a second place (the user's data
// folder, made when missing): the one not written is removed, so that the
// file read next time is this one. Empty on success, else why both failed.
QString EcritIciOuAilleurs(const QString& premier, const QString& second, const QByteArray& octets);

}  // namespace traject
