// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's reason for a failed file operation, in French: the C library
// speaks the locale's language, which on most systems here is not French.
#include <string>
#include <string_view>

namespace traject {

std::string RaisonSysteme(int erreur);

// Creates or replaces the file with exactly these bytes. On failure returns
// false and sets raison, and a regular file it could not write whole is
// removed rather than left half written.
bool EcritFichier(const std::string& chemin, std::string_view octets, std::string& raison);

// "Impossible d'écrire le fichier « chemin » : raison." — the sentence shown
// to the user; a picture that is made rather than replaced says "créer".
std::string MessageEchecEcriture(const std::string& chemin, const std::string& raison, bool creation = false);

}  // namespace traject
