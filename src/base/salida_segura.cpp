/*
 * Writes a whole output in one call, choosing the way by what the name already refers to.
 * EscribirSalida sends character devices and FIFOs to EscribirEnSitio and refuses other special
 * files; regular or new files go through QSaveFile, which fills a temporary file and puts it in
 * place on commit. Every failure is reported through Error, with the system's reason where there
 * is one.
 */
#include "base/salida_segura.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qx4 {

namespace {

// A caller that wants no message passes null.
void Error(QString *error, const QString &fichero, const QString &motivo)
{
    if (error)
        *error = fichero + QStringLiteral(": ") + motivo;
}

#ifdef Q_OS_UNIX
// A device or FIFO that the output goes through, not a file to replace.
bool EscribirEnSitio(const QString &fichero, const QByteArray &bytes, QString *error)
{
    const QByteArray nombre = QFile::encodeName(fichero);
    // A FIFO nobody reads would hold the command for ever: without a reader it is refused.
    const int fd = ::open(nombre.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENXIO is what a non-blocking open for writing reports when a FIFO has no reader.
        Error(error, fichero, errno == ENXIO ? QStringLiteral("nobody reads from this FIFO") : TextoErrorSistema(errno));
        return false;
    }
    // O_NONBLOCK was needed only for the open. Left on, a full pipe would make write fail with
    // EAGAIN instead of waiting for the reader.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    qsizetype hecho = 0;
    while (hecho < bytes.size()) {
        // write may take fewer bytes than asked, so each turn continues from hecho; a call
        // interrupted by a signal is simply repeated.
        const ssize_t w = ::write(fd, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            // The message is built before close, which could change errno.
            Error(error, fichero, w < 0 ? TextoErrorSistema(errno) : QStringLiteral("not all could be written"));
            ::close(fd);
            return false;
        }
        hecho += w;
    }
    if (::close(fd) != 0 && errno != EINTR) {
        Error(error, fichero, TextoErrorSistema(errno));
        return false;
    }
    return true;
}
#endif

} // namespace

QString TextoErrorSistema(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

bool MismoFichero(const QString &a, const QString &b)
{
#ifdef Q_OS_UNIX
    struct stat sa, sb;
    // An inode number is unique only within its device, so both must agree. A name that stat
    // cannot reach makes the answer false, even when a and b are equal.
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return false;
#else
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath().compare(fb.canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

bool EscribirSalida(const QString &fichero, const QByteArray &bytes, QString *error)
{
#ifdef Q_OS_UNIX
    struct stat st;
    // stat follows links, so a link to a device is treated as the device. When stat fails, as for
    // a new file, the code goes on to QSaveFile, whose open reports any real obstacle.
    if (::stat(QFile::encodeName(fichero).constData(), &st) == 0) {
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
            return EscribirEnSitio(fichero, bytes, error);
        if (S_ISDIR(st.st_mode)) {
            Error(error, fichero, QStringLiteral("is a folder"));
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            Error(error, fichero, S_ISSOCK(st.st_mode) ? QStringLiteral("is a socket; it is not replaced")
                                                        : QStringLiteral("is a device; it is not replaced"));
            return false;
        }
    }
#else
    if (QFileInfo(fichero).isDir()) {
        Error(error, fichero, QStringLiteral("is a folder"));
        return false;
    }
#endif
    QSaveFile f(fichero);
    if (!f.open(QIODevice::WriteOnly)) {
        Error(error, fichero, f.errorString());
        return false;
    }
    // A full disk cuts a write short without an error on the device: count the bytes.
    errno = 0;
    // flush pushes out what QSaveFile still buffers, so that an error shows here, before commit.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        // Saved at once, since later calls may overwrite errno; it was cleared beforehand so that
        // an old error is not reported as the cause.
        const int causa = errno;
        Error(error, fichero,
              causa != 0 ? TextoErrorSistema(causa)
              : f.error() != QFileDevice::NoError ? f.errorString()
                                                  : QStringLiteral("not all could be written (is the disk full?)"));
        f.cancelWriting();
        return false;
    }
    errno = 0;
    // Until commit succeeds, an existing file under this name keeps its old content.
    if (!f.commit()) {
        const int causa = errno;
        Error(error, fichero, causa != 0 ? TextoErrorSistema(causa) : f.errorString());
        return false;
    }
    return true;
}

} // namespace qx4
