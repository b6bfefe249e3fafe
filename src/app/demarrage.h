// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program sets up before it creates its window.
class QApplication;

namespace traject::app {

// Before the application exists. Without XDG_RUNTIME_DIR (root, su, some
// containers) Qt falls back to <temp>/runtime-<user> and says so on
// standard error at each start: that folder is made as Qt wants it (ours,
// 0700) and named in XDG_RUNTIME_DIR. Where it cannot be ours, nothing is
// set and Qt does as before.
void PrepareDossierExecution();

// Qt's own French texts (dialog buttons, context menus) when installed.
// Returns whether the translation was found.
bool ChargeTraductionQt(QApplication& app);

// Translation, fonts and application name.
void PrepareApplication(QApplication& app);

}  // namespace traject::app
