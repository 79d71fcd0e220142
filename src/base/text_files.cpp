#include "base/text_files.h"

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
#ifdef Q_OS_UNIX
QString TipoNoRegular(mode_t m)
{
    if (S_ISREG(m))
        return QString();
    return S_ISFIFO(m)  ? QStringLiteral("is a FIFO, not a plain file")
           : S_ISDIR(m) ? QStringLiteral("is a folder, not a plain file")
           : S_ISSOCK(m) ? QStringLiteral("is a socket, not a plain file")
                         : QStringLiteral("is a device, not a plain file");
}
#endif
} // namespace

QString NoRegular(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString(); // not there: the reader says so in its own words
    return TipoNoRegular(st.st_mode);
#else
    const QFileInfo fi(path);
    return fi.exists() && !fi.isFile() ? QStringLiteral("is not a plain file") : QString();
#endif
}

LecturaTexto LeerAcotado(const QString &path, qint64 maxBytes)
{
    LecturaTexto r;
    QFile f(path);
#ifdef Q_OS_UNIX
    // Opened without waiting (a FIFO would hold the program until someone writes into it) and
    // read only when it is a plain file: a device such as /dev/zero is not a table.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    struct stat st;
    const QString tipo = ::fstat(fd, &st) == 0 ? TipoNoRegular(st.st_mode) : QString::fromLocal8Bit(std::strerror(errno));
    if (!tipo.isEmpty()) {
        ::close(fd);
        r.error = tipo;
        return r;
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        r.error = f.errorString();
        return r;
    }
#else
    r.error = NoRegular(path);
    if (!r.error.isEmpty())
        return r;
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
#endif
    r.ok = true;
    r.bytes = f.read(maxBytes);
    r.truncado = !f.atEnd();
    return r;
}

QStringList LineasLatin1(const QByteArray &bytes, int maxLines, int maxLine)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n && (maxLines < 0 || out.size() < maxLines)) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const qsizetype len = std::min<qsizetype>(end - start, maxLine);
        if (end < n || len > 0)
            out << QString::fromLatin1(bytes.constData() + start, len);
        if (end < n && bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return out;
}

bool EscribirLineas(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // A full disk can cut a write short without an error: every byte must have gone out.
    bool completo = true;
    for (const QString &l : lines) {
        const QByteArray b = l.toLatin1() + "\r\n";
        if (f.write(b) != b.size()) {
            completo = false;
            break;
        }
    }
    // Buffered bytes reach the disk only here; a short write shows as an error of the device.
    if (completo)
        completo = f.flush() && f.error() == QFileDevice::NoError;
    if (!completo) {
        f.cancelWriting();
        if (error)
            *error = f.errorString().isEmpty() ? QStringLiteral("the disk is full") : f.errorString();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace qx4
