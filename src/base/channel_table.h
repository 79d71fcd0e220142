// The unit's channels: code, name, unit, limit, scale and decimals per channel number 0..40,
// read from channels.ini in the program's folder, and the map of the channels a test records.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace qx4 {

class AlmacenAjustes;

constexpr int kMaxCanales = 41; // channel numbers 0..40

struct TablaCanales {
    std::array<QString, kMaxCanales> codigo_canal, nombre_canal, unidad_canal;
    std::array<float, kMaxCanales> vmax_canal{}, factor_canal{};
    std::array<int16_t, kMaxCanales> opcion_canal{};
    std::array<bool, kMaxCanales> canal_presente{};
    std::array<int16_t, kMaxCanales> columna_canal{};
    std::array<float, kMaxCanales> valor_canal{};
    int num_canales = 0; // lines read minus one

    // Channel numbers of the codes with a fixed role, -1 when the file has no such code.
    int linea_canal0 = -1, linea_canal1 = -1, linea_canal2 = -1, linea_canal3 = -1;
    int linea_canalA = -1, linea_canalI = -1, linea_canalJ = -1;
    // Their columns in the sample matrix, -1 when not recorded.
    int columna_canalA = -1, columna_canalI = -1, columna_canalJ = -1;

    TablaCanales() { columna_canal.fill(-1); }

    // Decimals configured for the channel with a code ("2" power, "3" torque ...); 0 if none.
    int Decimales(int linea) const
    {
        return (linea >= 0 && linea < kMaxCanales) ? opcion_canal[linea] : 0;
    }
    // Number of the channel with this code, -1 when none.
    int LineaDeCodigo(const QString &codigo) const;
};

struct ResultadoCanales {
    bool ok = false;
    QString mensaje; // what to tell the user when ok is false
};

// Reads the channel file. A missing file gives the message "file: CHANNELS.INI not found!".
// Lines beyond channel 40 are not read; each line is bounded.
ResultadoCanales LeerCanales(TablaCanales &t, const QString &fichero, const AlmacenAjustes &store);

// The file lines as the channel editor saves them: every field followed by "|".
QString LineaCanal(const TablaCanales &t, int canal);
bool EscribirCanales(const TablaCanales &t, const QString &fichero, AlmacenAjustes &store,
                     QString *error);

// Marks the channels whose code occurs in codigos as present and gives each its matrix column
// (column 0 is the roller; the others follow in channel order). Returns the number of columns.
int MapaCanales(TablaCanales &t, const QString &codigos);

} // namespace qx4
