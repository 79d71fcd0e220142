#include "runs/test_file.h"

#include "base/numbers.h"
#include "base/salida_segura.h"
#include "base/textos.h"
#include "base/version.h"
#include "compute/plausibilidad.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "runs/piso_ensayos.h"
#include "runs/resumen_fila.h"
#include "runs/test_table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace qx4 {

namespace {

const QString kTituloEscritura = QStringLiteral("Writing file");
const QString kTituloLectura = QStringLiteral("Reading file");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy HH:mm:ss");

bool EsSeparador(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\';
#else
    return c == u'/';
#endif
}

// A header value stays on its line: a line break inside it would end the header early.
QString UnaLinea(QString v)
{
    v.replace(QLatin1String("\r\n"), QLatin1String("|"));
    v.replace(u'\r', u'|');
    v.replace(u'\n', u'|');
    return v;
}

// Where the header ends: the "#" that starts a line (the writer always puts it there, so a "#"
// inside a comment does not cut the header short). A file without one ends at its first "#".
qsizetype FinCabecera(const QByteArray &b)
{
    qsizetype primera = -1;
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] != '#')
            continue;
        if (i == 0 || b[i - 1] == '\r' || b[i - 1] == '\n')
            return i;
        if (primera < 0)
            primera = i;
    }
    return primera;
}

struct Linea {
    QString clave; // lower case
    QString valor;
};

std::vector<Linea> LineasCabecera(const QByteArray &b, qsizetype fin)
{
    std::vector<Linea> out;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= fin; ++i) {
        if (i < fin && b[i] != '\r' && b[i] != '\n')
            continue;
        // The unfinished line before the "#" is dropped.
        if (i == fin)
            break;
        const QString l = QString::fromLatin1(b.constData() + inicio, i - inicio);
        inicio = i + 1;
        const qsizetype eq = l.indexOf(u'=');
        Linea ln;
        ln.clave = (eq < 0 ? l : l.left(eq)).toLower();
        ln.valor = eq < 0 ? QString() : l.mid(eq + 1);
        if (!ln.clave.isEmpty())
            out.push_back(std::move(ln));
    }
    return out;
}

float Single(const char *p)
{
    const quint32 u = qFromLittleEndian<quint32>(p);
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

float Entero16(const char *p) { return float(qFromLittleEndian<qint16>(p)); }

void PonerSingle(char *p, float f)
{
    quint32 u;
    std::memcpy(&u, &f, sizeof u);
    qToLittleEndian(u, p);
}

// The header and the channel blocks into the file. A short write is no error to the device (a
// full disk fills it up to the last byte), so every count is checked: a test on disk is either
// complete or not replaced at all. Empty when all was written, else why not.
QString EscribirEnsayo(QSaveFile &f, const QByteArray &cabecera, const TablaCanales &mapa, const Muestras &m,
                       int64_t cuenta)
{
    bool completo = true;
    int causa = 0; // errno of the write that failed: the device's own text can be "Unknown error"
    auto escribir = [&](const QByteArray &b) {
        errno = 0;
        if (completo && f.write(b) != b.size()) {
            completo = false;
            causa = errno;
        }
    };
    escribir(cabecera);
    QByteArray bloque;
    const int ultimo = std::min(mapa.num_canales, kMaxCanales - 1);
    for (int c = 0; c <= ultimo && completo; ++c) {
        if (c != 0 && !mapa.canal_presente[size_t(c)])
            continue;
        const int col = c == 0 ? 0 : mapa.columna_canal[size_t(c)];
        bloque.resize(qsizetype(cuenta) * 4);
        char *p = bloque.data();
        for (int64_t i = 0; i < cuenta; ++i, p += 4)
            PonerSingle(p, m.Leer(i, col));
        escribir(bloque);
    }
    if (completo) {
        errno = 0;
        completo = f.flush() && f.error() == QFileDevice::NoError;
        causa = errno;
    }
    if (completo)
        return QString();
    return causa != 0 ? TextoErrorSistema(causa)
           : f.error() != QFileDevice::NoError
               ? f.errorString()
               : QStringLiteral("not all of the test could be written (is the disk full?)");
}

} // namespace

qsizetype UltimoSeparador(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (EsSeparador(path[i]))
            return i;
    return -1;
}

