// The unit system: power and torque units, speed, pressure and temperature units, and the
// constant that turns the unit's timer counts into roller rpm.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace qx4 {

class PisoCalculo;

class Unidades {
public:
    explicit Unidades(PisoCalculo &n);

    QString unidad_pot = QStringLiteral("CV"), unidad_par = QStringLiteral("KGM");
    double divisor_pot = 736, divisor_par = 9.8; // W per power unit, N m per torque unit
    QString unidad_velocidad = QStringLiteral("KMH");
    QString unidad_presion = QStringLiteral("mbar");
    double factor_presion = 1;                   // shown = mbar x factor
    QString unidad_temperatura = QStringLiteral("\u00baC");
    double factor_temperatura = 1, offset_temperatura = 0; // shown = C x factor + offset
    double vatios_por_cv = 736;
    int32_t constanteRPM = 0;

    // Captions the main window shows (the window copies them onto its controls).
    QString caption_optX1 = QStringLiteral("KMH"); // the speed X option
    QString caption_lblX = QStringLiteral("KMH");  // the label beside the X options
    QString caption_lblPOT, caption_lblPAR;       // power and torque headers of the detail panel
    QString caption_lblTemp = QStringLiteral("Temp \u00baC");
    QString caption_lblPresion = QStringLiteral("mbar");
    bool campos_vehiculo_bloqueados = false;      // the vehicle-only inputs, in engine mode

    // Units from escalapot and lblPOT/lblPAR, then tras_unidades_tabla.
    void UnidadesTabla();
    // What follows a change of the units above them: the table's power and torque headers and
    // two redraws (the core sets it).
    std::function<void()> tras_unidades_tabla;
    // Speed factors from the settings, metric or imperial labels and factors, constanteRPM.
    void ActualizarUnidades();

private:
    PisoCalculo &n;
};

// The key filter of numeric fields: a comma becomes a point; Enter (13) gives 0, meaning the
// key is swallowed and the focus moves to the next field. Any other key passes unchanged.
int FiltroTeclaNumerica(int ascii);

} // namespace qx4
