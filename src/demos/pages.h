// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The demonstration pages, drawn on a canvas whose picture comes from
// ImageNoire. Each draws its page only; preparing, saving and installing the
// picture are the window's steps.
#include <QImage>
#include <vector>

#include "demos/canevas.h"
#include "demos/geometrie.h"

namespace traject::demos {

// A new working picture of W x H pixels, white, with black over the visible
// extent (0, 0)-(Wi, Hi) of the picture control. A W or H below 1 counts as
// 1, so there is always a picture to draw on. 96 dpi (PointsParMetre).
QImage ImageNoire(int W, int H, int Wi, int Hi);

void DessineAccueil(TCanevas& c);         // the welcome screen: title, instructions
void DessineExemples(TCanevas& c);        // example trajectories A to G and the notes
void DessinePointesDAngles(TCanevas& c);  // angle tips
void DessineCroisements(TCanevas& c);     // crossings and closed curves

// The line step s of the pages: the text height (that of "C", as of any
// text) in Arial 8 points bold, plus 4. Leaves that font selected.
int PasDeLigne(TCanevas& c);

// The head of both limit-case pages: what yellow and aqua mean, then the
// page's note in lime, in bold Small Fonts (which stays selected). Returns
// the line step s.
int EnTeteCasLimites(TCanevas& c, const QString& note);

// The figure routines the limit-case pages are made of. Each draws its
// figure with its label and moves X on; they return what they drew.
TPointe DessinePointe(TCanevas& c, int& X, int Y, bool Jaune, double Angle);
TPointe DessinePointeOrientee(TCanevas& c, int& X, int Y, bool Jaune, double Ouverture, double Orientation);
TCroisement DessineCroisement(TCanevas& c, int& X, int Y, bool Jaune, double Angle);
void FigureParade(TCanevas& c, int x0, int B);

// The same pages, also handing back the figures in the order drawn.
void DessinePointesDAngles(TCanevas& c, std::vector<TPointe>* pointes);
void DessineCroisements(TCanevas& c, std::vector<TCroisement>* croisements);

}  // namespace traject::demos