QString NombreNoValido(const QString &nombre)
{
    if (nombre.trimmed().isEmpty())
        return QStringLiteral("the test has no name");
    if (nombre == u"." || nombre == u"..")
        return QStringLiteral("\"%1\" names a folder").arg(nombre);
    for (QChar c : nombre) {
        if (c == u'/' || c == u'\\')
            return QStringLiteral("the name \"%1\" contains a folder separator").arg(nombre);
        // What Windows refuses in a file name; refused everywhere so that tests can be copied.
        if (c.unicode() < 32 || QStringView(u"<>:\"|?*").contains(c))
            return QStringLiteral("the name \"%1\" contains a character that file names cannot hold").arg(nombre);
    }
#ifdef Q_OS_WIN
    if (nombre.endsWith(u'.') || nombre.endsWith(u' '))
        return QStringLiteral("the name \"%1\" ends in a point or a blank").arg(nombre);
    static const QStringList reservados = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                           QStringLiteral("NUL")};
    const QString base = nombre.section(u'.', 0, 0).toUpper();
    if (reservados.contains(base) ||
        ((base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))) && base.size() == 4 &&
         base[3] >= u'1' && base[3] <= u'9'))
        return QStringLiteral("\"%1\" is a device name").arg(nombre);
#endif
    return QString();
}

QString CarpetaPorDefecto()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\temp\\");
#else
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return QDir(docs).filePath(QStringLiteral("Veltramox")) + u'/';
#endif
}

CabeceraFichero LeerCabecera(const QString &path)
{
    CabeceraFichero c;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        c.error = f.errorString();
        return c;
    }
    c.tam = f.size();
    const QByteArray cabeza = f.read(std::min(c.tam, FicherosEnsayo::kMaxCabecera));
    const qsizetype fin = FinCabecera(cabeza);
    if (fin < 0) {
        c.error = QStringLiteral("not a test file (no \"#\" ends its header)");
        return c;
    }
    const qsizetype eol = cabeza.indexOf('\n');
    const qsizetype ecr = cabeza.indexOf('\r');
    qsizetype fl = fin;
    if (eol >= 0 && eol < fl)
        fl = eol;
    if (ecr >= 0 && ecr < fl)
        fl = ecr;
    c.titulo = QString::fromLatin1(cabeza.constData(), fl);
    for (Linea &l : LineasCabecera(cabeza, fin))
        c.claves.emplace_back(std::move(l.clave), std::move(l.valor));
    c.inicio_datos = qint64(fin) + 1;
    c.ok = true;
    return c;
}

FicherosEnsayo::FicherosEnsayo(PisoEnsayos &nucleo) : n(nucleo) {}

void FicherosEnsayo::Fallo(const QString &titulo, const QString &texto)
{
    ultimo_error = texto;
    n.avisos->Mensaje(texto, titulo, Icono::Aviso);
}

QString FicherosEnsayo::RutaEnsayo(const QString &nombre) const
{
    return QDir::toNativeSeparators(QDir(n.g.path).filePath(nombre + QStringLiteral(".qx4")));
}

QString FicherosEnsayo::CabeceraEnsayo() const
{
    const TablaEnsayos &t = *n.tabla;
    const int r = t.ensayo_actual;
    auto c = [&](int col) { return UnaLinea(t.Celda(r, col)); };
    const int16_t f0 = t.EsFila(r) ? t.filas[size_t(r)].muestras_por_segundo : n.g.muestras_por_segundo;
    QString h;
    auto linea = [&](const QString &s) { h += s + QStringLiteral("\r\n"); };
    linea(QStringLiteral("VELTRAMOX-3 V") + QStringLiteral("FEB-9-2005"));
    linea(QStringLiteral("version=3.0"));
    linea(QStringLiteral("f0=") + TextoCorto(f0));
    linea(QStringLiteral("temp=") + c(col_temp));
    linea(QStringLiteral("humidity=") + c(col_humedad));
    linea(QStringLiteral("pressure=") + c(col_presion));
    linea(QStringLiteral("diameter=") + c(col_diametro));
    linea(QStringLiteral("inertia=") + c(col_inercia));
    linea(QStringLiteral("cm3=") + c(col_cc));
    linea(QStringLiteral("eqinertia=") + c(col_ieq));
    linea(QStringLiteral("dis=") + c(col_des));
    // In engine mode the speed is in rpm: "max_rpm" is taken by the engine speed that follows.
    const QString velocidad = n.unidades->unidad_velocidad.toLower();
    linea((velocidad == u"rpm" ? QStringLiteral("max_speed_rpm") : QStringLiteral("max_") + velocidad) + u'=' + c(col_max_vel));
    linea(QStringLiteral("min_rpm=") + c(col_min_rpm));
    linea(QStringLiteral("max_rpm=") + c(col_max_rpm));
    linea(QStringLiteral("max_rpm_engine=") + c(col_max_rpm_motor));
    linea(QStringLiteral("ratio=") + c(col_ratio));
    linea(QStringLiteral("weight=") + c(col_peso));
    linea(QStringLiteral("comments=") + c(col_comentarios));
    linea(QStringLiteral("datetime=") + c(col_fecha));
    linea(QStringLiteral("channels=") + c(col_canales));
    linea(QStringLiteral("lenght=") + c(col_muestras));
    return h;
}

