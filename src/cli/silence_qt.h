// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// traject-cli's standard error is for its own French lines: scripts read
// it. Qt's messages (a missing XDG_RUNTIME_DIR, a plugin's notes, logging
// rules set in the environment) are dropped; a fatal one, which ends the
// program, is said in one French line.

namespace traject::cli {

// Before anything uses Qt.
void TaitQt();

}  // namespace traject::cli
