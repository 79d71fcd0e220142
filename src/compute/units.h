// The unit system: power and torque units, speed, pressure and temperature units, and the
// constant that turns the unit's timer counts into roller rpm.
#pragma once

#include <QString>
#include <cstdint>

namespace qx4 {

class Nucleo;

class Unidades {
public:
    explicit Unidades(Nucleo &n);

    QString unidad_pot = QStringLiteral("CV"), unidad_par = QStringLiteral("KGM");
    double divisor_pot = 736, divisor_par = 9.8;
    QString unidad_velocidad = QStringLiteral("KMH");
    QString unidad_presion = QStringLiteral("mbar");
    double factor_presion = 1;
    QString unidad_temperatura = QStringLiteral("\u00baC");
    double factor_temperatura = 1, offset_temperatura = 0;
    double vatios_por_cv = 736;
    int32_t constanteRPM = 0;
    QString caption_optX1;       // caption of the speed X option
    bool campos_vehiculo_bloqueados = false;

    void UnidadesTabla();
    void ActualizarUnidades();

private:
    Nucleo &n;
};

} // namespace qx4
