/*
 * Turns the live state, the channel table and the settings into figures and texts for the run
 * screens, and typed texts back into settings. Llamada only counts and marks a full refresh as
 * due; Lecturas uses that mark up, so a second read straight after gets the dials alone. Settings
 * stay in their base units: Rango and TextoCampo convert outwards and TomarCampo inwards, with the
 * same factors from Unidades. TomarCampo and TomarCilindrada check everything before they write,
 * while TomarRatio clamps what it is given.
 */
#include "link/pantalla_gauge.h"

#include "base/numbers.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "link/piso_enlace.h"
#include "link/serial_link.h"

#include <cmath>

namespace qx4 {

namespace {

// Both upper limits count: kMaxCanales guards the array index, and num_canales is itself a valid
// channel number, hence the <=.
bool CanalValido(const PisoEnlace &n, int c) { return c >= 0 && c < kMaxCanales && c <= n.canal.num_canales; }

// Val of a box, but false for a text that holds no number at all (an empty box is 0).
bool Numero(const QString &texto, double &v)
{
    const QString t = texto.trimmed();
    v = Val(t);
    if (t.isEmpty())
        return true;
    // Only the first character decides, so "12 kg" passes and its tail is left to Val, while "abc"
    // is told apart from a typed 0.
    const QChar c = t[0];
    return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
}

} // namespace

void RefrescoGauge::CanalesLecturas(const PisoEnlace &n, std::array<int, LecturasGauge::kTemps> &temps,
                                    std::array<int, LecturasGauge::kExtras> &extras)
{
    const TablaCanales &c = n.canal;
    for (int k = 0; k < LecturasGauge::kTemps; ++k) {
        // A start of 20 gives the five readouts channels 20 to 24; one that is invalid or not
        // present becomes -1 without shifting the others.
        const int canal = c.linea_canalA >= 0 ? c.linea_canalA + k : -1;
        temps[size_t(k)] = CanalValido(n, canal) && c.canal_presente[size_t(canal)] ? canal : -1;
    }
    for (int k = 0; k < LecturasGauge::kExtras; ++k) {
        // linea_canalJ counts from 1, unlike linea_canalA: a value of 1 starts the extras at
        // channel 0, and 0 means there are none.
        const int canal = c.linea_canalJ >= 1 ? c.linea_canalJ - 1 + k : -1;
        extras[size_t(k)] = CanalValido(n, canal) && c.canal_presente[size_t(canal)] ? canal : -1;
    }
}

void RefrescoGauge::Llamada()
{
    // At 50 samples per second this is 10 calls. The floor of 1 covers rates below 5, where the
    // integer division gives 0.
    const int cada = std::max(1, n.g.muestras_por_segundo / 5);
    if (++llamadas >= cada || !n.enlace->lista_canales_recibida) {
        llamadas = 0;
        completo_pendiente = true;
    }
}

LecturasGauge RefrescoGauge::Lecturas()
{
    LecturasGauge l;
    const TablaCanales &c = n.canal;
    const Computo &k = *n.computo;
    const EstadoVivo &vivo = n.vivo();
    const double velocidad = std::floor(double(vivo.valor_rodillo) * k.velPorRPM);
    l.kmh = float(velocidad);
    l.rpm = vivo.valor_rpm;
    CanalesLecturas(n, l.temp_canal, l.ch_canal);
    // The channel maps are filled even on a dials-only refresh; the texts stay empty, so the
    // caller must look at completo before copying them.
    if (!completo_pendiente)
        return l;
    completo_pendiente = false;
    l.completo = true;
    l.kmh_texto = FormatoDecimal(vivo.valor_rodillo, c.Decimales(0));
    l.pot = FormatoDecimal(k.potencia_actual, c.Decimales(c.linea_canal2));
    l.par = FormatoDecimal(k.par_actual, c.Decimales(c.linea_canal3));
    // The speed is already whole, so this means 11 or more, which also keeps the first division
    // below away from zero.
    if (velocidad > 10) {
        l.ratio_nuevo = true;
        // With a vehicle the divisor is the road speed, 3000 rpm at 100 giving 30; otherwise it is
        // the roller rpm, which needs its own zero check.
        const double r = n.g.vehiculo ? vivo.valor_rpm / velocidad : (vivo.valor_rodillo != 0 ? vivo.valor_rpm / vivo.valor_rodillo : 0);
        l.ratio_texto = FormatoDecimal(r, 1);
    }
    const Unidades &u = *n.unidades;
    for (int i = 0; i < LecturasGauge::kTemps; ++i) {
        const int canal = l.temp_canal[size_t(i)];
        if (canal < 0)
            continue;
        const double v = c.valor_canal[size_t(canal)];
        // The cap applies to the converted value, and the imperial text has no decimals whatever
        // the channel's own setting.
        if (n.g.imperial)
            l.temp[size_t(i)] = FormatoDecimal(std::min(v * u.factor_temperatura + u.offset_temperatura, 1999.0), 0);
        else
            l.temp[size_t(i)] = FormatoDecimal(std::min(v, 999.9), c.Decimales(canal));
    }
    if (CanalValido(n, c.linea_canalA))
        l.termo1 = c.valor_canal[size_t(c.linea_canalA)];
    if (CanalValido(n, c.linea_canalA + 1))
        l.termo2 = c.valor_canal[size_t(c.linea_canalA + 1)];
    for (int i = 0; i < LecturasGauge::kExtras; ++i) {
        const int canal = l.ch_canal[size_t(i)];
        if (canal >= 0)
            l.ch[size_t(i)] = FormatoDecimal(std::min(double(c.valor_canal[size_t(canal)]), 999.9), c.Decimales(canal));
    }
    return l;
}

// Temperature and pressure bounds are held in base units and converted on each call, so they
// follow a change of units. With a factor of 1.8 and an offset of 32, the upper 60 becomes 140.
// Weight and inertia have the same bounds in both unit systems.
RangoCampo Rango(const PisoEnlace &n, CampoGauge campo)
{
    const Unidades &u = *n.unidades;
    switch (campo) {
    case CampoGauge::Temperatura:
        // Ambient air on a test bench, from a winter garage to a desert.
        return {-40 * u.factor_temperatura + u.offset_temperatura, 60 * u.factor_temperatura + u.offset_temperatura,
                u.unidad_temperatura};
    case CampoGauge::Humedad:
        return {0, 100, QStringLiteral("%")};
    case CampoGauge::Presion:
        // Station pressure from high mountain towns to below sea level.
        return {500 * u.factor_presion, 1100 * u.factor_presion, u.unidad_presion};
    case CampoGauge::Peso:
        return {0, 50000, QStringLiteral("kg")};
    case CampoGauge::Inercia:
        return {0, 100, QStringLiteral("kg m2")};
    }
    return {0, 0, {}};
}

QString NombreCampo(CampoGauge campo)
{
    switch (campo) {
    case CampoGauge::Temperatura:
        return QStringLiteral("Temperature");
    case CampoGauge::Humedad:
        return QStringLiteral("Humidity");
    case CampoGauge::Presion:
        return QStringLiteral("Pressure");
    case CampoGauge::Peso:
        return QStringLiteral("Weight");
    case CampoGauge::Inercia:
        return QStringLiteral("Equivalent inertia");
    }
    return {};
}

bool TomarCampo(PisoEnlace &n, CampoGauge campo, const QString &texto, QString *mensaje)
{
    const RangoCampo r = Rango(n, campo);
    double v = 0;
    const bool numero = Numero(texto, v);
    // A shown value rounded to 0.1 may sit a hair outside a converted bound.
    const double tolerancia = 0.05;
    // NaN needs the isfinite test because both comparisons would be false for it. An empty box
    // arrives here as 0, so it is accepted for humidity but refused for pressure, whose range
    // starts well above 0.
    if (!numero || !std::isfinite(v) || v < r.min - tolerancia || v > r.max + tolerancia) {
        if (mensaje) {
            // The bounds as the box shows them: to 0.1, trailing zeros dropped.
            auto cota = [](double x) { return TextoCorto(float(RedondearA(x, 0.1))); };
            *mensaje = QStringLiteral("%1: \"%2\" is not a valid value. Enter a value from %3 to %4 %5; the "
                                      "previous value was kept.")
                           .arg(NombreCampo(campo), texto.trimmed(), cota(r.min), cota(r.max), r.unidad);
        }
        return false;
    }
    GlobalState &g = n.g;
    const Unidades &u = *n.unidades;
    switch (campo) {
    case CampoGauge::Temperatura:
        // Exact inverse of the conversion in Rango and TextoCampo: with factor 1.8 and offset 32,
        // a typed 68 is stored as 20.
        g.temperatura = float((v - u.offset_temperatura) / u.factor_temperatura);
        break;
    case CampoGauge::Humedad:
        g.humedad = float(v);
        break;
    case CampoGauge::Presion:
        g.presion = float(v / u.factor_presion);
        break;
    case CampoGauge::Peso:
        g.pesoVehiculo = float(v);
        break;
    case CampoGauge::Inercia:
        g.ieq = float(v);
        break;
    }
    return true;
}

QString TextoCampo(const PisoEnlace &n, CampoGauge campo)
{
    const GlobalState &g = n.g;
    const Unidades &u = *n.unidades;
    auto decima = [](double x) { return TextoCorto(float(RedondearA(x, 0.1))); };
    switch (campo) {
    case CampoGauge::Temperatura:
        return decima(g.temperatura * u.factor_temperatura + u.offset_temperatura);
    case CampoGauge::Humedad:
        return decima(g.humedad);
    case CampoGauge::Presion:
        return decima(g.presion * u.factor_presion);
    case CampoGauge::Peso:
        return decima(g.pesoVehiculo);
    case CampoGauge::Inercia:
        // Not rounded to 0.1 like the others: an inertia of 0.04 would show as 0, and taking the
        // box back would then store 0.
        return TextoCorto(g.ieq);
    }
    return {};
}

float TomarRatio(PisoEnlace &n, const QString &texto)
{
    double v = Val(texto);
    if (!std::isfinite(v) || v < 0)
        v = 0;
    // Text below zero or not finite has become 0 by now, and 300 is stored as 250. The ratio must
    // be stored before the factors are worked out from it; the return value is what was kept, not
    // what was typed.
    n.g.ratio = float(std::min(v, double(kRatioMaximo)));
    n.computo->CalcularFactores(n.g.diametro, n.g.ratio);
    return n.g.ratio;
}

int IndiceMulRpm(float &mulrpm)
{
    // The first three steps are ranges, not exact matches: 0.4 selects index 2 and mulrpm keeps
    // its 0.4. Only the last fallback writes to the caller's variable, so 0.7 or 3 become 1.
    if (mulrpm <= 0.25f)
        return 0;
    if (mulrpm <= 0.3333f)
        return 1;
    if (mulrpm <= 0.5f)
        return 2;
    if (mulrpm == 2)
        return 4;
    mulrpm = 1;
    return 3;
}

float MulRpmDeIndice(int indice)
{
    // The order must match the indices of IndiceMulRpm, and the fractions must equal its limits,
    // or an index would not survive the round trip.
    static constexpr float kMul[] = {0.25f, 0.3333f, 0.5f, 1, 2};
    return indice >= 0 && indice < 5 ? kMul[indice] : 1;
}

bool TomarCilindrada(PisoEnlace &n, const QString &texto, QString *inercia, QString *mensaje)
{
    double cc = 0;
    // Numero accepts an empty box as 0, so emptiness is refused separately here.
    const bool numero = Numero(texto, cc) && !texto.trimmed().isEmpty();
    const TablaInercias &t = n.inercias;
    // An empty result stands for both bad input and a displacement the table cannot answer, so one
    // test covers every refusal.
    const QString valor = numero && cc >= 0 ? InerciaMotor(t, cc) : QString();
    if (valor.isEmpty()) {
        if (mensaje) {
            // Quoting the first and last rows as the limits relies on the table being sorted by
            // displacement.
            const QString hasta = t.filas.empty() ? QStringLiteral("the inertia table is empty")
                                                  : QStringLiteral("the inertia table goes from %1 to %2 cm3")
                                                        .arg(TextoCorto(t.filas.front().first), TextoCorto(t.filas.back().first));
            *mensaje = QStringLiteral("Displacement: \"%1\" has no equivalent inertia (%2); the previous value was kept.")
                           .arg(texto.trimmed(), hasta);
        }
        return false;
    }
    n.g.cc3 = CInt(cc);
    // Read back from the table's text, so the stored inertia agrees with the one handed to the
    // box. The lookup used cc as typed, before cc3 was made whole.
    n.g.ieq = float(Val(valor));
    if (inercia)
        *inercia = valor;
    return true;
}

LecturaRelacion LeerRelacion(const PisoEnlace &n, int ratio_rpm)
{
    LecturaRelacion l;
    const float rodillo = n.vivo().valor_rodillo;
    l.rodillo = std::floor(rodillo);
    const double v = std::floor(double(rodillo) * n.computo->velPorRPM);
    l.velocidad = FormatoDecimal(v, 0);
    // Same limit as in Lecturas, as v is whole; it also keeps zero out of the divisions below.
    if (v < 11) {
        l.ratio = QStringLiteral("***");
    } else if (n.g.vehiculo) {
        double r = ratio_rpm / v;
        // Brings a ratio per mph to one per km/h: 3000 rpm at 60 is 50, shown as 31.1.
        if (n.g.imperial)
            r /= 1.609;
        l.ratio = FormatoDecimal(r, 1);
    } else {
        l.ratio = FormatoDecimal(ratio_rpm / v, 2);
    }
    return l;
}

QString CalculadoraRelacion(const QString &num, const QString &longitud)
{
    double a = 0, b = 0;
    if (!Numero(num, a) || !Numero(longitud, b) || num.trimmed().isEmpty() || b == 0)
        return QStringLiteral("***");
    // 16.666666 is 1000 / 60, the metres per minute in 1 km/h, so the result is engine rpm per
    // km/h. With 6 engine turns per wheel turn and 2 m of circumference it is 50.00. An empty
    // length was stopped above as a zero divisor.
    const double r = a * 16.666666 / b;
    if (!std::isfinite(r))
        return QStringLiteral("***");
    return FormatoDecimal(r, 2);
}

float RatioMedido(const QString &lblRatio)
{
    const double r = Val(lblRatio);
    // Unlike TomarRatio, a zero or negative figure does not stay as 0 but falls back to 70, as
    // does the "***" of LeerRelacion.
    if (!std::isfinite(r) || r <= 0)
        return 70;
    return float(std::min(r, double(kRatioMaximo)));
}

} // namespace qx4
