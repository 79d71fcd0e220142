#include "runs/journal.h"

#include "base/channel_table.h"
#include "base/salida_segura.h"
#include "base/numbers.h"
#include "base/samples.h"
#include "base/text_files.h"
#include "compute/histogram.h"
#include "runs/piso_ensayos.h"
#include "runs/resumen_fila.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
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
    // A file of that name is never truncated: it may be the journal of a run not yet saved.
    if (!f_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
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

namespace {

constexpr qint64 kTrozo = 1 << 20;          // bytes read at a time
constexpr qint64 kMaxCeros = qint64(64) << 20; // zeros a power loss may leave, at most
// How far a row may lie beyond the records before it: the engine's and the other channels'
// row runs a little ahead of the roller's, never by this much.
constexpr int64_t kAdelanto = 1024;

// Why a journal of the folder cannot be read (empty when it can); real is the file to read.
// Only plain files are read: a FIFO would hold the start-up, a device never ends, and a link
// is followed only to a file of the same folder.
QString NoLegible(const QDir &dir, const QString &ruta, QString *real)
{
    const QFileInfo fi(ruta);
    *real = ruta;
    if (fi.isSymLink()) {
        const QString destino = fi.canonicalFilePath();
        if (destino.isEmpty())
            return QStringLiteral("it is a link to nothing");
        if (QFileInfo(destino).absolutePath() != dir.canonicalPath())
            return QStringLiteral("it is a link to a file outside the test folder, which is not followed");
        *real = destino;
    }
    const QString raro = NoRegular(*real);
    if (!raro.isEmpty())
        return QStringLiteral("it ") + raro;
    return QString();
}

// A plain file opened for reading without ever waiting (a FIFO put in its place meanwhile).
bool AbrirLectura(QFile &f, const QString &ruta, QString *error)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = CausaSistema();
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *error = QStringLiteral("it is not a plain file");
        return false;
    }
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *error = f.errorString();
        return false;
    }
    return true;
#else
    f.setFileName(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return false;
    }
    return true;
#endif
}

struct Registro {
    quint32 fila;
    quint16 col;
    quint32 bits;
};

Registro Leer(const char *p)
{
    return {qFromLittleEndian<quint32>(p), qFromLittleEndian<quint16>(p + 4), qFromLittleEndian<quint32>(p + 8)};
}

// The records of a journal, read a piece at a time, so that memory follows what is in it.
// A record is taken when its check holds and it fits the header: a column of the run's
// channels, and a row not far beyond the records before it (a run writes every row's cells as
// it goes, so rows grow with the records).
struct Repaso {
    qint64 validos = 0;
    int64_t max_fila = -1;
    bool cola_limpia = true; // what follows the last good record is a torn record or zeros
};

Repaso Repasar(QFile &f, qint64 inicio, int columnas)
{
    Repaso r;
    f.seek(inicio);
    QByteArray resto;
    bool fin = false;
    while (!fin) {
        QByteArray trozo = f.read(kTrozo);
        if (trozo.isEmpty())
            break;
        resto += trozo;
        qsizetype p = 0;
        for (; p + Diario::kBytesRegistro <= resto.size(); p += Diario::kBytesRegistro) {
            const Registro g = Leer(resto.constData() + p);
            const quint16 control = qFromLittleEndian<quint16>(resto.constData() + p + 6);
            if (control != Control(g.fila, g.col, g.bits) || int(g.col) >= columnas ||
                int64_t(g.fila) > r.validos + kAdelanto || int64_t(g.fila) >= Muestras::kMaxCeldas / columnas) {
                fin = true;
                break;
            }
            r.max_fila = std::max<int64_t>(r.max_fila, g.fila);
            ++r.validos;
        }
        resto.remove(0, p);
    }
    if (!fin)
        return r; // at most a record cut half-way is left
    // After the last good record: zeros that a power loss leaves are the end; anything else
    // is a journal this program does not understand, which is kept as it is.
    qint64 ceros = 0;
    auto todo_ceros = [](const QByteArray &b) { return std::all_of(b.begin(), b.end(), [](char c) { return c == 0; }); };
    if (!todo_ceros(resto)) {
        r.cola_limpia = false;
        return r;
    }
    ceros = resto.size();
    while (true) {
        const QByteArray trozo = f.read(kTrozo);
        if (trozo.isEmpty())
            break;
        ceros += trozo.size();
        if (!todo_ceros(trozo) || ceros > kMaxCeros) {
            r.cola_limpia = false;
            break;
        }
    }
    return r;
}

// The test file's name for the journal's run: its own, or the next one no file holds.
QString NombreDestino(const PisoEnsayos &n, const QDir &dir, QString nombre)
{
    auto ocupado = [&](const QString &s) {
        const QFileInfo fi(dir.filePath(s + QStringLiteral(".qx4")));
        return fi.exists() || fi.isSymLink();
    };
    for (int i = 0; i < 100000 && ocupado(nombre) && n.ganchos_ensayos.nombre_siguiente; ++i)
        nombre = n.ganchos_ensayos.nombre_siguiente(nombre);
    return ocupado(nombre) ? QString() : nombre;
}

