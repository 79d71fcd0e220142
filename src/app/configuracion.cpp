/*
 * Turns what the operator sets in the configuration, channel and tools dialogs into program state
 * and stored settings, with no widget involved. On acceptance the path is ValidarConfiguracion,
 * then AplicarConfiguracion into the record n.g, then DespuesDeConfiguracion, which saves that
 * record and reloads what depends on it. Bancos stands apart from this path: it writes its
 * numbered sections to the store at once. Apart from its bench count and selection, the state that
 * changes lives in the core passed in.
 */
#include "app/configuracion.h"

#include "app/core.h"
#include "base/channel_table.h"
#include "base/colours.h"
#include "base/global_state.h"
#include "base/numbers.h"
#include "base/numero_valido.h"
#include "base/settings_store.h"
#include "compute/normas.h"
#include "compute/units.h"
#include "link/serial_link.h"
#include "runs/test_table.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace qx4 {

namespace {

const QString kMain = QStringLiteral("main");

int Entero(const QString &texto) { return CInt(Val(texto)); }

// The label that names a box in a message: its language text, else the designed caption.
QString Etiqueta(const Nucleo &n, int tag, const char *defecto)
{
    // The caption may carry a menu-style "&" and a closing colon; both go, so "Nº de dientes:" is
    // quoted in the message as "Nº de dientes".
    const QString t = n.idioma.Caption(tag);
    QString e = t.isEmpty() ? QString::fromUtf8(defecto) : t;
    e.remove(u'&');
    if (e.endsWith(u':'))
        e.chop(1);
    return e;
}

FalloEntrada Fallo(const Nucleo &n, const char *caja, int tag, const char *etiqueta, const QString &razon)
{
    // Both texts go into one arg call, which fills the places in a single pass: a "%1" inside the
    // label or the reason stays as it is.
    return {QString::fromLatin1(caja),
            QStringLiteral("\"%1\": %2").arg(Etiqueta(n, tag, etiqueta), razon)};
}

} // namespace

const QStringList &PrescalaresEquipo()
{
    // Stored benches hold an index into this list, so the order matters: index 2, the default in
    // Bancos::Leer, is "16".
    static const QStringList p = {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("16")};
    return p;
}

// ---------------------------------------------------------------------------------------------
// Benches

Bancos::Bancos(Nucleo &nucleo) : n(nucleo) {}

QString Bancos::Seccion(int banco) { return QStringLiteral("dyno") + QString::number(banco); }

void Bancos::Cargar()
{
    // At least one bench, whatever the store says; the clamp below needs an upper bound that is
    // not under 1.
    num_bancos = std::max(1, int(Entero(n.ajustes.GetSetting(kMain, QStringLiteral("number_dynos"), QStringLiteral("1")))));
    banco_sel = Entero(n.ajustes.GetSetting(kMain, QStringLiteral("sel_dyno"), QStringLiteral("1")));
    banco_sel = std::clamp(banco_sel, 1, num_bancos);
}

QStringList Bancos::Nombres() const
{
    // Entry i belongs to bench i + 1, and a bench without a name still takes its place, so list
    // positions and bench numbers stay in step.
    QStringList l;
    for (int b = 1; b <= num_bancos; ++b)
        l << n.ajustes.GetSetting(Seccion(b), QStringLiteral("name"));
    return l;
}

DatosBanco Bancos::Leer(int banco) const
{
    // The number is not checked here. Keys the section lacks take their value from the settings in
    // force, or from the fixed defaults below; n.g itself is not changed.
    const QString s = Seccion(banco);
    auto get = [&](const char *k, const QString &def) { return n.ajustes.GetSetting(s, QLatin1String(k), def); };
    DatosBanco d;
    d.nombre = get("name", QString());
    d.dientes = get("teeth", TextoCorto(n.g.dientes));
    d.diametro = get("diameter", TextoCorto(n.g.diametro));
    d.inercia = get("inertia", TextoCorto(n.g.inercia_banco));
    d.prescale = Entero(get("prescale", QStringLiteral("2")));
    d.enginetype = Entero(get("enginetype", QStringLiteral("0")));
    d.parmotor = Entero(get("parmotor", QStringLiteral("1")));
    d.loadcell = Entero(get("loadcell", QStringLiteral("1")));
    return d;
}

