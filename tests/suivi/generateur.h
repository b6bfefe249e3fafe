// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seeded strokes moved to tests/common, where the measuring tool and the
// extended digest share them.
#include "common/cas_suivi/traits_tires.h"