bool FicherosEnsayo::GuardarEnsayo()
{
    ultimo_error.clear();
    TablaEnsayos &t = *n.tabla;
    const int r = t.ensayo_actual;
    if (!t.EsFila(r)) {
        Fallo(kTituloEscritura, QStringLiteral("There is no current test to save."));
        return false;
    }
    t.CargarMuestras(r);

    const QString nombre = t.Celda(r, col_nombre);
    const QString motivo = NombreNoValido(nombre);
    if (!motivo.isEmpty()) {
        Fallo(kTituloEscritura, QStringLiteral("The test cannot be saved: %1.").arg(motivo));
        return false;
    }
    if (n.g.path.isEmpty())
        CambiarCarpeta(QString());
    if (n.g.path.isEmpty()) {
        Fallo(kTituloEscritura, QStringLiteral("The test cannot be saved: there is no test folder."));
        return false;
    }
    const QString destino = RutaEnsayo(nombre);
    const QString anterior = t.Celda(r, col_fichero);

    // A read-only file is only replaced when the user says so.
    // Read-only is the owner's write permission (the attribute on Windows), not whether this
    // process could write anyway.
    auto permitir = [&](const QString &fichero) {
        const QFileInfo fi(fichero);
        if (!fi.exists() || (fi.permissions() & QFileDevice::WriteOwner))
            return true;
        if (!n.Preguntar(txt::kMsgReadOnly, Icono::Informacion))
            return false;
        QFile f(fichero);
        if (!f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser)) {
            ultimo_error = n.T(txt::kMsgReadOnlyFail);
            n.Aviso(txt::kMsgReadOnlyFail, Icono::Aviso);
            return false;
        }
        return true;
    };
    const bool mismo = !anterior.isEmpty() && QFileInfo(anterior) == QFileInfo(destino);
    if (!anterior.isEmpty() && !permitir(anterior))
        return false;
    if (!mismo && !permitir(destino))
        return false;

    // The channel map of this test, without touching the one the link uses.
    TablaCanales mapa = n.canal;
    MapaCanales(mapa, t.Celda(r, col_canales));
    const int64_t cuenta = t.filas[size_t(r)].NumMuestras();

    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly)) {
        Fallo(kTituloEscritura, destino + QStringLiteral(": ") + f.errorString());
        return false;
    }
    const QString incompleto = EscribirEnsayo(f, CabeceraEnsayo().toLatin1() + '#', mapa, n.muestras, cuenta);
    if (!incompleto.isEmpty()) {
        f.cancelWriting();
        Fallo(kTituloEscritura, destino + QStringLiteral(": ") + incompleto);
        return false;
    }
    if (!f.commit()) {
        Fallo(kTituloEscritura, destino + QStringLiteral(": ") + f.errorString());
        return false;
    }
    // The new file is complete: only now does the old one go (a renamed test).
    if (!anterior.isEmpty() && !mismo && QFileInfo::exists(anterior))
        QFile::remove(anterior);
    t.Celda(r, col_fichero) = destino;
    n.Estado(3, QStringLiteral("Dyno run saved."));
    return true;
}

bool FicherosEnsayo::CargarEnsayo(const QString &path)
{
    if (!path.right(4).toLower().endsWith(QLatin1String(".qx4"))) {
        ultimo_error = QStringLiteral("%1: not a test file (the extension is not .qx4)").arg(path);
        return false;
    }
    QString ruta = path;
    if (UltimoSeparador(path) >= 0) {
        CambiarCarpeta(path);
    } else if (!n.g.path.isEmpty()) {
        ruta = QDir(n.g.path).filePath(path);
    }
    return Cargar(ruta);
}

