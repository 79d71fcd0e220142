// Outputs never destroy what they should not: -o naming a device, a FIFO, a socket, a folder or
// one of the input tests, and a picture that a full disk cuts short.
#include "salida_proceso.h"
#include "../runs/simulacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using qx4test::Salida;

// What the node is: 'f' regular file, 'c' character device, 'p' FIFO, 's' socket, 'd' folder.
char Tipo(const QString &ruta)
{
    struct stat st;
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return '-';
    return S_ISREG(st.st_mode) ? 'f' : S_ISCHR(st.st_mode) ? 'c' : S_ISFIFO(st.st_mode) ? 'p' : S_ISSOCK(st.st_mode) ? 's' : S_ISDIR(st.st_mode) ? 'd' : '?';
}

// Reads fd until its writer has come and gone, or for ms at most; closes it.
void LeerHastaQueCierre(int fd, int ms, QByteArray &leido)
{
    using reloj = std::chrono::steady_clock;
    const auto fin = reloj::now() + std::chrono::milliseconds(ms);
    char buf[65536];
    for (;;) {
        const auto queda = std::chrono::duration_cast<std::chrono::milliseconds>(fin - reloj::now()).count();
        if (queda <= 0)
            break;
        // Until a writer has opened it, a FIFO reports nothing here (no hang-up either).
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(queda));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        const ssize_t k = ::read(fd, buf, sizeof buf);
        if (k > 0)
            leido.append(buf, qsizetype(k));
        else if (k == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    ::close(fd);
}

QByteArray LeerTodo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_salidas : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString ini_, entrada_;

    Salida Ejecutar(const QStringList &args, int limite = 0)
    {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        if (limite > 0)
            p.setChildProcessModifier([limite] {
                rlimit r{rlim_t(limite), rlim_t(limite)};
                setrlimit(RLIMIT_FSIZE, &r);
            });
        return qx4test::CorrerQx4(p, QStringList{QStringLiteral("--settings"), ini_} + args, 60000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        ini_ = dir_.filePath(QStringLiteral("settings.ini"));
        QVERIFY(simulacion::EscribirAjustes(ini_));
        entrada_ = dir_.filePath(QStringLiteral("A.qx4"));
        simulacion::Marcha a;
        QVERIFY(a.Escribir(entrada_, QStringLiteral("first")));
    }

    void destino_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QString>("extension"); // what the command's output name must end in
        QTest::addColumn<QString>("destino");   // what -o names
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        // Every command that takes -o, with each kind of output it writes.
        const std::pair<const char *, const char *> comandos[] = {
            {"export-speed", ""}, {"export-power", ""}, {"export-csv", ""}, {"plot", ""},
            {"report", ".pdf"},   {"report", ".png"},  {"channels", ".pdf"}, {"channels", ".png"}};
        for (const auto &[c, ext] : comandos) {
            const QString cmd = QString::fromLatin1(c), e = QString::fromLatin1(ext);
            QTest::addRow("%s%s: a character device", c, ext) << cmd << e << "device" << 0 << "";
            QTest::addRow("%s%s: a FIFO that is read", c, ext) << cmd << e << "fifo-read" << 0 << "";
            QTest::addRow("%s%s: a FIFO nobody reads", c, ext) << cmd << e << "fifo" << 1 << "nobody reads";
            QTest::addRow("%s%s: a socket", c, ext) << cmd << e << "socket" << 1 << "socket";
            QTest::addRow("%s%s: a link to a device", c, ext) << cmd << e << "device-link" << 0 << "";
            QTest::addRow("%s%s: a folder", c, ext) << cmd << e << "folder" << 1 << "folder";
            if (e.isEmpty())
                QTest::addRow("%s: the input test", c) << cmd << e << "input" << 2 << "names the input file";
            QTest::addRow("%s%s: a hard link to the input", c, ext) << cmd << e << "hardlink" << 2 << "names the input file";
        }
    }

    void destino()
    {
        QFETCH(QString, comando);
        QFETCH(QString, extension);
        QFETCH(QString, destino);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        const QByteArray antes = LeerTodo(entrada_);
        QString o;
        int servidor = -1;
        std::thread lector;
        QByteArray leido;
        const QString clave = comando + extension;
        const char tipo_esperado = destino.startsWith(u"device") ? 'c'
                                   : destino.startsWith(u"fifo") ? 'p'
                                   : destino == u"socket"        ? 's'
                                   : destino == u"folder"        ? 'd'
                                                                 : 'f';
        if (destino.startsWith(u"device")) {
            // A private node in the test's own folder: the same device as the null device.
            const QString nodo = dir_.filePath(QStringLiteral("node-") + clave + extension);
            QFile::remove(nodo);
            if (::mknod(QFile::encodeName(nodo).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("making a device node needs the right to (root)");
            o = nodo;
            if (destino == u"device-link") {
                o = dir_.filePath(QStringLiteral("x-") + clave + extension);
                QFile::remove(o);
                QVERIFY(QFile::link(nodo, o));
            }
        } else if (destino.startsWith(u"fifo")) {
            o = dir_.filePath(destino + QStringLiteral("-") + clave + extension);
            QCOMPARE(::mkfifo(QFile::encodeName(o).constData(), 0600), 0);
            if (destino == u"fifo-read") {
                // The reading end is open before the program starts (a non-blocking open needs
                // no writer), and the reader gives up after a minute: a program that never
                // opens the FIFO fails the comparison below instead of hanging the test.
                const int fd = ::open(QFile::encodeName(o).constData(), O_RDONLY | O_NONBLOCK);
                QVERIFY(fd >= 0);
                lector = std::thread([fd, &leido] { LeerHastaQueCierre(fd, 60000, leido); });
            }
        } else if (destino == u"socket") {
            o = dir_.filePath(QStringLiteral("sock-") + clave + extension);
            QFile::remove(o);
            servidor = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            const QByteArray n = QFile::encodeName(o);
            QVERIFY(size_t(n.size()) < sizeof a.sun_path);
            std::memcpy(a.sun_path, n.constData(), size_t(n.size()));
            QCOMPARE(::bind(servidor, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        } else if (destino == u"folder") {
            o = dir_.filePath(QStringLiteral("dir-") + clave + extension);
            QVERIFY(QDir().mkpath(o));
        } else if (destino == u"input") {
            o = entrada_;
        } else {
            o = dir_.filePath(QStringLiteral("link-") + clave + (extension.isEmpty() ? QStringLiteral(".qx4") : extension));
            QFile::remove(o);
            QCOMPARE(::link(QFile::encodeName(entrada_).constData(), QFile::encodeName(o).constData()), 0);
        }
        if (destino == u"fifo-read" && !lector.joinable())
            QFAIL("no reader");
        const Salida s = Ejecutar({comando, entrada_, QStringLiteral("-o"), o});
        if (lector.joinable())
            lector.join();
        QVERIFY2(s.codigo == codigo, qPrintable(QString::number(s.codigo) + u' ' + s.err));
        if (!mensaje.isEmpty())
            QVERIFY2(s.err.contains(mensaje), qPrintable(s.err));
        QCOMPARE(Tipo(o), tipo_esperado);
        if (destino == u"device-link")
            QVERIFY(QFileInfo(o).isSymLink());
        QCOMPARE(LeerTodo(entrada_), antes);
        if (servidor >= 0)
            ::close(servidor);
        if (destino == u"fifo-read") {
            // The same bytes as the command writes into a plain file.
            const QString plano = dir_.filePath(QStringLiteral("plain-") + clave + extension);
            QCOMPARE(Ejecutar({comando, entrada_, QStringLiteral("-o"), plano}).codigo, 0);
            if (extension == u".pdf") {
                // A page carries the time it was made: the same kind and size of document.
                QVERIFY(leido.startsWith("%PDF-"));
                QCOMPARE(leido.size(), LeerTodo(plano).size());
            } else {
                QCOMPARE(leido, LeerTodo(plano));
            }
        }
    }

    // A full disk (here a file-size limit) while the picture is written leaves the old one.
    void graficoAtomico()
    {
        const QString png = dir_.filePath(QStringLiteral("curve.png"));
        QCOMPARE(Ejecutar({QStringLiteral("plot"), entrada_, QStringLiteral("-o"), png}).codigo, 0);
        const QByteArray antes = LeerTodo(png);
        QVERIFY(antes.size() > 4000);
        const Salida s = Ejecutar({QStringLiteral("plot"), entrada_, QStringLiteral("--size"), QStringLiteral("900x500"),
                                   QStringLiteral("-o"), png},
                                  2000);
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.err.contains(QStringLiteral("File too large")), qPrintable(s.err));
        QCOMPARE(LeerTodo(png), antes);
    }
};

QTEST_GUILESS_MAIN(tst_salidas)
#include "tst_salidas.moc"
