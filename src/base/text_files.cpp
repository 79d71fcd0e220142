#include "base/text_files.h"

#include <QFile>
#include <QSaveFile>

namespace qx4 {

LecturaTexto LeerAcotado(const QString &path, qint64 maxBytes)
{
    LecturaTexto r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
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