// d.nombre is not written; the name has its own path through GuardarNombre.
void Bancos::Guardar(int banco, const DatosBanco &d)
{
    const QString s = Seccion(banco);
    auto put = [&](const char *k, const QString &v) { n.ajustes.SaveSetting(s, QLatin1String(k), v); };
    put("teeth", d.dientes);
    put("diameter", d.diametro);
    put("inertia", d.inercia);
    put("prescale", QString::number(d.prescale));
    put("enginetype", QString::number(d.enginetype));
    put("parmotor", QString::number(d.parmotor));
    put("loadcell", QString::number(d.loadcell));
}

void Bancos::GuardarNombre(int banco, const QString &nombre)
{
    n.ajustes.SaveSetting(Seccion(banco), QStringLiteral("name"), nombre);
}

void Bancos::Seleccionar(int banco)
{
    // A number outside the list goes to the first bench, not to the nearest as in Cargar: with
    // three benches, 7 selects 1 here but 3 there.
    banco_sel = (banco >= 1 && banco <= num_bancos) ? banco : 1;
    n.ajustes.SaveSetting(kMain, QStringLiteral("sel_dyno"), QString::number(banco_sel));
}

int Bancos::Anadir()
{
    // The count goes up first: the new section's number comes from it, and Seleccionar would
    // otherwise find the new bench out of range and select bench 1.
    ++num_bancos;
    // A section left behind by an older removal must not give the new bench its values.
    n.ajustes.BorrarSeccion(Seccion(num_bancos));
    n.ajustes.SaveSetting(kMain, QStringLiteral("number_dynos"), QString::number(num_bancos));
    Seleccionar(num_bancos);
    return num_bancos;
}

bool Bancos::Eliminar(int banco)
{
    if (num_bancos < 2 || banco < 1 || banco > num_bancos)
        return false;
    // Going upwards, each section is copied down before it is cleared as the next target. Removing
    // bench 2 of 4 copies dyno3 to dyno2, then dyno4 to dyno3, and leaves dyno4 to be erased after
    // the loop.
    for (int b = banco; b < num_bancos; ++b) {
        const QString de = Seccion(b + 1), a = Seccion(b);
        // Cleared before the copy, or a key that only the old bench had would survive among the
        // values of the one moving in.
        n.ajustes.BorrarSeccion(a);
        for (const QString &k : n.ajustes.Claves(de))
            n.ajustes.SaveSetting(a, k, n.ajustes.GetSetting(de, k));
    }
    n.ajustes.BorrarSeccion(Seccion(num_bancos));
    // Lowered only after the last section is erased by its old number, and before Seleccionar
    // checks its range. Removing 2 of 4 selects 2, formerly 3; removing 4 of 4 selects 3.
    --num_bancos;
    n.ajustes.SaveSetting(kMain, QStringLiteral("number_dynos"), QString::number(num_bancos));
    // The bench that took its place, or the new last one.
    Seleccionar(std::min(banco, num_bancos));
    return true;
}

// ---------------------------------------------------------------------------------------------
// "Aceptar"

FalloEntrada ValidarConfiguracion(const Nucleo &n, const EntradaConfiguracion &e)
{
    // The checks run in a fixed order and the first failure returns, so one box is named at a
    // time. Each text passes EsNumero before Val is trusted with it. The number given to Fallo is
    // the label's language tag, the text after it the fallback caption.
    const QString no_numero = QStringLiteral("\"%1\" is not a number.");
    if (!EsNumero(e.dientes))
        return Fallo(n, "txtDientes", 69, "Nº de dientes:", no_numero.arg(e.dientes));
    {
        const double d = Val(e.dientes);
        // 24 passes, 24.5 differs from its floor and fails; the upper limit is the largest signed
        // 16-bit value.
        if (d != std::floor(d) || d < 1 || d > 32767)
            return Fallo(n, "txtDientes", 69, "Nº de dientes:",
                         QStringLiteral("the number of teeth must be a whole number from 1 to 32767."));
    }
    if (!EsNumero(e.diametro))
        return Fallo(n, "txtDiametro", 59, "Diámetro (mm):", no_numero.arg(e.diametro));
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    if (!(Val(e.diametro) > 0))
        return Fallo(n, "txtDiametro", 59, "Diámetro (mm):", QStringLiteral("the diameter must be above 0."));
    if (!EsNumero(e.inercia))
        return Fallo(n, "txtInercia", 60, "Inercia:", no_numero.arg(e.inercia));
    if (!(Val(e.inercia) > 0))
        return Fallo(n, "txtInercia", 60, "Inercia:", QStringLiteral("the inertia must be above 0."));
    // The filters need only be numeric here; AplicarConfiguracion brings them into range.
    if (!EsNumero(e.filtrov))
        return Fallo(n, "txtFiltroV", 73, "Filtro velocidad:", no_numero.arg(e.filtrov));
    if (!EsNumero(e.filtro))
        return Fallo(n, "txtFiltroA", 72, "Filtro aceleración:", no_numero.arg(e.filtro));
    if (e.prescalar.isEmpty())
        return Fallo(n, "cmbPrescalar", 70, "Prescalar:", QStringLiteral("choose a prescaler."));
    if (!PrescalaresEquipo().contains(e.prescalar.trimmed()))
        return Fallo(n, "cmbPrescalar", 70, "Prescalar:",
                     QStringLiteral("the unit knows the prescalers %1 only.").arg(PrescalaresEquipo().join(QStringLiteral(", "))));
    // An empty caja is what makes ok() true.
    return {};
}

