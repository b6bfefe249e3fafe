// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/silence_qt.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace traject::cli {

namespace {

void Tait(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg)
    std::fprintf(stderr, "traject-cli : erreur fatale de Qt : %s\n", qPrintable(message));
}

}  // namespace

void TaitQt() { qInstallMessageHandler(Tait); }

}  // namespace traject::cli
