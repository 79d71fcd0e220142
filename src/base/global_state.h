// The program's settings record and its program-wide flags, with the loader and the writer
// of the settings store. Flags are held as the classic 16-bit integers (-1 or 1 true, 0 false)
// because the store gets exactly the number the variable or the check box holds.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace qx4 {

class AlmacenAjustes;

using Flag = int16_t;

// A menu item as data: the window shows what the core decides.
struct ItemMenu {
    bool existe = false;
    QString caption;
    bool checked = false;
    bool enabled = true;
};

struct GlobalState {
    // --- settings (loaded by CargarINI, written by GuardarINI) ---
    QString banco;
    float inercia_banco = 4.7f;
    int16_t dientes = 110;
    float diametro = 325;
    int16_t prescalar = 16;
    Flag vehiculo = -1;
    int16_t parmotor = -1;
    Flag loadcell = 1;
    float des = 1.01f;
    float ratio = 0;
    QString path;
    QString ensayo;
    QString comentario;
    float temperatura = 25, presion = 1000, humedad = 60;
    int16_t cc3 = -1;
    float ieq = 0;
    Flag monoensayo = -1;
    float mulrpm = 1;
    Flag colores_impresora = -1;
    int32_t maxensayo = 5000;
    int32_t memoria_mb = 2048; // budget of the listed tests' sample matrices
    int32_t ratio_rpm = 6000;
    int16_t commport = 2;
    int16_t escalapot = 0;
    float filtrov = 1, filtro = 1;
    Flag autoscale = -1;
    float MAX_SEC = 10, MAX_PAR = 10, MAX_POT = 10;
    int32_t MAX_RPM1 = 100, MIN_RPM1 = 0, MAX_RPM2 = 8000, MIN_RPM2 = 0, MAX_RPM_MOTOR = 7000;
    int32_t origen_x = 0;
    int32_t auto_rpm = 6000;
    Flag automatico = 0, parada = 0, warmup = -1, useclamp = -1;
    Flag perdidas = 0;
    QString canales = QStringLiteral("0");
    QString idioma = QStringLiteral("English");
    Flag imperial = 0;
    Flag logo = -1, apaisado = 0;
    std::array<QString, 7> columnas;
    int16_t rpm_step = 0;
    QString distribuidor; // about box, main/distribuidor
    // What shops compare with other benches by: the atmospheric correction standard
    // (menu/norma, "iso1585", "sae-j1349", "sae-j1349-2004", "din70020" or "sae-j607") and the zero-lag
    // evaluation of stored tests (menu/cero_retardo).
    QString norma = QStringLiteral("iso1585");
    Flag cero_retardo = 0;

    // --- main-window controls whose state the core reads and the store keeps ---
    int optX = -1;                        // selected X-axis option 0..2, -1 none
    int16_t chkNorma = 0, chkCilindrada = 0;
    int16_t chkPotencia = 1, chkPar = 1, chkRPM = 0, chkTermopar = 0, chkLambda = 0;
    std::vector<ItemMenu> mnCanal;        // item i is channel i

    // --- program-wide flags ---
    Flag ocupado = 0;
    Flag grabando = 0;
    Flag pantalla_gauge = 0;
    Flag puerto_abierto = 0;
    Flag ventana_modal = 0;
    Flag ventana_abierta = 0;
    Flag prueba_relacion = 0;
    Flag imprimiendo = 0;
    int32_t fila_comparacion_informe = 0; // the report's difference page against this row (0: none)
    QString clave_comparacion_informe;    // that row's test (its file, or its name): rows move
    Flag simular = 0;
    int16_t muestras_por_segundo = 50;
    double frecuencia_reloj = 921600;
    float pesoVehiculo = 0;
    int32_t ancho_pagina = 11900, alto_pagina = 16800; // twips

    GlobalState();
    // Start-up presets that come before the settings are read.
    void Presets();
};

// "SI" (exactly) or a number that is not 0 reads as true; anything else as false.
bool LeerSiNo(const QString &text);

// Loads every setting with its default, in the classic order; builds the port menu and ticks the
// channel menu. Sets ocupado while it works.
void CargarINI(GlobalState &g, const AlmacenAjustes &store);

// Writes the settings back; nothing while ocupado is set.
void GuardarINI(const GlobalState &g, AlmacenAjustes &store);

} // namespace qx4