// Text that is no number is left for "Aceptar" to name.
QString LimitarFiltroA(const QString &texto)
{
    if (!EsNumero(texto))
        return texto;
    const double v = Val(texto);
    // Within the limits the text comes back as typed, so "7.50" keeps its form; "-3" becomes "0"
    // and "62" becomes "50".
    return v < 0 ? QStringLiteral("0") : v > 50 ? QStringLiteral("50") : texto;
}

QString LimitarFiltroV(const QString &texto)
{
    if (!EsNumero(texto))
        return texto;
    const double v = Val(texto);
    return v < 2 ? QStringLiteral("2") : v > 50 ? QStringLiteral("50") : texto;
}

// Changes memory only, and assumes the boxes have been checked; the record reaches the store when
// DespuesDeConfiguracion calls GuardarINI.
void AplicarConfiguracion(Nucleo &n, const EntradaConfiguracion &e)
{
    GlobalState &g = n.g;
    auto flag = [](bool b) { return Flag(b ? 1 : 0); };
    g.banco = e.banco;
    g.dientes = CInt(Val(e.dientes));
    g.diametro = float(Val(e.diametro));
    g.inercia_banco = float(Val(e.inercia));
    g.filtrov = float(Val(LimitarFiltroV(e.filtrov)));
    g.filtro = float(Val(LimitarFiltroA(e.filtro)));
    g.idioma = e.idioma;
    g.imperial = flag(e.imperial);
    // Limited while still an int, so the narrowing to 16 bits cannot change the value.
    g.escalapot = int16_t(std::clamp(e.escalapot, 0, 3));
    g.vehiculo = flag(e.vehiculo);
    g.parmotor = int16_t(e.par_motor ? 1 : 0);
    g.loadcell = flag(e.loadcell);
    g.automatico = flag(e.automatico);
    g.parada = flag(e.parada);
    g.warmup = flag(e.warmup);
    g.logo = flag(e.logo);
    g.apaisado = flag(e.apaisado);
    g.colores_impresora = flag(e.colores);
    g.prescalar = CInt(Val(e.prescalar));
    n.canal.factor_canal[0] = 0.5f;
    {
        const double s = std::floor(Val(e.max_ensayo));
        // Whole seconds, at least 30, turned into samples: at 10 samples a second, 45.7 gives 450
        // and 12 gives 300.
        g.maxensayo = CLng(std::max(30.0, s) * g.muestras_por_segundo);
    }
    // Only the first character of the ItemsColumna entry is kept: a space for " Time", else the
    // start of the channel code.
    g.columnas[4] = e.columna.left(1);
    g.rpm_step = int16_t(std::max(0, e.rpm_step));
    // Text that is no number gives 6000; "3500.8" is cut to 3500.
    g.auto_rpm = EsNumero(e.rpm_ini) ? CLng(std::floor(Val(e.rpm_ini))) : 6000;
    // Stored as the key of the standard the evaluation will use: an unknown text is ISO 1585.
    g.norma = ClaveNorma(NormaDeAjuste(e.norma));
    g.cero_retardo = flag(e.cero_retardo);
}

// ---------------------------------------------------------------------------------------------
// Lists and the colour table

QStringList IdiomasDisponibles(const Nucleo &n)
{
    QStringList l;
    // Every folder the language file is looked for in; a name found twice is one language.
    for (const QString &c : QStringList{n.carpeta_programa} + n.carpetas_datos) {
        const QStringList f = QDir(c).entryList({QStringLiteral("*.lan")}, QDir::Files, QDir::Name);
        for (const QString &x : f)
            if (!l.contains(x.left(x.size() - 4)))
                l << x.left(x.size() - 4);
    }
    // The names were gathered folder by folder, so the joined list needs sorting again.
    std::sort(l.begin(), l.end());
    return l;
}

