#pragma once
// The demonstration pages, drawn on a canvas whose picture comes from
// ImageNoire. Each draws its page only; preparing, saving and installing the
// picture are the window's steps.
#include <QImage>

#include "canevas.h"

namespace traject::demos {

// A new working picture of W x H pixels, white, with black over the visible
// extent (0, 0)-(Wi, Hi) of the picture control.
QImage ImageNoire(int W, int H, int Wi, int Hi);

void DessineAccueil(TCanevas& c);         // the welcome screen: title, instructions
void DessineExemples(TCanevas& c);        // example trajectories A to G and the notes
void DessinePointesDAngles(TCanevas& c);  // angle tips
void DessineCroisements(TCanevas& c);     // crossings and closed curves

}  // namespace traject::demos