namespace {

// What a header says beyond the cells of its row.
struct ClavesLeidas {
    int64_t cuenta = 0;
    float des = 1.07f;
    double version = 1;
    bool con_canales = false;
    bool con_ieq = false;
    QString canales;
    int16_t f0 = 50;
};

// The header's keys (old and new names alike) into the cells of the row.
ClavesLeidas LeerClaves(const std::vector<Linea> &lineas, FilaEnsayo &fila, const GlobalState &g)
{
    auto celda = [&](int col) -> QString & { return fila.celda[size_t(col)]; };
    ClavesLeidas e;
    int max_rpm_leidos = 0, max_rpm_total = 0;
    for (const Linea &l : lineas)
        max_rpm_total += l.clave == u"max_rpm";
    for (const Linea &l : lineas) {
        const QString &k = l.clave;
        const QString &v = l.valor;
        if (k == u"version")
            e.version = Val(v);
        else if (k == u"f0") {
            // A rate the computation cannot divide by keeps the usual one.
            const double hz = Val(v);
            e.f0 = (hz >= 1 && hz <= 32767) ? CInt(hz) : int16_t(50);
        } else if (k == u"max_kmh" || k == u"max_speed_rpm")
            celda(col_max_vel) = v;
        else if (k == u"min_rpm")
            celda(col_min_rpm) = v;
        else if (k == u"max_rpm") {
            // Files of engine tests written before the speed had its own key carry "max_rpm"
            // twice: the speed first, then the engine speed.
            if (max_rpm_total > 1 && max_rpm_leidos++ == 0)
                celda(col_max_vel) = v;
            else
                celda(col_max_rpm) = v;
        }
        else if (k == u"max_rpm_motor" || k == u"max_rpm_engine")
            celda(col_max_rpm_motor) = v;
        else if (k == u"inercia" || k == u"inertia")
            celda(col_inercia) = Val(v) == 0 ? TextoCorto(g.inercia_banco) : v;
        else if (k == u"diametro" || k == u"diameter")
            celda(col_diametro) = v;
        else if (k == u"relacion" || k == u"ratio")
            celda(col_ratio) = v;
        else if (k == u"cilindrada" || k == u"cm3")
            celda(col_cc) = v;
        else if (k == u"inerciaeq" || k == u"eqinertia") {
            celda(col_ieq) = v;
            e.con_ieq = true;
        }
        else if (k == u"des" || k == u"dis")
            e.des = float(Val(v));
        else if (k == u"temperatura" || k == u"temp")
            celda(col_temp) = v;
        else if (k == u"humedad" || k == u"humidity")
            celda(col_humedad) = v;
        else if (k == u"presion" || k == u"pressure")
            celda(col_presion) = v;
        else if (k == u"comentarios" || k == u"comments")
            celda(col_comentarios) = v;
        else if (k == u"canales" || k == u"channels") {
            celda(col_canales) = v;
            e.canales = v;
            e.con_canales = true;
        } else if (k == u"datetime")
            celda(col_fecha) = v;
        else if (k == u"weight")
            celda(col_peso) = v;
        else if (k == u"longitud" || k == u"lenght" || k == u"length")
            e.cuenta = CLng(Val(v));
    }
    return e;
}

// What the header leaves out, as the row takes it; resto is the bytes after the header.
void CompletarFila(ClavesLeidas &e, FilaEnsayo &fila, const TablaInercias &inercias, qint64 resto)
{
    auto celda = [&](int col) -> QString & { return fila.celda[size_t(col)]; };
    fila.muestras_por_segundo = e.f0;
    celda(col_des) = TextoCorto(e.des);
    if (fila.Cilindrada() == 0)
        celda(col_cc) = QStringLiteral("0");
    // The engine inertia comes from the displacement only for files that leave it to the
    // displacement (no key, or older versions with "0"), and only for a displacement that is
    // known: a test saved with its own value, 0 included, evaluates as it did when recorded.
    if (celda(col_ieq) == u"0" && (!e.con_ieq || e.version < 3) && fila.Cilindrada() > 0)
        celda(col_ieq) = InerciaMotor(inercias, fila.Cilindrada());
    if (!e.con_canales) {
        e.canales = QStringLiteral("0");
        celda(col_canales) = e.canales;
        e.cuenta = CLng(double(resto) / 2);
        if (e.version == 1)
            e.cuenta = CLng(double(e.cuenta) / 4);
    }
}

// Never more samples than the file can hold. A length that leaves the last channel without
// any of its block is cut to what the bytes hold for every channel (else channel 0 would
// swallow the others' blocks); a last block that only ends short (a file cut off while it
// was written) keeps the length, and its tail reads as 0.
int64_t CuentaLegible(PisoEnsayos &n, const QString &ruta, int64_t cuenta, qint64 resto, int s0, int sx,
                      int columnas_mapa, FilaEnsayo &fila)
{
    cuenta = std::max<int64_t>(cuenta, 0);
    const int64_t extra = columnas_mapa - 1;
    const int64_t por_muestra = s0 + extra * sx;
    if (cuenta > 0 && (extra > 0 ? resto <= cuenta * (por_muestra - sx) : resto < cuenta * s0)) {
        const int64_t cabe = resto / por_muestra;
        n.avisos->Mensaje(QStringLiteral("%1: the header gives %2 samples, the file holds %3 for each channel: %3 "
                                         "are read.")
                              .arg(ruta)
                              .arg(cuenta)
                              .arg(cabe),
                          kTituloLectura, Icono::Aviso);
        fila.muestras_cabecera = cuenta;
        cuenta = cabe;
    }
    if (cuenta > resto / s0) {
        if (fila.muestras_cabecera < 0)
            fila.muestras_cabecera = cuenta;
        cuenta = resto / s0;
    }
    return cuenta;
}

// The tests held (each in the store and, the current one, in the working matrix) stay within
// the memory budget: why the new one would not (empty when it fits).
QString FueraDePresupuesto(const PisoEnsayos &n, const QString &ruta, int64_t cuenta, int64_t columnas)
{
    int64_t tenidos = 0;
    for (const Muestras &m : n.tabla->MuestrasEnsayos)
        tenidos += int64_t(m.datos().size()) * int64_t(sizeof(float));
    const int64_t nuevo = (cuenta + 1) * columnas * int64_t(sizeof(float)) * 2;
    const int64_t presupuesto = int64_t(std::max(n.g.memoria_mb, 1)) << 20;
    if (tenidos + nuevo <= presupuesto)
        return QString();
    return QStringLiteral("%1: not opened: with it the tests held would take %2 MB, beyond the "
                          "memory budget of %3 MB (setting main/memoria_mb)")
        .arg(ruta)
        .arg((tenidos + nuevo) >> 20)
        .arg(n.g.memoria_mb);
}

// The roller block (channel 0) into column 0; samples past the end of a short file stay 0, as
// the new matrix has them.
void LeerRodillo(QFile &f, Muestras &m, int64_t cuenta, int s0, double version, float escala0)
{
    const QByteArray b = f.read(cuenta * s0);
    const char *p = b.constData();
    const int64_t legibles = std::min<int64_t>(cuenta, b.size() / s0);
    if (version >= 3) {
        for (int64_t i = 0; i < legibles; ++i)
            m(i, 0) = Single(p + i * s0);
    } else if (version >= 1) {
        for (int64_t i = 0; i < legibles; ++i)
            m(i, 0) = Entero16(p + i * s0) * escala0;
    } else {
        for (int64_t i = 0; i < legibles; ++i) {
            const char *q = p + i * s0;
            m(i, 0) = (Entero16(q) + Entero16(q + 2) + Entero16(q + 4) + Entero16(q + 6)) / 4;
        }
    }
}

// The blocks of the other channels present, in channel order, into their columns.
void LeerOtrosCanales(QFile &f, Muestras &m, const TablaCanales &canal, int64_t cuenta, int sx, double version)
{
    const int ultimo = std::min(canal.num_canales, kMaxCanales - 1);
    for (int c = 1; c <= ultimo; ++c) {
        if (!canal.canal_presente[size_t(c)])
            continue;
        const int col = canal.columna_canal[size_t(c)];
        const QByteArray b = f.read(cuenta * sx);
        const float escala = canal.factor_canal[size_t(c)];
        // Rows 0..cuenta-1 are all in the matrix: only the column can be missing.
        if (!m.Dentro(0, col))
            continue;
        const int64_t legibles = std::min<int64_t>(cuenta, b.size() / sx);
        for (int64_t i = 0; i < legibles; ++i) {
            const char *q = b.constData() + i * sx;
            m(i, col) = version >= 3 ? Single(q) : Entero16(q) * escala;
        }
    }
}

} // namespace

