#pragma once

#include "ManualSource.h"

#include <QString>

#include <vector>

// Makes the figures afresh by running the UI test binaries that keep them, so that the manual
// shows the program as it is built. For each producer found in strBinDir: its figures' old
// artifacts are removed, then it runs the tests of its figures with the offscreen platform,
// writing into strArtifactsDir. A producer that is not in strBinDir is not run (its figures are
// taken as the folder holds them). A failed or hung run is reported on the standard error
// stream; the figures it did not make are then missing, never stale.
void MakeScreenshots(const std::vector<Figure>& aFigures, const QString& strBinDir,
                     const QString& strArtifactsDir);
