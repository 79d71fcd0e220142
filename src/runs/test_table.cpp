/*
 * Keeps the loaded tests as text rows beside a parallel store of sample matrices, and carries user
 * edits from the detail boxes into the cells and on to disk. Row 0 of filas is the header, so test
 * k sits in filas[k] and its samples in MuestrasEnsayos[k - 1]; adding and removing must change
 * both together. Edits go through PonerTexto, which marks the row and raises guardado_pendiente,
 * and TickGuardado later saves the marked rows. Saving works on the current test, so ensayo_actual
 * is set before each GuardarEnsayo call.
 */
#include "runs/test_table.h"

#include "base/numbers.h"
#include "base/textos.h"
#include "compute/histogram.h"
#include "compute/units.h"
#include "runs/piso_ensayos.h"
#include "runs/resumen_fila.h"
#include "runs/test_file.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

namespace qx4 {

// The position in this list is the column number, so the order must follow the col_ constants. A
// column added without a name here leaves a null pointer at the end.
const char *const kNombresColumnas[kNumColumnas] = {
    "col_sel",     "col_nombre",      "col_pot_max", "col_par_max",  "col_cc",
    "col_ieq",     "col_max_vel",     "col_max_rpm", "col_max_rpm_motor", "col_ratio",
    "col_temp",    "col_humedad",     "col_presion", "col_comentarios", "col_fecha",
    "col_peso",    "col_hp_medio",    "col_17",      "col_canales",  "col_diametro",
    "col_inercia", "col_des",         "col_muestras", "col_tiempo",  "col_min_rpm",
    "col_max_rpm2", "col_fichero",    "col_27",      "col_28",       "col_modificado",
};

// The header row exists from the start, which lets CabecerasUnidades write to filas[0] before
// there is a test.
TablaEnsayos::TablaEnsayos(PisoEnsayos &nucleo) : n(nucleo)
{
    filas.resize(1);
    anchos.fill(kAnchoDefecto);
}

QString &TablaEnsayos::Celda(int fila, int col)
{
    // A bad row or column gets this scratch cell, so a caller may write through the result without
    // checking first. It is cleared on each such call, and what was written to it is lost.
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

// The cell text is the only store of these values: each call parses it again, so an edit counts at
// once. Temperature and pressure are held in the base units, not in the units shown.
double FilaEnsayo::Ratio() const { return Val(celda[col_ratio]); }
double FilaEnsayo::Cilindrada() const { return Val(celda[col_cc]); }
double FilaEnsayo::Temperatura() const { return Val(celda[col_temp]); }
double FilaEnsayo::Presion() const { return Val(celda[col_presion]); }
double FilaEnsayo::Inercia() const { return Val(celda[col_inercia]); }
double FilaEnsayo::InerciaEquivalente() const { return Val(celda[col_ieq]); }
double FilaEnsayo::Diametro() const { return Val(celda[col_diametro]); }
double FilaEnsayo::Des() const { return Val(celda[col_des]); }
double FilaEnsayo::Humedad() const { return Val(celda[col_humedad]); }
double FilaEnsayo::CuentaLeida() const { return Val(celda[col_muestras]); }
int64_t FilaEnsayo::Cuenta() const { return CLng(CuentaLeida()); }
// A negative count is taken as 0, so a cell holding -5 gives no samples instead of a huge size
// once cast to unsigned.
int64_t FilaEnsayo::NumMuestras() const { return std::max<int64_t>(0, Cuenta()); }

// Boxes carry the number of their column. By the order of kNombresColumnas these are col_pot_max,
// col_par_max, col_max_vel, col_max_rpm_motor and col_fecha, and EditarDetalle refuses a change to
// them.
bool TablaEnsayos::CajaSoloLectura(int caja)
{
    return caja == 2 || caja == 3 || caja == 6 || caja == 8 || caja == 14;
}

// These two headers depend on the units and on the X axis: with optX at 2 they end in "/rpm",
// otherwise in the speed unit. They must be written again when either changes.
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
    // An entry with text 0 and a null fixed header leaves its cell alone in the loop: the power,
    // torque and speed headers are filled from the units afterwards. An empty string is different,
    // it blanks the header.
    static const Cab cabeceras[] = {
        {col_sel, txt::kHdrShown, nullptr, 200},
        {col_nombre, txt::kHdrTest, nullptr, 2100},
        {col_pot_max, 0, nullptr, 1400},
        {col_par_max, 0, nullptr, 1400},
        {col_cc, txt::kHdrCc, nullptr, 500},
        {col_ieq, txt::kHdrIeq, nullptr, 500},
        {col_max_vel, 0, nullptr, 500},
        {col_max_rpm, 0, "RPM", 500},
        {col_max_rpm_motor, txt::kHdrEngineRpm, nullptr, 500},
        {col_ratio, txt::kHdrRatio, nullptr, 500},
        {col_temp, txt::kHdrTemp, nullptr, 500},
        {col_humedad, txt::kHdrHumidity, nullptr, 500},
        {col_presion, txt::kHdrPressure, nullptr, 500},
        {col_comentarios, txt::kHdrComments, nullptr, 2500},
        {col_fecha, txt::kHdrDate, nullptr, kAnchoDefecto},
        {col_peso, txt::kHdrWeight, nullptr, kAnchoDefecto},
        {col_hp_medio, txt::kHdrPowerAverage, nullptr, kAnchoDefecto},
        {col_17, 0, "", kAnchoDefecto},
        {col_canales, txt::kHdrChannels, nullptr, 700},
        {col_diametro, txt::kHdrDiameter, nullptr, 700},
        {col_inercia, txt::kHdrInertia, nullptr, 700},
        {col_des, 0, "", 0},
        {col_muestras, txt::kHdrSamples, nullptr, 600},
        {col_tiempo, txt::kHdrTime, nullptr, 600},
        {col_min_rpm, txt::kHdrMinRpm, nullptr, kAnchoDefecto},
        {col_max_rpm2, txt::kHdrMaxRpm, nullptr, kAnchoDefecto},
        {col_fichero, txt::kHdrFilename, nullptr, kAnchoDefecto},
        {col_27, 0, "", kAnchoDefecto},
        {col_28, 0, "", kAnchoDefecto},
        {col_modificado, 0, "", 200},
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

// Appends a row that takes its settings from the global state and makes it the current test. A
// path such as "c:\temp\run7.qx4" gives the name "RUN7", while col_fichero keeps the path as it
// came.
void TablaEnsayos::AnadirEnsayo(const QString &path)
{
    // The name is the file name without its folder and extension, in upper case.
    QString nombre = path;
    // Both separators are looked for on any platform. When neither is there both searches give -1,
    // and the whole text is the name.
    const qsizetype corte = std::max(nombre.lastIndexOf(u'/'), nombre.lastIndexOf(u'\\'));
    if (corte >= 0)
        nombre = nombre.mid(corte + 1);
    // Upper case comes before the extension test, so ".qx4" and ".Qx4" are cut as well.
    nombre = nombre.toUpper();
    if (nombre.endsWith(QLatin1String(".QX4")))
        nombre.chop(4);

    num_ensayos += 1;
    ensayo_actual = num_ensayos;
    // One more than the number of tests, for the header: the third test makes four rows and
    // becomes filas[3].
    filas.resize(size_t(num_ensayos) + 1);
    FilaEnsayo &f = filas[size_t(ensayo_actual)];
    // If filas was already longer than needed, resize keeps the old row; this assignment clears
    // whatever it held.
    f = FilaEnsayo();
    // MostrarDetalle shows fila_actual, so this has to be set before the call further down.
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

    n.Estado(1, QString::number(num_ensayos) + n.T(txt::kStTests));
}

// The colour follows the row number, so rows that move up after a removal need new ones. It also
// brings fila_actual back to ensayo_actual, which QuitarActual relies on.
void TablaEnsayos::ColorearFilas()
{
    for (int r = 1; r <= num_ensayos && r < int(filas.size()); ++r) {
        filas[size_t(r)].color_pot = ColorEnsayo(n.colores, r, 0);
        filas[size_t(r)].color_par = ColorEnsayo(n.colores, r, 1);
    }
    fila_actual = ensayo_actual;
}

// Puts the working matrix into the store at the place of the current test, or appends it when the
// store has no such item yet. With no current test (0) only the colours are refreshed.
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

// The reverse of GuardarMuestras: row 1 takes item 0. When the row has no stored samples it
// returns false and leaves the working matrix as it was.
bool TablaEnsayos::CargarMuestras(int fila)
{
    if (fila < 1 || size_t(fila) > MuestrasEnsayos.size())
        return false;
    n.muestras = MuestrasEnsayos[size_t(fila) - 1];
    return true;
}

// Besides choosing the row, it sets perdidas back to the value of vehiculo, so showing the panel
// undoes a different choice made there.
void TablaEnsayos::MostrarDetalle()
{
    fila_detalle = fila_actual;
    ++detalle_mostrado;
    n.g.perdidas = n.g.vehiculo;
}

// Texts for boxes 1 to 15, indexed by column; 0 and 7 stay empty. Conversions touch only the
// returned copies, never the cells.
std::array<QString, 16> TablaEnsayos::TextosDetalle(int r) const
{
    std::array<QString, 16> textos;
    for (int i = 1; i <= 15; ++i)
        if (i != 7)
            textos[size_t(i)] = Celda(r, i);
    if (n.g.imperial) {
        // Stands in for a row out of range, so the conversion below needs no check of its own.
        static const FilaEnsayo vacia;
        const FilaEnsayo &f = r >= 0 && r < int(filas.size()) ? filas[size_t(r)] : vacia;
        const double t = f.Temperatura() * n.unidades->factor_temperatura + n.unidades->offset_temperatura;
        const double p = f.Presion() * n.unidades->factor_presion;
        // Rounded to one decimal: 77.36 becomes 773.6, then 774, then 77.4.
        textos[col_temp] = TextoCorto(std::round(t * 10) / 10);
        textos[col_presion] = TextoCorto(std::round(p * 10) / 10);
    }
    if (n.g.vehiculo) {
        // The value of col_27 goes in front of the slash: "85/120" with "70" shows as "85(70)
        // /120". A cell without a slash stays as it is.
        textos[col_pot_max].replace(u'/', u'(' + Celda(r, col_27) + QStringLiteral(") /"));
        textos[col_par_max].replace(u'/', u'(' + Celda(r, col_28) + QStringLiteral(") /"));
    }
    return textos;
}

// Returns the boxes the caller has to fill again from the row. The list is empty when the edit was
// refused, when the box keeps what the user typed, or when the whole panel is shown afresh.
std::vector<int> TablaEnsayos::EditarDetalle(int caja, const QString &texto)
{
    if (n.g.ocupado || caja < 1 || caja > 15 || caja == 7 || CajaSoloLectura(caja))
        return {};
    const int r = fila_actual;
    if (!EsFila(r))
        return {};
    switch (caja) {
    case col_nombre:
        // A refused name shows the row's own again.
        PonerNombre(r, texto);
        return {col_nombre};
    case col_ratio:
        // The automatic ratio shows the whole panel afresh.
        if (Val(texto) == 0) {
            // Zero is the request for an automatic ratio, so it is never stored by this route as
            // typed.
            RatioAutomatico();
            return {};
        }
        PonerRatio(r, texto);
        break;
    case col_cc:
        PonerCilindrada(r, Val(texto));
        // The displacement also sets the equivalent inertia, so both boxes need refreshing.
        return {col_cc, col_ieq};
    case col_temp:
        // The box keeps the user's units.
        PonerTemperatura(r, Val(texto));
        return {};
    case col_presion:
        PonerPresion(r, Val(texto));
        return {};
    case col_peso:
        PonerPeso(r, Val(texto));
        break;
    default:
        // Equivalent inertia, humidity and comments arrive here and are stored as typed, with no
        // limit or conversion.
        PonerTexto(r, caja, texto);
        break;
    }
    // The box shows what the row now holds.
    return {caja};
}

bool TablaEnsayos::PonerNombre(int fila, const QString &nombre)
{
    const QString valor = nombre.toUpper();
    // The name is the file's name: one that cannot be is refused and the row keeps its old
    // name (and its file).
    const QString motivo = NombreNoValido(valor);
    if (!motivo.isEmpty()) {
        // Both values go in with a single arg call, so a "%2" typed inside the name is not taken
        // for a placeholder.
        n.avisos->Mensaje(QStringLiteral("\"%1\" cannot be the name of a test: %2.").arg(nombre, motivo),
                          QStringLiteral("Veltramox"), Icono::Aviso);
        return false;
    }
    PonerTexto(fila, col_nombre, valor);
    return true;
}

void TablaEnsayos::PonerRatio(int fila, const QString &texto)
{
    ratio_editado = true;
    // The limit is 250: "300" is stored as "250", while "12.5" keeps the user's own text.
    PonerTexto(fila, col_ratio, Val(texto) > 250 ? QStringLiteral("250") : texto);
}

void TablaEnsayos::PonerCilindrada(int fila, double cc)
{
    // The limit comes first, so both cells agree: 45000 stores 30000 and the inertia that belongs
    // to 30000.
    cc = std::min(cc, 30000.0);
    Celda(fila, col_ieq) = InerciaMotor(n.inercias, cc);
    PonerTexto(fila, col_cc, TextoCorto(cc));
}

// Undoes the conversion of TextosDetalle: with factor 1.8 and offset 32, a typed 68 is stored as
// 20. It does not look at n.g.imperial, so metric display needs factor 1 and offset 0.
void TablaEnsayos::PonerTemperatura(int fila, double mostrada)
{
    PonerTexto(fila, col_temp,
               TextoCorto(float((mostrada - n.unidades->offset_temperatura) / n.unidades->factor_temperatura)));
}

void TablaEnsayos::PonerPresion(int fila, double mostrada)
{
    PonerTexto(fila, col_presion, TextoCorto(float(mostrada / n.unidades->factor_presion)));
}

void TablaEnsayos::PonerPeso(int fila, double kg) { PonerTexto(fila, col_peso, TextoCorto(float(kg))); }

// The mark tells which row has to be saved and the flag tells the timer that there is work. A cell
// written directly through Celda gets neither.
void TablaEnsayos::PonerTexto(int fila, int col, const QString &texto)
{
    if (!EsFila(fila))
        return;
    Celda(fila, col) = texto;
    Celda(fila, col_modificado) = QStringLiteral("*");
    guardado_pendiente = true;
}

void TablaEnsayos::RatioAutomatico()
{
    const int r = fila_actual;
    if (!EsFila(r))
        return;
    // The histogram and the save work on the current test, so the row must become current first.
    // The ratio is then put in its cell before GuardarEnsayo, so that the file receives it.
    ensayo_actual = r;
    HistogramaRelacion h(n);
    CalcularHistograma(h, n);
    const QString texto = h.TextoRatioEstimado();
    Celda(r, col_ratio) = texto;
    MostrarDetalle();
    if (n.ficheros->GuardarEnsayo())
        Celda(r, col_modificado).clear();
    n.Redibujar();
    n.Redibujar();
}

void TablaEnsayos::TickGuardado()
{
    // Saving takes each row's matrix into the working one, which a recording run is filling:
    // the marked rows keep their marks and the timer stays on until the run has stopped.
    if (n.g.grabando) {
        guardado_pendiente = true;
        return;
    }
    guardado_pendiente = false;
    // The loop moves ensayo_actual through the marked rows, so the user's choice is kept here and
    // put back afterwards, limited to the tests that remain.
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
    n.Redibujar();
    if (ratio_editado) {
        ratio_editado = false;
        n.Redibujar();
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
    // Showing or hiding a test does not mark the row as modified, so it causes a redraw but no
    // write to its file.
    filas[size_t(fila)].seleccionado = !filas[size_t(fila)].seleccionado;
    // The curves follow a second later, through the save timer.
    guardado_pendiente = true;
}

// Empties the table and the sample store but leaves the files on disk. Row 0 stays, so the headers
// survive, and 0 as current test means there is none.
void TablaEnsayos::QuitarTodos()
{
    MuestrasEnsayos.clear();
    n.muestras.Redimensionar(std::min<int64_t>(int64_t(n.g.maxensayo) + 1, Muestras::kFilasIniciales),
                             int64_t(n.g.canales.size()) + 1);
    num_ensayos = 0;
    filas.resize(1);
    ensayo_actual = 0;
    fila_actual = 0;
    n.Redibujar();
}

// Takes the current test out of the table, not off the disk. Removing the third of three makes the
// second current; removing the first leaves 1 current, which is now the old second test.
void TablaEnsayos::QuitarActual()
{
    if (num_ensayos == 0)
        return;
    if (num_ensayos == 1) {
        QuitarTodos();
        return;
    }
    if (!EsFila(ensayo_actual))
        return;
    filas.erase(filas.begin() + ensayo_actual);
    // The store may be shorter than the table, hence the check; the item is one below the row
    // because the store has no header.
    if (size_t(ensayo_actual) <= MuestrasEnsayos.size())
        MuestrasEnsayos.erase(MuestrasEnsayos.begin() + (ensayo_actual - 1));
    num_ensayos -= 1;
    ensayo_actual = std::min(ensayo_actual, num_ensayos);
    ColorearFilas();
    n.Redibujar();
}

void TablaEnsayos::BorrarActual()
{
    if (num_ensayos == 0)
        return;
    if (!n.Preguntar(txt::kMsgDeleteFile, Icono::Pregunta))
        return;
    // The selected row is the one to delete, so it becomes the current test that QuitarActual
    // removes.
    if (EsFila(fila_actual))
        ensayo_actual = fila_actual;
    // The path is read before QuitarActual, which erases the row that holds it.
    const QString fichero = Celda(ensayo_actual, col_fichero);
    if (!fichero.isEmpty())
        QFile::remove(fichero); // a run never saved has no file: nothing to say
    QuitarActual();
}

bool SinRelacion(const PisoEnsayos &n, int fila)
{
    return n.tabla->EsFila(fila) && n.tabla->filas[size_t(fila)].Ratio() == 0;
}

// Notes in full sentences, one per line, empty when there is nothing to tell. A negative
// muestras_cabecera means no note on the count; with 5000 there and 4800 in the cell the text says
// 4800 are read.
QString NotaMuestras(const PisoEnsayos &n, int fila)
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

// The short form in the user's language, under the same three conditions as NotaMuestras: a
// condition changed in one must be changed in the other. The count reads as "5000 / 4800", header
// first.
QString NotasEnsayo(const PisoEnsayos &n, int fila)
{
    if (!n.tabla->EsFila(fila))
        return {};
    const FilaEnsayo &f = n.tabla->filas[size_t(fila)];
    QStringList notas;
    if (f.muestras_cabecera >= 0)
        notas << n.T(txt::kLblLengthCut) + u' ' + TextoCorto(double(f.muestras_cabecera)) + QStringLiteral(" / ") + f.celda[col_muestras];
    if (f.rodillo_fuera > 0)
        notas << n.T(txt::kLblLeftOut) + u' ' + TextoCorto(double(f.rodillo_fuera));
    if (SinRelacion(n, fila))
        notas << n.T(txt::kLblNoRatio);
    return notas.join(u'\n');
}

} // namespace qx4