bool FicherosEnsayo::Cargar(const QString &ruta)
{
    ultimo_error.clear();
    // A folder, a FIFO or a device named *.qx4 is no test (and a FIFO would hold the program).
    const QFileInfo info(ruta);
    if (info.exists() && !info.isFile()) {
        Fallo(kTituloLectura, ruta + QStringLiteral(": not a test file (%1)")
                                         .arg(info.isDir() ? QStringLiteral("a folder") : QStringLiteral("not a regular file")));
        return false;
    }
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        Fallo(kTituloLectura, ruta + QStringLiteral(": ") + f.errorString());
        return false;
    }
    const qint64 tam = f.size();
    const QByteArray cabeza = f.read(std::min(tam, kMaxCabecera));
    const qsizetype fin = FinCabecera(cabeza);
    if (fin < 0) {
        Fallo(kTituloLectura, ruta + QStringLiteral(": not a test file (no \"#\" ends its header)"));
        return false;
    }
    const std::vector<Linea> lineas = LineasCabecera(cabeza, fin);
    const qint64 datos = qint64(fin) + 1;
    const qint64 resto = tam - datos;

    TablaEnsayos &t = *n.tabla;
    t.AnadirEnsayo(ruta);
    const int r = t.ensayo_actual;
    FilaEnsayo &fila = t.filas[size_t(r)];
    auto celda = [&](int col) -> QString & { return fila.celda[size_t(col)]; };
    celda(col_fecha) = QFileInfo(f).lastModified().toString(kFormatoFecha);
    celda(col_ieq) = QStringLiteral("0");
    ClavesLeidas e = LeerClaves(lineas, fila, n.g);
    CompletarFila(e, fila, n.inercias, resto);
    const double version = e.version;
    const QString &canales = e.canales;
    const int16_t f0 = e.f0;

    // Bytes per sample of channel 0 and of the other channels, by the file's version.
    const int s0 = version >= 3 ? 4 : (version >= 1 ? 2 : 8);
    const int sx = version >= 3 ? 4 : 2;
    const int columnas_mapa = MapaCanales(n.canal, canales);
    const int64_t cuenta = CuentaLegible(n, ruta, e.cuenta, resto, s0, sx, columnas_mapa, fila);

    const int64_t columnas = std::max<int64_t>(columnas_mapa, std::min<int64_t>(canales.size(), kMaxCanales) + 1);
    const QString sin_memoria = FueraDePresupuesto(n, ruta, cuenta, columnas);
    if (!sin_memoria.isEmpty()) {
        t.QuitarActual();
        Fallo(kTituloLectura, sin_memoria);
        return false;
    }
    if (!n.muestras.Redimensionar(cuenta + 1, columnas)) {
        t.QuitarActual();
        Fallo(kTituloLectura, ruta + QStringLiteral(": the test is too large to be loaded"));
        return false;
    }
    n.num_muestras = int32_t(cuenta);
    celda(col_muestras) = TextoCorto(cuenta);
    celda(col_tiempo) = FormatoDecimal(double(cuenta) / f0, 1);

    f.seek(datos);
    InicioProcesoFila(n);
    LeerRodillo(f, n.muestras, cuenta, s0, version, n.canal.factor_canal[0]);
    // A damaged sample (NaN, 3e38) is left out of the evaluation and counted, never rewritten.
    fila.rodillo_fuera = ContarImposibles(n.muestras, cuenta, n.canal.vmax_canal[0]);
    // The load pass: every sample drawn, the engine rpm taken as twice the roller.
    Computo::Tramo tramo;
    tramo.m = &n.muestras;
    tramo.hasta = cuenta - 1;
    tramo.rpm_doble = true;
    n.computo->ProcesoTramo(tramo);
    ResultadosFila(n);

    LeerOtrosCanales(f, n.muestras, n.canal, cuenta, sx, version);
    // Old units sent the first thermocouple in tenths with a 1024 limit.
    if (version == 1 && canales.contains(u'A')) {
        for (int64_t i = 0; i < n.muestras.filas(); ++i)
            n.muestras.Escribir(i, 2, std::min(n.muestras.Leer(i, 2), 1024.0f) * 10);
    }
    t.GuardarMuestras();
    // The panel was filled when the row was added, before the file's values were in it.
    t.MostrarDetalle();
    return true;
}

