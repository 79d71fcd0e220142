#include "runs/journal.h"

#include "app/core.h"
#include "base/channel_table.h"
#include "base/salida_segura.h"
#include "base/samples.h"
#include "link/run_control.h"
#include "runs/test_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qx4 {

namespace {

// A record that a crash left half written, or a block of zeros that a power loss left at the
// end of the file, fails this check and ends the replay.
quint16 Control(quint32 fila, quint16 col, quint32 bits)
{
    return quint16((fila ^ (fila >> 16) ^ col ^ bits ^ (bits >> 16) ^ 0xA55Au) & 0xFFFFu);
}

bool Sincronizar(QFile &f)
{
#ifdef Q_OS_WIN
    return _commit(int(f.handle())) == 0;
#else
    return ::fdatasync(f.handle()) == 0;
#endif
}

QString CausaSistema() { return TextoErrorSistema(errno); }

} // namespace

Diario::Diario()
{
    timer_.setInterval(kIntervaloMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Volcar(true); });
}

Diario::~Diario() { Cerrar(); }

QString Diario::Ruta(const QString &carpeta, const QString &nombre)
{
    return QDir(carpeta).filePath(nombre + Extension());
}

bool Diario::Abrir(const QString &ruta, QString *err)
{
    Cerrar();
    error.clear();
    // The lock tells a program starting meanwhile that this journal is alive; after a crash
    // its owner is gone and the lock counts as stale.
    auto cerrojo = std::make_unique<QLockFile>(ruta + QStringLiteral(".lock"));
    cerrojo->setStaleLockTime(0);
    if (!cerrojo->tryLock(0)) {
        if (err)
            *err = ruta + QStringLiteral(": ") +
                   (cerrojo->error() == QLockFile::LockFailedError
                        ? QStringLiteral("another program is recording into this journal")
                        : QStringLiteral("the folder does not take new files (%1)").arg(CausaSistema()));
        return false;
    }
    f_.setFileName(ruta);
    if (!f_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (err)
            *err = ruta + QStringLiteral(": ") + f_.errorString();
        cerrojo->unlock();
        return false;
    }
    ruta_ = ruta;
    cerrojo_ = std::move(cerrojo);
    pendiente_.clear();
    desde_sync_.start();
    if (QCoreApplication::instance())
        timer_.start();
    return true;
}

void Diario::Cabecera(const QByteArray &cabecera)
{
    pendiente_.prepend(cabecera + '#');
    Volcar(true);
}

void Diario::AnotarRegistro(int64_t fila, int columna, float valor)
{
    char r[kBytesRegistro];
    quint32 bits;
    std::memcpy(&bits, &valor, sizeof bits);
    const quint32 f = quint32(fila);
    const quint16 c = quint16(columna);
    qToLittleEndian(f, r);
    qToLittleEndian(c, r + 4);
    qToLittleEndian(Control(f, c, bits), r + 6);
    qToLittleEndian(bits, r + 8);
    pendiente_.append(r, kBytesRegistro);
    if (pendiente_.size() >= kMaxPendiente)
        Volcar(false);
    else if (desde_sync_.isValid() && desde_sync_.elapsed() >= kIntervaloMs)
        Volcar(true);
}

void Diario::Volcar(bool sincronizar)
{
    if (!f_.isOpen())
        return;
    if (!pendiente_.isEmpty()) {
        errno = 0;
        const qint64 w = f_.write(pendiente_);
        if (w != pendiente_.size() && error.isEmpty()) {
            const QString causa = f_.error() != QFileDevice::NoError ? f_.errorString()
                                  : errno != 0                      ? CausaSistema()
                                                                    : QStringLiteral("the disk is full");
            error = ruta_ + QStringLiteral(": ") + causa;
            Q_EMIT Fallo(error);
        }
        // What could not be written is dropped: the run goes on in memory all the same.
        pendiente_.clear();
    }
    if (sincronizar) {
        if (!Sincronizar(f_) && error.isEmpty()) {
            error = ruta_ + QStringLiteral(": ") + CausaSistema();
            Q_EMIT Fallo(error);
        }
        desde_sync_.start();
    }
}

void Diario::Cerrar()
{
    timer_.stop();
    if (f_.isOpen()) {
        Volcar(true);
        f_.close();
    }
    cerrojo_.reset();
}

void Diario::Borrar()
{
    const QString r = ruta_;
    Cerrar();
    if (!r.isEmpty())
        QFile::remove(r);
    ruta_.clear();
}

