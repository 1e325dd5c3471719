// A second's changes to the scene as the region a Qt window repaints.
#pragma once

#include <QRegion>

#include "runtime/scene.h"

namespace rt::qt {

// Takes the scene's changes: their union, as disjoint bands from top to
// bottom and left to right, the form a region holds them in.
QRegion takeChangedRegion(Scene& scene);

}  // namespace rt::qt
