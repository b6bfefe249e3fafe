// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's reason for a failed file operation, in French: the C library
// speaks the locale's language, which on most systems here is not French.
#include <string>
#include <string_view>

namespace traject {

std::string RaisonSysteme(int erreur);

// Creates or replaces the file with exactly these bytes, every file the
// program writes: the bytes go to a temporary file in the same folder,
// flushed to the disk, which then takes the file's name in one step. On
// failure returns false and sets raison; the old file is left whole and
// the temporary one removed. A kill leaves the old file or the new one,
// and at worst a temporary ".NAME.traject-XXXXXX" beside it. A new file
// gets 0666 less the umask, a replaced one keeps its mode; a symbolic
// link is kept and its target replaced; a device or a pipe is written in
// place.
bool EcritFichier(const std::string& chemin, std::string_view octets, std::string& raison);

// What every temporary file's name holds, after ".NAME".
inline constexpr const char* MarqueTemporaire = ".traject-";

// A write past the file-size limit (ulimit -f) then fails with its reason
// instead of killing the process, which would leave the temporary file.
// For main(): it changes the whole process.
void IgnoreLimiteTaille();

// "Impossible d'écrire le fichier « chemin » : raison." — the sentence shown
// to the user; a picture that is made rather than replaced says "créer".
std::string MessageEchecEcriture(const std::string& chemin, const std::string& raison, bool creation = false);

}  // namespace traject
