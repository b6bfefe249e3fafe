// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program sets up before it creates its window.
class QApplication;

namespace traject::app {

// Qt's own French texts (dialog buttons, context menus) when installed.
// Returns whether the translation was found.
bool ChargeTraductionQt(QApplication& app);

// Translation, fonts and application name.
void PrepareApplication(QApplication& app);

}  // namespace traject::app