void FicherosEnsayo::CambiarCarpeta(const QString &texto)
{
    QString p = texto;
    if (p.right(4).toLower() == u".qx4")
        p = p.left(UltimoSeparador(p) + 1);
    if (!p.isEmpty() && UltimoSeparador(p) != p.size() - 1)
        p += QDir::separator();
    for (int intento = 0; intento < 2; ++intento) {
        if (p.isEmpty()) {
            p = QDir::toNativeSeparators(CarpetaPorDefecto());
            QDir().mkpath(p);
        }
        const QFileInfo fi(p);
        if (fi.isDir())
            break;
        n.avisos->Mensaje(p + (fi.exists() ? QStringLiteral(": not a folder") : QStringLiteral(": folder not found")),
                          QStringLiteral("Veltramox"), Icono::Informacion);
        p.clear();
    }
    n.g.path = p;
    titulo_ventana = QStringLiteral("VELTRAMOX QX-4. V") + VersionPrograma() + QStringLiteral("  ") + texto;
}

void FicherosEnsayo::AbrirEnsayo(const QString &texto)
{
    QString carpeta;
    QStringList nombres;
    if (texto.contains(QChar(0))) {
        nombres = texto.split(QChar(0));
        carpeta = nombres.takeFirst();
    } else {
        const qsizetype k = UltimoSeparador(texto);
        carpeta = texto.left(k + 1);
        nombres << texto.mid(k + 1);
    }
    CambiarCarpeta(carpeta);
    for (const QString &nombre : std::as_const(nombres)) {
        if (nombre.isEmpty() || !nombre.right(4).toLower().endsWith(QLatin1String(".qx4")))
            continue;
        Cargar(QDir(n.g.path).filePath(nombre));
    }
    n.tabla->ensayo_actual = n.tabla->num_ensayos;
    n.Redibujar();
}

