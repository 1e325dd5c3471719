#pragma once

#include <QString>

namespace pics {

// Every picture of PICTURES_DIR at 1x and magnified 4x, on the photograph
// and on a checkerboard, with its name; written as one PNG.
int makeContactSheet(int argc, char** argv, const QString& picturesDir, const QString& outFile);

}  // namespace pics