// The cells of the journal as they were last written, the roller count where the roller row
// stood after its last sample. False when the matrix cannot hold them.
bool Reproducir(QFile &f, qint64 inicio, const Repaso &rep, int columnas, Muestras &m, int64_t &cuenta)
{
    if (!m.Redimensionar(rep.max_fila + 1, columnas))
        return false;
    cuenta = 0;
    f.seek(inicio);
    for (qint64 hechos = 0; hechos < rep.validos;) {
        const qint64 cuantos = std::min<qint64>(rep.validos - hechos, kTrozo / Diario::kBytesRegistro);
        const QByteArray b = f.read(cuantos * Diario::kBytesRegistro);
        if (b.size() != cuantos * Diario::kBytesRegistro)
            break;
        for (qint64 i = 0; i < cuantos; ++i) {
            const Registro g = Leer(b.constData() + i * Diario::kBytesRegistro);
            float v;
            std::memcpy(&v, &g.bits, sizeof v);
            m(g.fila, g.col) = v;
            if (g.col == 0)
                cuenta = int64_t(g.fila) + 1;
        }
        hechos += cuantos;
    }
    return true;
}

// The test file: the header the run started with, its length, the channel blocks.
QByteArray FicheroDeDiario(const QString &real, qint64 inicio, int64_t cuenta, const TablaCanales &mapa,
                           const Muestras &m)
{
    QByteArray cabecera;
    bool con_largo = false;
    QFile fc;
    QByteArray texto;
    QString e;
    if (AbrirLectura(fc, real, &e))
        texto = fc.read(inicio > 0 ? inicio - 1 : 0);
    for (QByteArray l : texto.split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.isEmpty())
            continue;
        if (l.startsWith("lenght=")) {
            l = QByteArray("lenght=") + QByteArray::number(qint64(cuenta));
            con_largo = true;
        }
        cabecera += l + "\r\n";
    }
    // A journal whose header lost its length still has its samples.
    if (!con_largo)
        cabecera += QByteArray("lenght=") + QByteArray::number(qint64(cuenta)) + "\r\n";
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
    return cabecera;
}

// What the stop would have written into the header: the test is evaluated as an opened one is
// (its results into the row), a missing ratio comes from the histogram, and the file is
// written again from its row. Empty when that was done, else why not.
QString Reevaluar(PisoEnsayos &n, const QString &carpeta, const QString &destino, int64_t cuenta)
{
    QString sin_reevaluar;
    TablaEnsayos &t = *n.tabla;
    const int antes = t.num_ensayos;
    const int actual = t.ensayo_actual;
    const QString path_antes = n.g.path;
    n.g.path = carpeta;
    const QStringList registro = n.avisos->registro;
    if (n.ficheros->CargarEnsayo(destino) && t.num_ensayos == antes + 1) {
        t.ensayo_actual = t.num_ensayos;
        if (t.filas[size_t(t.ensayo_actual)].NumMuestras() != cuenta) {
            sin_reevaluar = QStringLiteral("the test file does not read back with its %1 samples").arg(cuenta);
        } else {
            if (t.filas[size_t(t.ensayo_actual)].Ratio() == 0) {
                HistogramaRelacion h(n);
                CalcularHistograma(h, n);
                if (h.ratio_moda > 0)
                    t.Celda(t.ensayo_actual, col_ratio) = FormatoDecimal(h.ratio_moda, 1);
            }
            if (!n.ficheros->GuardarEnsayo())
                sin_reevaluar = n.ficheros->ultimo_error;
        }
        t.ensayo_actual = t.num_ensayos;
        t.QuitarActual();
    } else {
        sin_reevaluar = n.ficheros->ultimo_error.isEmpty() ? QStringLiteral("the test file does not read back")
                                                           : n.ficheros->ultimo_error;
    }
    t.ensayo_actual = std::min(actual, t.num_ensayos);
    n.g.path = path_antes;
    // The load's own messages are summed up in the one about this journal.
    n.avisos->registro = registro;
    return sin_reevaluar;
}

