// The receiver and the frame decoder fed arbitrary bytes, with the run lifecycle reachable
// through the unit's button: framing must recover, indexes stay inside the tables, nothing
// crashes and nothing grows without bound.
#include "app/core.h"
#include "base/channel_table.h"
#include "base/settings_store.h"
#include "link/frame_decoder.h"
#include "link/run_control.h"
#include "link/serial_link.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// A channel table like the shipped one: codes 0, 1, 2, 3, A .. d and "!" for the unit.
qx4::TablaCanales TablaBase()
{
    qx4::TablaCanales t;
    const char *codigos = "0123ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcd!";
    for (int i = 0; i < qx4::kMaxCanales; ++i) {
        t.codigo_canal[size_t(i)] = QString(QLatin1Char(codigos[i]));
        t.nombre_canal[size_t(i)] = QStringLiteral("ch%1").arg(i);
        t.vmax_canal[size_t(i)] = i == 0 ? 6000 : 20000;
        t.factor_canal[size_t(i)] = i % 7 == 3 ? 0 : 1;
        t.opcion_canal[size_t(i)] = int16_t(i % 3);
    }
    t.num_canales = qx4::kMaxCanales - 1;
    t.linea_canal0 = 0;
    t.linea_canal1 = 1;
    t.linea_canal2 = 2;
    t.linea_canal3 = 3;
    t.linea_canalA = 4;
    t.linea_canalI = 12;
    t.linea_canalJ = 13;
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static qx4::AlmacenAjustes ajustes(dir.filePath(QStringLiteral("s.ini")));
    static const qx4::TablaCanales base = TablaBase();
    if (size < 2)
        return 0;
    // The first two bytes choose the unit and the state the bytes find.
    const uint8_t a = data[0], b = data[1];
    qx4::Nucleo n(dir.path(), ajustes);
    n.canal = base;
    n.g.path = dir.filePath(QStringLiteral("tests"));
    QDir().mkpath(n.g.path);
    n.g.ensayo = QStringLiteral("FUZZ");
    n.g.monoensayo = -1;
    n.g.maxensayo = 300;
    n.g.canales = QStringLiteral("01AJ");
    n.g.puerto_abierto = -1;
    n.decodificador->estado().tipo_equipo = int16_t(a & 7);
    if (a & 0x08) {
        n.g.muestras_por_segundo = 200;
        n.g.frecuencia_reloj = 3686400;
    }
    n.g.simular = (a & 0x10) ? -1 : 0;
    n.g.parada = (a & 0x20) ? -1 : 0;
    n.g.automatico = (a & 0x40) ? -1 : 0;
    n.g.ventana_modal = (b & 0x01) ? -1 : 0;
    n.g.prueba_relacion = (b & 0x02) ? -1 : 0;
    n.g.prescalar = int16_t((b & 0x04) ? 0 : 16);
    n.g.auto_rpm = (b & 0x08) ? 0 : 3000;
    n.g.mulrpm = (b & 0x10) ? 0.25f : 1.0f;
    n.enlace->trama.aviso_tipo = true;
    // Every press is far enough from the last one to count.
    double ahora = 0;
    n.control->reloj = [&ahora] { return ahora += 1; };
    n.control->ultima_pulsacion = -10;

    // Fed in pieces whose sizes come from the data itself, as reads would cut it.
    const char *p = reinterpret_cast<const char *>(data + 2);
    size_t resto = size - 2;
    size_t trozo = (b >> 5) + 1;
    while (resto > 0) {
        const size_t k = std::min(resto, trozo);
        n.enlace->Recibir(p, qsizetype(k));
        p += k;
        resto -= k;
        trozo = trozo * 7 % 61 + 1;
        if ((trozo & 15) == 0)
            n.enlace->TickRun();
    }
    n.enlace->TickRun();
    n.control->PararEnsayo();
    return 0;
}
