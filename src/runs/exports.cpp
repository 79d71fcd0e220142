#include "runs/exports.h"

#include "base/textos.h"
#include "runs/piso_ensayos.h"
#include "base/salida_segura.h"
#include "base/numbers.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "runs/test_file.h"
#include "runs/resumen_fila.h"
#include "runs/test_table.h"

#include <cmath>

namespace qx4 {

namespace {

bool Escribir(const QString &fichero, const QByteArray &bytes, QString *error)
{
    return EscribirSalida(fichero, bytes, error);
}

// The current test's own samples in the working matrix (after a redraw it holds the last test
// drawn, which need not be this one). Returns the row, or 0 when there is no current test.
int PrepararActual(PisoEnsayos &n, QString *error)
{
    TablaEnsayos &t = *n.tabla;
    const int r = t.ensayo_actual;
    if (!t.EsFila(r)) {
        if (error)
            *error = QStringLiteral("there is no current test");
        return 0;
    }
    t.CargarMuestras(r);
    return r;
}

int64_t Cuenta(const PisoEnsayos &n, int r)
{
    return FilaDe(n, r).NumMuestras();
}


const QString kFinLinea = QStringLiteral("\r\n");

QString CampoCSV(const QString &s)
{
    if (!s.contains(u',') && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + q + u'"';
}

} // namespace

MuestraProceso MuestraDeTrabajo(const Entorno &n, int64_t i)
{
    const TablaCanales &c = n.canal;
    // A channel the test has is read from the sample; another reads as its value at hand.
    auto canal = [&](int linea) {
        if (linea < 0 || linea >= kMaxCanales)
            return 0.0f;
        if (linea >= 1 && c.canal_presente[size_t(linea)])
            return n.muestras.Leer(i, c.columna_canal[size_t(linea)]);
        return c.valor_canal[size_t(linea)];
    };
    MuestraProceso s;
    s.fila = int32_t(i);
    s.rodillo = n.muestras.Leer(i, 0);
    s.rpm_motor = c.canal_presente[1] ? n.muestras.Leer(i, c.columna_canal[1]) : 0.0f;
    s.canal_A = canal(c.linea_canalA);
    s.canal_J = canal(c.linea_canalJ);
    return s;
}

bool ExportarVelocidad(PisoEnsayos &n, const QString &fichero, QString *error)
{
    const int r = PrepararActual(n, error);
    if (r == 0)
        return false;
    QString texto = n.ficheros->CabeceraEnsayo() + kFinLinea;
    texto += n.T(txt::kOptRollerRpm) + kFinLinea;
    const int64_t cuenta = Cuenta(n, r);
    for (int64_t i = 0; i + 1 < cuenta; ++i)
        texto += TextoCorto(n.muestras.Leer(i, 0)) + u'\t' + TextoCorto(n.muestras.Leer(i, 1)) + kFinLinea;
    return Escribir(fichero, texto.toLatin1(), error);
}

bool ExportarPotencia(PisoEnsayos &n, const QString &fichero, QString *error)
{
    const int r = PrepararActual(n, error);
    if (r == 0)
        return false;
    Computo &c = *n.computo;
    InicioProcesoFila(n);
    const int dec_pot = n.canal.Decimales(n.canal.linea_canal2);
    const int dec_par = n.canal.Decimales(n.canal.linea_canal3);
    double paso = std::floor((n.muestras.Leer(0, 0) * c.factorVelocidad + 125) / 250) * 250;
    const int64_t cuenta = Cuenta(n, r);
    const bool cero = c.PrepararCeroRetardo(n.muestras, 0, cuenta - 2);
    // The header says which evaluation made the values, in the form of its other lines.
    QString texto = n.ficheros->CabeceraEnsayo() + QStringLiteral("evaluation=") + ClaveEvaluacion(cero) +
                    kFinLinea + kFinLinea;
    texto += QStringLiteral("RPM\tPOT (cv)\tPAR kgm") + kFinLinea;
    for (int64_t i = 0; i + 1 < cuenta; ++i) {
        const bool solo_inicio = c.primera_muestra && !n.g.grabando;
        const PuntoCurva p = c.Proceso(MuestraDeTrabajo(n, i), true);
        if (solo_inicio)
            continue; // the first sample only sets the speed filter: it has no x value yet
        if (p.x > paso) {
            texto += TextoCorto(paso) + u'\t' + FormatoDecimal(p.potencia, dec_pot) + u'\t' +
                     FormatoDecimal(p.par, dec_par) + kFinLinea;
            paso += 250;
        }
    }
    return Escribir(fichero, texto.toLatin1(), error);
}

bool ExportarCSV(PisoEnsayos &n, const QString &fichero, QString *error)
{
    const int r = PrepararActual(n, error);
    if (r == 0)
        return false;
    Computo &c = *n.computo;
    InicioProcesoFila(n); // also maps this test's channels
    const Unidades &u = *n.unidades;
    // The pass of the printed values table: samples 4 to count - 2, nothing drawn.
    const int64_t cuenta = Cuenta(n, r);
    const QString evaluacion = ClaveEvaluacion(c.PrepararCeroRetardo(n.muestras, 4, cuenta - 2));
    // Power and torque say which evaluation made them.
    QStringList cab = {QStringLiteral("Time (s)"), QStringLiteral("Speed (%1)").arg(u.unidad_velocidad),
                       QStringLiteral("Engine speed by ratio (rpm)"),
                       QStringLiteral("Power (%1) [%2]").arg(u.unidad_pot, evaluacion),
                       QStringLiteral("Torque (%1) [%2]").arg(u.unidad_par, evaluacion)};
    std::vector<int> extras;
    for (int k = 1; k < kMaxCanales; ++k) {
        if (!n.canal.canal_presente[size_t(k)])
            continue;
        extras.push_back(k);
        cab << QStringLiteral("%1 (%2)").arg(n.canal.nombre_canal[size_t(k)], n.canal.unidad_canal[size_t(k)]);
    }
    QString texto;
    for (QString &s : cab)
        s = CampoCSV(s);
    texto += cab.join(u',') + kFinLinea;
    bool primera = true;
    for (int64_t i = 4; i + 1 < cuenta; ++i) {
        const MuestraProceso s = MuestraDeTrabajo(n, i);
        const bool solo_inicio = c.primera_muestra && !n.g.grabando;
        const PuntoCurva p = c.Proceso(s, true);
        if (solo_inicio)
            continue;
        // The smoothing starts from this test's own first value, never from the stages of
        // the test processed before it.
        if (primera) {
            c.primer_punto = false;
            primera = false;
        }
        QString l = TextoCorto(float(p.tiempo)) + u',' + TextoCorto(float(s.rodillo * c.factorVelocidad)) + u',' +
                    TextoCorto(float(s.rodillo * c.factorRPM)) + u',' + TextoCorto(p.potencia) + u',' +
                    TextoCorto(p.par);
        for (int k : extras)
            l += u',' + TextoCorto(n.muestras.Leer(i, n.canal.columna_canal[size_t(k)]));
        texto += l + kFinLinea;
    }
    return Escribir(fichero, texto.toUtf8(), error);
}

} // namespace qx4
