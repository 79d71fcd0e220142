// The program's version, one for every program of the project: the version of the build
// (CMakeLists.txt) and, when it was built from a git checkout, the commit.
#pragma once

#include <QString>

namespace qx4 {

// "3.0": the window captions and the about box.
QString VersionPrograma();
// The commit the program was built from ("1a2b3c4d5e", "-modified" added when the checkout had
// changes); empty when it was not built from a checkout.
QString CommitPrograma();
// "3.0 (git 1a2b3c4d5e)", or "3.0" without a commit: what --version, the about box and the
// report page show.
QString VersionCompleta();

} // namespace qx4
