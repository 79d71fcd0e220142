// Per-test processing: the constants of a test, the per-sample power and torque step, the
// summary of a test and the empty-run check.
#pragma once

#include <array>
#include <cstdint>

namespace qx4 {

class Nucleo;

class Computo {
public:
    explicit Computo(Nucleo &n);

    // Per-test constants (InicioProceso).
    double inercia = 0;
    float des_ensayo = 1.01f;
    double velPorRPM = 0;
    float factorVelocidad = 1;
    float factorRPM = 0;
    std::array<int32_t, 5> color_curva{};
    int16_t muestras_por_segundo = 50; // the rate of the test being processed

    // Per-test state.
    bool primera_muestra = true, primer_punto = true;
    double tiempo = 0, dt_acumulado = 0;
    double omega = 0, omega_anterior = 0;
    std::array<float, 51> etapas_alfa{};
    double alfa = 0;
    float vel_min = 100000, vel_max = 0, rpm_min = 100000, rpm_max = 0, rpm_motor_max = 0;
    float pot_max = 0, x_pot_max = 0, par_max = 0, x_par_max = 0;
    float pot_perdidas = 0, par_perdidas = 0;
    double energia = 0;
    float x_actual = 0; // the x-axis value of the last evaluated sample

    // Outputs per sample.
    float potencia_actual = 0, par_actual = 0;

    void Inicializar();
    void InicioProceso();
    void CalcularFactores(double diametro_mm, double relacion);
    static double FactorCorreccion(double temperatura_C, double presion_mbar, double humedad_pct);
    void Proceso(bool nodraw);
    void ResultadosEnsayo();
    bool EnsayoVacio() const;

private:
    Nucleo &n;
};

} // namespace qx4