QStringList ItemsColumna(const Nucleo &n)
{
    QStringList l{QStringLiteral(" Time")};
    // num_canales is itself included: a value of 3 gives channels 0 to 3. The second test keeps
    // the index inside the arrays.
    for (int i = 0; i <= n.canal.num_canales && i < kMaxCanales; ++i)
        l << n.canal.codigo_canal[size_t(i)] + u'-' + n.canal.nombre_canal[size_t(i)];
    return l;
}

QStringList CabecerasColores(const Nucleo &n)
{
    const TablaCanales &c = n.canal;
    QStringList l{QStringLiteral("TEST #")};
    // A channel without a valid line gets an empty header instead of being left out, so the later
    // headers stay over their own columns.
    for (int linea : {c.linea_canal2, c.linea_canal3, c.linea_canal1, c.linea_canalA, c.linea_canalJ})
        l << (linea >= 0 && linea < kMaxCanales ? c.nombre_canal[size_t(linea)] : QString());
    return l;
}

void GuardarColores(const Colores &c, Nucleo &n)
{
    // Both numbers are padded to two digits: row 3, curve 4 is saved as "color0304".
    for (int fila = 0; fila < 8; ++fila)
        for (int curva = 0; curva < 5; ++curva)
            n.ajustes.SaveSetting(QStringLiteral("color"),
                                  QStringLiteral("color%1%2").arg(fila, 2, 10, QLatin1Char('0')).arg(curva, 2, 10, QLatin1Char('0')),
                                  QString::number(c.En(fila, curva)));
    n.ajustes.Sincronizar();
}

// ---------------------------------------------------------------------------------------------
// Channels and the tools window

void EditarCampoCanal(TablaCanales &t, int canal, int campo, const QString &texto)
{
    if (canal < 0 || canal >= kMaxCanales)
        return;
    const size_t i = size_t(canal);
    // Works on its own copy, since replace alters the string: "Oil,rear|left" becomes "Oil
    // rear/left".
    auto limpio = [](QString s) { return s.replace(u'|', u'/').replace(u',', u' '); };
    switch (campo) {
    case 1: t.nombre_canal[i] = limpio(texto); break;
    case 2: t.unidad_canal[i] = limpio(texto); break;
    case 3: t.vmax_canal[i] = float(Val(texto)); break;
    case 4: {
        const float f = float(Val(texto));
        t.factor_canal[i] = f == 0 ? 0.1f : f;
        break;
    }
    case 5: t.opcion_canal[i] = CInt(Val(texto)); break;
    default: break;
    }
}

bool GuardarTablaCanales(Nucleo &n)
{
    QString error;
    const QString f = n.RutaPrograma(QStringLiteral("channels.ini"));
    // The edits are already in n.canal through EditarCampoCanal; a failed write does not take them
    // back here.
    if (!EscribirCanales(n.canal, f, n.ajustes, &error)) {
        n.avisos->Mensaje(QStringLiteral("The channel file %1 could not be saved (%2). The file on disk "
                                         "has not been changed.")
                              .arg(QDir::toNativeSeparators(f), error),
                          QStringLiteral("Veltramox"), Icono::Error);
        return false;
    }
    n.ajustes.Sincronizar();
    return true;
}

void FijarInerciaEnsayo(Nucleo &n, const QString &texto)
{
    TablaEnsayos &t = *n.tabla;
    // Without a valid current row nothing is written. The text goes in as given, unchecked.
    if (t.EsFila(t.fila_actual))
        t.Celda(t.fila_actual, col_inercia) = texto;
}

// ---------------------------------------------------------------------------------------------
// Reset and the end of the dialog

QString ReiniciarAjustes(Nucleo &n)
{
    // The copy comes first: when it fails, the return below leaves the settings in memory as they
    // were.
    const QString copia = n.ajustes.CopiarYBorrarTodo();
    if (copia.isEmpty())
        return {};
    n.g.ocupado = 0;
    // Must come before CargarIdioma, which picks the language file by g.idioma.
    CargarINI(n.g, n.ajustes);
    n.enlace->PuertosDesdeAjustes();
    // The colours and the load cell's factor lived in the store as well; the language may be
    // the default one again.
    CargarColores(n.colores, n.ajustes);
    CargarColoresPapel(n.colores_papel, n.ajustes);
    n.CargarIdioma();
    return copia;
}

void DespuesDeConfiguracion(Nucleo &n)
{
    // AplicarConfiguracion may have changed g.idioma, so the language is read again before the
    // units and the table headers are refreshed.
    n.GuardarINI();
    n.CargarIdioma();
    n.unidades->ActualizarUnidades();
    n.unidades->UnidadesTabla();
}

} // namespace qx4
