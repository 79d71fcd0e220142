/*
 * Turns the build's QX4_VERSION and QX4_COMMIT macros into text, leaving out the git suffix when
 * the commit is empty.
 */
#include "base/version.h"

#include "qx4_version.h"

namespace qx4 {

QString VersionPrograma() { return QStringLiteral(QX4_VERSION); }

QString CommitPrograma() { return QStringLiteral(QX4_COMMIT); }

QString VersionCompleta()
{
    const QString commit = CommitPrograma();
    return commit.isEmpty() ? VersionPrograma() : VersionPrograma() + QStringLiteral(" (git ") + commit + u')';
}

} // namespace qx4
