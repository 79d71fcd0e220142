// Text exports of the current test: the speed curve, the power values every 250 rpm, and the
// evaluated curve as CSV for spreadsheets.
#pragma once

#include <QString>

#include <cstdint>

namespace qx4 {

class PisoEnsayos;
class Entorno;
struct MuestraProceso;

// Sample i of the working matrix as one step of the computation takes it.
MuestraProceso MuestraDeTrabajo(const Entorno &n, int64_t i);

// Each writes the current test (the table's ensayo_actual) into fichero, replacing it only once
// the new text is complete. False, with the reason in *error, when nothing was written.

bool ExportarVelocidad(PisoEnsayos &n, const QString &fichero, QString *error = nullptr);
bool ExportarPotencia(PisoEnsayos &n, const QString &fichero, QString *error = nullptr);
// One row per evaluated sample: time, speed, engine speed, power, torque and the test's other
// channels; a header row names the columns with their units. UTF-8, point decimals.
bool ExportarCSV(PisoEnsayos &n, const QString &fichero, QString *error = nullptr);

} // namespace qx4