bool FicherosEnsayo::GuardarComo(const QString &fichero)
{
    TablaEnsayos &t = *n.tabla;
    if (t.MuestrasEnsayos.empty() || !t.EsFila(t.ensayo_actual))
        return false;
    const qsizetype k = UltimoSeparador(fichero);
    QString nombre = fichero.mid(k + 1);
    if (nombre.toLower().endsWith(QLatin1String(".qx4")))
        nombre.chop(4);
    if (nombre.isEmpty())
        return false;
    const int r = t.ensayo_actual;
    t.Celda(r, col_nombre) = nombre;
    // The old file stays as it is: this is a new one.
    t.Celda(r, col_fichero).clear();
    if (k >= 0)
        CambiarCarpeta(fichero.left(k + 1));
    return GuardarEnsayo();
}

bool FicherosEnsayo::CortarEnsayo(double segundos)
{
    if (!n.CorteArmado())
        return false;
    if (!n.Preguntar(txt::kMsgCut, Icono::Aviso))
        return false;
    if (n.ganchos_ensayos.desarmar_corte)
        n.ganchos_ensayos.desarmar_corte();
    TablaEnsayos &t = *n.tabla;
    const int r = t.ensayo_actual;
    if (!t.EsFila(r))
        return false;
    const int16_t hz = t.filas[size_t(r)].muestras_por_segundo;
    const double corte = hz * segundos;
    if (!(corte <= t.filas[size_t(r)].CuentaLeida()) || corte < 0)
        return false;
    const int64_t cuenta = int64_t(std::floor(corte));
    t.Celda(r, col_muestras) = TextoCorto(cuenta);
    t.Celda(r, col_tiempo) = FormatoDecimal(double(cuenta) / hz, 1);
    t.filas[size_t(r)].muestras_cabecera = -1;
    if (t.CargarMuestras(r))
        t.filas[size_t(r)].rodillo_fuera = ContarImposibles(n.muestras, cuenta, n.canal.vmax_canal[0]);
    // What the cut changes (the maxima of speed and engine rpm, the peaks) is worked out from
    // the samples kept before the header is written, and the scales follow them.
    n.Redibujar();
    t.ensayo_actual = r;
    // The row that was cut is the one written.
    const bool ok = GuardarEnsayo();
    n.Redibujar();
    return ok;
}

} // namespace qx4
