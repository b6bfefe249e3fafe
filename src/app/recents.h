// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures last opened, newest first, kept in the user's settings
// (traject/traject.conf in the configuration folder) from one session to
// the next.
#include <QString>
#include <QStringList>

namespace traject::app {

inline constexpr int NombreRecents = 8;

// The settings file, looked up each time so that it follows
// XDG_CONFIG_HOME.
QString CheminReglages();

// The list as stored, without the files that no longer exist.
QStringList FichiersRecents();

// The file first, once, the oldest beyond NombreRecents dropped. The path
// is made absolute. A failed write of the settings is silent: the list is
// a convenience.
void AjouteRecent(const QString& chemin);
void RetireRecent(const QString& chemin);

}  // namespace traject::app
