// SPDX-License-Identifier: GPL-3.0-or-later
// main of the test programs that need Qt's fonts (the demonstration pages)
// or an application to reap the commands they start; CI has no display.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "demos/canevas.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  traject::demos::InstallePolices();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