// One journal of the folder turned into a test file; false when another running program
// still records it (nothing to report).
bool RecuperarDiario(PisoEnsayos &n, const QDir &dir, const QString &carpeta, const QString &nombre_diario,
                     Recuperado &r)
{
    r.diario = dir.filePath(nombre_diario);
    auto fallo = [&](const QString &motivo) {
        r.error = motivo;
        return true;
    };
    QLockFile cerrojo(r.diario + QStringLiteral(".lock"));
    cerrojo.setStaleLockTime(0);
    if (!cerrojo.tryLock(0)) {
        qint64 pid = 0;
        QString maquina, programa;
        if (cerrojo.error() == QLockFile::LockFailedError && cerrojo.getLockInfo(&pid, &maquina, &programa))
            return false; // still being recorded
        return fallo(cerrojo.error() == QLockFile::LockFailedError
                         ? QStringLiteral("its lock %1.lock cannot be read").arg(QDir::toNativeSeparators(r.diario))
                         : QStringLiteral("the test folder does not take new files (%1)").arg(CausaSistema()));
    }
    QString real;
    const QString no = NoLegible(dir, r.diario, &real);
    if (!no.isEmpty())
        return fallo(no);
    QFile f;
    QString e;
    if (!AbrirLectura(f, real, &e))
        return fallo(e);
    const CabeceraFichero c = LeerCabecera(real);
    if (!c.ok)
        return fallo(c.error);
    QString canales = QStringLiteral("0");
    for (const auto &[k, v] : c.claves)
        if (k == u"channels")
            canales = v;
    TablaCanales mapa = n.canal;
    const int columnas = MapaCanales(mapa, canales);
    if (columnas < 1)
        return fallo(QStringLiteral("its channel list \"%1\" names no channel").arg(canales));

    const qint64 inicio = c.inicio_datos;
    const Repaso rep = Repasar(f, inicio, columnas);
    Muestras m;
    int64_t cuenta = 0;
    if (!Reproducir(f, inicio, rep, columnas, m, cuenta))
        return fallo(QStringLiteral("the journal is too large"));
    const qint64 tam = f.size();
    f.close();
    r.muestras = cuenta;
    if (cuenta == 0) {
        // A run that had not recorded a sample yet leaves nothing to keep; anything else
        // that gives no sample is not this program's journal and stays as it is.
        if (tam == inicio && rep.validos == 0) {
            QFile::remove(r.diario);
            r.diario_borrado = true;
            r.error = QStringLiteral("it holds no sample; the run had not started recording");
            return true;
        }
        return fallo(QStringLiteral("it holds no sample this program can read"));
    }

    const QByteArray fichero = FicheroDeDiario(real, inicio, cuenta, mapa, m);

    // The name the test would have had (in upper case, as a saved run has it), or the
    // next one that no file holds; a link of that name counts as taken, so the test is
    // never written through it to somewhere else.
    const QString base = nombre_diario.left(nombre_diario.size() - Diario::Extension().size()).toUpper();
    const QString nombre = NombreDestino(n, dir, base);
    if (nombre.isEmpty())
        return fallo(QStringLiteral("every test name after %1 is taken in the folder").arg(base));
    const QString destino = QDir::toNativeSeparators(dir.filePath(nombre + QStringLiteral(".qx4")));
    QSaveFile s(destino);
    errno = 0;
    if (!s.open(QIODevice::WriteOnly) || s.write(fichero) != fichero.size() || !s.commit()) {
        const QString causa = s.error() != QFileDevice::NoError ? s.errorString() : CausaSistema();
        s.cancelWriting();
        return fallo(destino + QStringLiteral(": ") + causa);
    }
    r.fichero = destino;
    const QString sin_reevaluar = Reevaluar(n, carpeta, destino, cuenta);
    if (!sin_reevaluar.isEmpty()) {
        r.error = QStringLiteral("its results could not be written into the test (%1)").arg(sin_reevaluar);
    } else if (!rep.cola_limpia) {
        r.error = QStringLiteral("after %1 records it holds data this program cannot read").arg(rep.validos);
    } else {
        QFile::remove(r.diario);
        r.diario_borrado = true;
    }
    return true;
}

} // namespace

std::vector<Recuperado> RecuperarDiarios(PisoEnsayos &n, const QString &carpeta)
{
    std::vector<Recuperado> out;
    if (carpeta.isEmpty())
        return out;
    const QDir dir(carpeta);
    // System: FIFOs, devices and sockets under a journal's name are named too, never skipped.
    const QStringList diarios = dir.entryList({QStringLiteral("*") + Diario::Extension()},
                                              QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &nombre_diario : diarios) {
        Recuperado r;
        if (RecuperarDiario(n, dir, carpeta, nombre_diario, r))
            out.push_back(r);
    }
    return out;
}

QString TextoRecuperado(const Recuperado &r)
{
    if (r.fichero.isEmpty() && r.diario_borrado)
        return QStringLiteral("The journal %1 was removed: %2.").arg(QDir::toNativeSeparators(r.diario), r.error);
    if (!r.fichero.isEmpty() && r.diario_borrado)
        return QStringLiteral("A run that did not end was recovered from its journal: %1 samples saved as %2.")
            .arg(r.muestras)
            .arg(r.fichero);
    if (!r.fichero.isEmpty())
        return QStringLiteral("A run that did not end was recovered from its journal: %1 samples saved as %2. "
                              "The journal %3 is kept: %4.")
            .arg(r.muestras)
            .arg(r.fichero, QDir::toNativeSeparators(r.diario), r.error);
    return QStringLiteral("A run that did not end could not be recovered from its journal %1: %2. The journal is kept.")
        .arg(QDir::toNativeSeparators(r.diario), r.error);
}

} // namespace qx4