std::vector<Recuperado> RecuperarDiarios(Nucleo &n, const QString &carpeta)
{
    std::vector<Recuperado> out;
    if (carpeta.isEmpty())
        return out;
    const QDir dir(carpeta);
    const QStringList diarios =
        dir.entryList({QStringLiteral("*") + Diario::Extension()}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &nombre_diario : diarios) {
        Recuperado r;
        r.diario = dir.filePath(nombre_diario);
        QLockFile cerrojo(r.diario + QStringLiteral(".lock"));
        cerrojo.setStaleLockTime(0);
        if (!cerrojo.tryLock(0))
            continue; // still being recorded
        const CabeceraFichero c = LeerCabecera(r.diario);
        QFile f(r.diario);
        if (!c.ok || !f.open(QIODevice::ReadOnly)) {
            r.error = r.diario + QStringLiteral(": ") + (c.ok ? f.errorString() : c.error);
            out.push_back(r);
            continue;
        }
        const QByteArray todo = f.readAll();
        f.close();
        QString canales = QStringLiteral("0");
        for (const auto &[k, v] : c.claves)
            if (k == u"channels")
                canales = v;
        TablaCanales mapa = n.canal;
        const int columnas = MapaCanales(mapa, canales);

        // Replay: the cells as they were last written, the roller count where the roller row
        // stood after its last sample.
        Muestras m;
        int64_t cuenta = 0, max_fila = -1;
        const qsizetype inicio = qsizetype(c.inicio_datos);
        const qsizetype registros = (todo.size() - inicio) / Diario::kBytesRegistro;
        qsizetype validos = 0;
        for (; validos < registros; ++validos) {
            const char *p = todo.constData() + inicio + validos * Diario::kBytesRegistro;
            const quint32 fila = qFromLittleEndian<quint32>(p);
            const quint16 col = qFromLittleEndian<quint16>(p + 4);
            const quint32 bits = qFromLittleEndian<quint32>(p + 8);
            if (qFromLittleEndian<quint16>(p + 6) != Control(fila, col, bits) || int(col) >= columnas ||
                int64_t(fila) >= Muestras::kMaxCeldas / columnas)
                break;
            max_fila = std::max<int64_t>(max_fila, fila);
        }
        if (!m.Redimensionar(max_fila + 1, columnas)) {
            r.error = r.diario + QStringLiteral(": the journal is too large");
            out.push_back(r);
            continue;
        }
        for (qsizetype i = 0; i < validos; ++i) {
            const char *p = todo.constData() + inicio + i * Diario::kBytesRegistro;
            const quint32 fila = qFromLittleEndian<quint32>(p);
            const quint16 col = qFromLittleEndian<quint16>(p + 4);
            const quint32 bits = qFromLittleEndian<quint32>(p + 8);
            float v;
            std::memcpy(&v, &bits, sizeof v);
            m(fila, col) = v;
            if (col == 0)
                cuenta = int64_t(fila) + 1;
        }
        r.muestras = cuenta;

        // The test file: the header the run started with, its length, the channel blocks.
        QByteArray cabecera;
        for (const QByteArray &l : todo.left(inicio - 1).split('\n')) {
            if (l.isEmpty())
                continue;
            cabecera += l.startsWith("lenght=") ? QByteArray("lenght=") + QByteArray::number(qint64(cuenta)) + '\r'
                                                : l;
            cabecera += '\n';
        }
        cabecera += '#';
        for (int ch = 0; ch <= std::min(mapa.num_canales, kMaxCanales - 1); ++ch) {
            if (ch != 0 && !mapa.canal_presente[size_t(ch)])
                continue;
            const int col = ch == 0 ? 0 : mapa.columna_canal[size_t(ch)];
            QByteArray bloque(qsizetype(cuenta) * 4, Qt::Uninitialized);
            for (int64_t i = 0; i < cuenta; ++i) {
                quint32 u;
                const float v = m.Leer(i, col);
                std::memcpy(&u, &v, sizeof u);
                qToLittleEndian(u, bloque.data() + i * 4);
            }
            cabecera += bloque;
        }

        // The name the test would have had, or the next free one.
        QString nombre = nombre_diario.left(nombre_diario.size() - Diario::Extension().size());
        for (int i = 0; i < 100000 && QFileInfo::exists(dir.filePath(nombre + QStringLiteral(".qx4"))); ++i)
            nombre = NombreSiguiente(nombre);
        const QString destino = QDir::toNativeSeparators(dir.filePath(nombre + QStringLiteral(".qx4")));
        QSaveFile s(destino);
        errno = 0;
        if (!s.open(QIODevice::WriteOnly) || s.write(cabecera) != cabecera.size() || !s.commit()) {
            r.error = destino + QStringLiteral(": ") +
                      (s.error() != QFileDevice::NoError ? s.errorString() : CausaSistema());
            s.cancelWriting();
            out.push_back(r);
            continue;
        }
        r.fichero = destino;
        QFile::remove(r.diario);
        out.push_back(r);
    }
    return out;
}

QString TextoRecuperado(const Recuperado &r)
{
    if (!r.fichero.isEmpty())
        return QStringLiteral("A run that did not end was recovered from its journal: %1 samples saved as %2.")
            .arg(r.muestras)
            .arg(r.fichero);
    return QStringLiteral("A run that did not end could not be recovered from its journal %1: %2")
        .arg(QDir::toNativeSeparators(r.diario), r.error);
}

} // namespace qx4
