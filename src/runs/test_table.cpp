#include "runs/test_table.h"

#include "app/core.h"
#include "base/numbers.h"
#include "compute/histogram.h"
#include "runs/resumen_fila.h"
#include "compute/units.h"
#include "plot/plot.h"
#include "runs/test_file.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

namespace qx4 {

const char *const kNombresColumnas[kNumColumnas] = {
    "col_sel",     "col_nombre",      "col_pot_max", "col_par_max",  "col_cc",
    "col_ieq",     "col_max_vel",     "col_max_rpm", "col_max_rpm_motor", "col_ratio",
    "col_temp",    "col_humedad",     "col_presion", "col_comentarios", "col_fecha",
    "col_peso",    "col_hp_medio",    "col_17",      "col_canales",  "col_diametro",
    "col_inercia", "col_des",         "col_muestras", "col_tiempo",  "col_min_rpm",
    "col_max_rpm2", "col_fichero",    "col_27",      "col_28",       "col_modificado",
};

namespace {

// Sets the busy guard for the lifetime of the object and puts back what was there.
class Ocupado {
public:
    explicit Ocupado(Flag &f) : f_(f), antes_(f) { f_ = -1; }
    ~Ocupado() { f_ = antes_; }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    Flag &f_;
    Flag antes_;
};

} // namespace

TablaEnsayos::TablaEnsayos(Nucleo &nucleo) : n(nucleo)
{
    filas.resize(1);
    anchos.fill(kAnchoDefecto);
}

QString &TablaEnsayos::Celda(int fila, int col)
{
    static QString fuera;
    if (fila < 0 || fila >= int(filas.size()) || col < 0 || col >= kNumColumnas) {
        fuera.clear();
        return fuera;
    }
    return filas[size_t(fila)].celda[size_t(col)];
}

const QString &TablaEnsayos::Celda(int fila, int col) const
{
    static const QString vacio;
    if (fila < 0 || fila >= int(filas.size()) || col < 0 || col >= kNumColumnas)
        return vacio;
    return filas[size_t(fila)].celda[size_t(col)];
}

bool TablaEnsayos::CajaSoloLectura(int caja)
{
    return caja == 2 || caja == 3 || caja == 6 || caja == 8 || caja == 14;
}

void TablaEnsayos::CabecerasUnidades()
{
    const QString x = (n.g.optX == 2) ? QStringLiteral("rpm") : n.unidades->unidad_velocidad;
    filas[0].celda[col_pot_max] = n.unidades->unidad_pot + u'/' + x;
    filas[0].celda[col_par_max] = n.unidades->unidad_par + u'/' + x;
}

void TablaEnsayos::DisponerTabla()
{
    struct Cab {
        int col;
        int texto;       // language text, 0 for a fixed header
        const char *fijo;
        int ancho;
    };
    static const Cab cabeceras[] = {
        {col_sel, 134, nullptr, 200},          {col_nombre, 14, nullptr, 2100},
        {col_pot_max, 0, nullptr, 1400},       {col_par_max, 0, nullptr, 1400},
        {col_cc, 136, nullptr, 500},           {col_ieq, 137, nullptr, 500},
        {col_max_vel, 0, nullptr, 500},        {col_max_rpm, 0, "RPM", 500},
        {col_max_rpm_motor, 138, nullptr, 500}, {col_ratio, 139, nullptr, 500},
        {col_temp, 140, nullptr, 500},         {col_humedad, 141, nullptr, 500},
        {col_presion, 142, nullptr, 500},      {col_comentarios, 143, nullptr, 2500},
        {col_fecha, 4, nullptr, kAnchoDefecto}, {col_peso, 199, nullptr, kAnchoDefecto},
        {col_hp_medio, 127, nullptr, kAnchoDefecto}, {col_17, 0, "", kAnchoDefecto},
        {col_canales, 128, nullptr, 700},      {col_diametro, 125, nullptr, 700},
        {col_inercia, 126, nullptr, 700},      {col_des, 0, "", 0},
        {col_muestras, 81, nullptr, 600},      {col_tiempo, 183, nullptr, 600},
        {col_min_rpm, 131, nullptr, kAnchoDefecto}, {col_max_rpm2, 132, nullptr, kAnchoDefecto},
        {col_fichero, 133, nullptr, kAnchoDefecto}, {col_27, 0, "", kAnchoDefecto},
        {col_28, 0, "", kAnchoDefecto},        {col_modificado, 0, "", 200},
    };
    if (filas.empty())
        filas.resize(1);
    for (const Cab &c : cabeceras) {
        QString &h = filas[0].celda[size_t(c.col)];
        if (c.texto > 0)
            h = n.T(c.texto);
        else if (c.fijo)
            h = QString::fromLatin1(c.fijo);
        anchos[size_t(c.col)] = c.ancho;
    }
    filas[0].celda[col_max_vel] = n.unidades->unidad_velocidad;
    CabecerasUnidades();
}

void TablaEnsayos::AnadirEnsayo(const QString &path)
{
    // The name is the file name without its folder and extension, in upper case.
    QString nombre = path;
    const qsizetype corte = std::max(nombre.lastIndexOf(u'/'), nombre.lastIndexOf(u'\\'));
    if (corte >= 0)
        nombre = nombre.mid(corte + 1);
    nombre = nombre.toUpper();
    if (nombre.endsWith(QLatin1String(".QX4")))
        nombre.chop(4);

    fraDetalle_visible = true;
    num_ensayos += 1;
    ensayo_actual = num_ensayos;
    filas.resize(size_t(num_ensayos) + 1);
    FilaEnsayo &f = filas[size_t(ensayo_actual)];
    f = FilaEnsayo();
    fila_actual = ensayo_actual;
    f.seleccionado = true;
    f.muestras_por_segundo = n.g.muestras_por_segundo;

    const GlobalState &g = n.g;
    f.celda[col_nombre] = nombre;
    f.celda[col_ratio] = TextoCorto(g.ratio);
    f.celda[col_cc] = TextoCorto(g.cc3);
    f.celda[col_ieq] = TextoCorto(g.ieq);
    f.celda[col_temp] = TextoCorto(g.temperatura);
    f.celda[col_humedad] = TextoCorto(g.humedad);
    f.celda[col_presion] = TextoCorto(g.presion);
    f.celda[col_comentarios] = g.comentario;
    f.celda[col_diametro] = TextoCorto(g.diametro);
    f.celda[col_inercia] = TextoCorto(g.inercia_banco);
    f.celda[col_canales] = g.canales;
    f.celda[col_fecha] = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    f.celda[col_muestras] = QStringLiteral("0");
    f.celda[col_tiempo] = QStringLiteral("0");
    f.celda[col_fichero] = path;

    MostrarDetalle();
    f.color_pot = ColorEnsayo(n.colores, ensayo_actual, 0);
    f.color_par = ColorEnsayo(n.colores, ensayo_actual, 1);

    // A run grows its matrix as it records; a loaded test sizes it to its samples.
    n.muestras.Redimensionar(std::min<int64_t>(int64_t(g.maxensayo) + 1, Muestras::kFilasIniciales),
                             int64_t(g.canales.size()) + 1);
    // Item k belongs to row k: a store that fell out of step is put right before the append.
    MuestrasEnsayos.resize(size_t(num_ensayos) - 1);
    MuestrasEnsayos.push_back(n.muestras);

    n.Estado(1, QString::number(num_ensayos) + n.T(174));
}

void TablaEnsayos::ColorearFilas()
{
    for (int r = 1; r <= num_ensayos && r < int(filas.size()); ++r) {
        filas[size_t(r)].color_pot = ColorEnsayo(n.colores, r, 0);
        filas[size_t(r)].color_par = ColorEnsayo(n.colores, r, 1);
    }
    fila_actual = ensayo_actual;
}

void TablaEnsayos::GuardarMuestras()
{
    if (ensayo_actual >= 1) {
        const size_t k = size_t(ensayo_actual) - 1;
        if (k < MuestrasEnsayos.size())
            MuestrasEnsayos[k] = n.muestras;
        else
            MuestrasEnsayos.push_back(n.muestras);
    }
    ColorearFilas();
}

bool TablaEnsayos::CargarMuestras(int fila)
{
    if (fila < 1 || size_t(fila) > MuestrasEnsayos.size())
        return false;
    n.muestras = MuestrasEnsayos[size_t(fila) - 1];
    return true;
}

void TablaEnsayos::MostrarDetalle()
{
    Ocupado guard(n.g.ocupado);
    const int r = fila_actual;
    for (int i = 1; i <= 15; ++i)
        if (i != 7)
            txtEnsayo[size_t(i)] = Celda(r, i);
    if (n.g.imperial) {
        const double t = Val(Celda(r, col_temp)) * n.unidades->factor_temperatura + n.unidades->offset_temperatura;
        const double p = Val(Celda(r, col_presion)) * n.unidades->factor_presion;
        txtEnsayo[col_temp] = TextoCorto(std::round(t * 10) / 10);
        txtEnsayo[col_presion] = TextoCorto(std::round(p * 10) / 10);
    }
    n.g.perdidas = n.g.vehiculo;
    if (n.g.vehiculo) {
        txtEnsayo[col_pot_max].replace(u'/', u'(' + Celda(r, col_27) + QStringLiteral(") /"));
        txtEnsayo[col_par_max].replace(u'/', u'(' + Celda(r, col_28) + QStringLiteral(") /"));
    }
    nombre_detalle = Celda(r, col_nombre);
    detalle_editado = false;
}

void TablaEnsayos::CambioDetalle()
{
    if (!n.g.ocupado)
        detalle_editado = true;
}

void TablaEnsayos::EditarDetalle(int caja, const QString &texto)
{
    if (n.g.ocupado || caja < 1 || caja > 15 || caja == 7 || CajaSoloLectura(caja))
        return;
    const int r = fila_actual;
    if (!EsFila(r))
        return;
    QString valor = texto;
    switch (caja) {
    case col_nombre: {
        valor = texto.toUpper();
        // The name is the file's name: one that cannot be is refused and the row keeps its old
        // name (and its file).
        const QString motivo = NombreNoValido(valor);
        if (!motivo.isEmpty()) {
            n.avisos->Mensaje(QStringLiteral("\"%1\" cannot be the name of a test: %2.").arg(texto, motivo),
                              QStringLiteral("Veltramox"), Icono::Aviso);
            txtEnsayo[col_nombre] = Celda(r, col_nombre);
            return;
        }
        break;
    }
    case col_ratio:
        if (Val(texto) == 0) {
            RatioAutomatico();
            return;
        }
        if (Val(texto) > 250)
            valor = QStringLiteral("250");
        ratio_editado = true;
        break;
    case col_cc: {
        const double cc = std::min(Val(texto), 30000.0);
        valor = TextoCorto(cc);
        Celda(r, col_ieq) = InerciaMotor(n.inercias, cc);
        txtEnsayo[col_ieq] = Celda(r, col_ieq);
        break;
    }
    case col_temp:
        valor = TextoCorto(float((Val(texto) - n.unidades->offset_temperatura) / n.unidades->factor_temperatura));
        break;
    case col_presion:
        valor = TextoCorto(float(Val(texto) / n.unidades->factor_presion));
        break;
    case col_peso:
        valor = TextoCorto(float(Val(texto)));
        break;
    default:
        break;
    }
    Celda(r, caja) = valor;
    // The box shows what the row now holds (metric boxes keep the user's units).
    if (caja != col_temp && caja != col_presion)
        txtEnsayo[size_t(caja)] = valor;
    Celda(r, col_modificado) = QStringLiteral("*");
    TmrSave_activo = true;
}

void TablaEnsayos::RatioAutomatico()
{
    const int r = fila_actual;
    if (!EsFila(r))
        return;
    ensayo_actual = r;
    HistogramaRelacion h(n);
    CalcularHistograma(h, n);
    const QString texto = h.TextoRatioEstimado();
    Celda(r, col_ratio) = texto;
    txtEnsayo[col_ratio] = texto;
    MostrarDetalle();
    if (n.ficheros->GuardarEnsayo())
        Celda(r, col_modificado).clear();
    n.graficos->RedibujarTodo();
    n.graficos->RedibujarTodo();
}

void TablaEnsayos::TickGuardado()
{
    // Saving takes each row's matrix into the working one, which a recording run is filling:
    // the marked rows keep their marks and the timer stays on until the run has stopped.
    if (n.g.grabando) {
        TmrSave_activo = true;
        return;
    }
    TmrSave_activo = false;
    const int antes = ensayo_actual;
    for (int r = 1; r <= num_ensayos; ++r) {
        if (Celda(r, col_modificado).isEmpty())
            continue;
        ensayo_actual = r;
        // A row that could not be saved keeps its mark: its edits are not on disk.
        if (n.ficheros->GuardarEnsayo())
            Celda(r, col_modificado).clear();
    }
    ensayo_actual = std::min(antes, num_ensayos);
    fila_actual = ensayo_actual;
    n.graficos->RedibujarTodo();
    if (ratio_editado) {
        ratio_editado = false;
        n.graficos->RedibujarTodo();
    }
}

void TablaEnsayos::PulsarCelda(int fila, int col)
{
    if (n.g.ocupado || fila < 1 || !EsFila(fila))
        return;
    ensayo_actual = fila;
    fila_actual = fila;
    if (col != col_sel) {
        MostrarDetalle();
        return;
    }
    filas[size_t(fila)].seleccionado = !filas[size_t(fila)].seleccionado;
    // The curves follow a second later, through the save timer.
    TmrSave_activo = true;
}

void TablaEnsayos::QuitarTodos()
{
    MuestrasEnsayos.clear();
    n.muestras.Redimensionar(std::min<int64_t>(int64_t(n.g.maxensayo) + 1, Muestras::kFilasIniciales),
                             int64_t(n.g.canales.size()) + 1);
    num_ensayos = 0;
    filas.resize(1);
    ensayo_actual = 0;
    fila_actual = 0;
    fraDetalle_visible = false;
    n.graficos->RedibujarTodo();
}

void TablaEnsayos::QuitarActual()
{
    fraDetalle_visible = false;
    if (num_ensayos == 0)
        return;
    if (num_ensayos == 1) {
        QuitarTodos();
        return;
    }
    if (!EsFila(ensayo_actual))
        return;
    filas.erase(filas.begin() + ensayo_actual);
    if (size_t(ensayo_actual) <= MuestrasEnsayos.size())
        MuestrasEnsayos.erase(MuestrasEnsayos.begin() + (ensayo_actual - 1));
    num_ensayos -= 1;
    ensayo_actual = std::min(ensayo_actual, num_ensayos);
    ColorearFilas();
    n.graficos->RedibujarTodo();
}

void TablaEnsayos::BorrarActual()
{
    if (num_ensayos == 0)
        return;
    if (!n.Preguntar(144, Icono::Pregunta))
        return;
    if (EsFila(fila_actual))
        ensayo_actual = fila_actual;
    const QString fichero = Celda(ensayo_actual, col_fichero);
    if (!fichero.isEmpty())
        QFile::remove(fichero); // a run never saved has no file: nothing to say
    QuitarActual();
}

bool SinRelacion(const Nucleo &n, int fila)
{
    return n.tabla->EsFila(fila) && Val(n.tabla->Celda(fila, col_ratio)) == 0;
}

QString NotaMuestras(const Nucleo &n, int fila)
{
    if (!n.tabla->EsFila(fila))
        return {};
    const FilaEnsayo &f = n.tabla->filas[size_t(fila)];
    QStringList notas;
    if (f.muestras_cabecera >= 0)
        notas << QStringLiteral("the header gives %1 samples, the file holds %2: %2 are read")
                     .arg(f.muestras_cabecera)
                     .arg(f.celda[col_muestras]);
    if (f.rodillo_fuera > 0)
        notas << QStringLiteral("%1 roller samples that no roller gives (not a number, infinite, below 0 or above "
                                "%2 rpm) are left out of the evaluation; the file keeps them")
                     .arg(f.rodillo_fuera)
                     .arg(TextoCorto(n.canal.vmax_canal[0]));
    if (SinRelacion(n, fila))
        notas << QStringLiteral("no ratio: without it there is no engine speed, the engine-side values are not "
                                "available");
    return notas.join(u'\n');
}

QString NotasEnsayo(const Nucleo &n, int fila)
{
    if (!n.tabla->EsFila(fila))
        return {};
    const FilaEnsayo &f = n.tabla->filas[size_t(fila)];
    QStringList notas;
    if (f.muestras_cabecera >= 0)
        notas << n.T(213) + u' ' + TextoCorto(double(f.muestras_cabecera)) + QStringLiteral(" / ") + f.celda[col_muestras];
    if (f.rodillo_fuera > 0)
        notas << n.T(212) + u' ' + TextoCorto(double(f.rodillo_fuera));
    if (SinRelacion(n, fila))
        notas << n.T(215);
    return notas.join(u'\n');
}

} // namespace qx4
