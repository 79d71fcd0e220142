// The receiver, the frame decoder and the power step (no drawing) on a recorded pull, against
// the link's maximum of 3840 frames per second (115200 baud, 10 bits a byte, 3 bytes a frame).
#include "bench_principal.h"
#include "app/core.h"
#include "base/settings_store.h"
#include "compute/proceso.h"
#include "runs/resumen_fila.h"
#include "compute/units.h"
#include "link/frame_decoder.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "runs/test_table.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace qx4;

namespace {

// Builds a synthetic pull as raw three-byte frames before the clock starts, then times the
// receiver taking the whole buffer in one call per iteration. The fixture starts a core, lets it
// identify a unit of type 1 or 4 through the same receiver, and opens a run with drawing off.
// Later passes continue that run, so its sample counters are rewound between them.
constexpr double kTramasMaxLink = 115200.0 / 10 / 3;

// Appends a selector character and the value, low byte first. Channels from 4 up map to letters:
// 13 gives 13 - 4 + 65 = 74, 'J'. A raw value of 600 (0x0258) goes out as 0x58, 0x02; bits above
// 16 are dropped.
void Trama(QByteArray &b, int canal, int raw)
{
    char sel = canal == 0 ? '0' : canal == 1 ? '1' : canal == 40 ? '!' : char(canal - 4 + 65);
    b.append(sel);
    b.append(char(raw & 0xff));
    b.append(char((raw >> 8) & 0xff));
}

// Roller rpm over a pull: up from 300 to 3000 and down again, in `n` samples.
double Velocidad(int k, int n)
{
    // Both branches give 3000 at x = 0.7, so the speed has no jump there. It never falls below
    // 300, which keeps the divisions by it finite.
    const double x = double(k) / n;
    return x < 0.7 ? 300 + 2700 * x / 0.7 : 3000 - 1500 * (x - 0.7) / 0.3;
}

struct Bancada {
    // Members are destroyed in reverse order: the core goes before the settings it was given, and
    // the directory goes last.
    QTemporaryDir dir;
    std::unique_ptr<AlmacenAjustes> ajustes;
    std::unique_ptr<Nucleo> n;
    QByteArray flujo;
    int64_t tramas = 0;

    explicit Bancada(int tipo)
    {
        ajustes = std::make_unique<AlmacenAjustes>(dir.filePath(QStringLiteral("s.ini")));
        n = std::make_unique<Nucleo>(QStringLiteral(QX4_DATA_DIR), *ajustes);
        n->Arrancar({QString(), false});
        n->g.path = dir.path();
        n->g.canales = QStringLiteral("01ABJ");
        n->g.maxensayo = 2000000;
        n->g.puerto_abierto = -1;
        n->decodificador->dibujar = false;
        const QByteArray id = tipo == 4 ? QByteArray("%QX-4\r%V-04\r") : QByteArray("%QX-1\r");
        n->enlace->Recibir(id.constData(), id.size());
        MapaCanales(n->canal, n->g.canales);
        n->tabla->AnadirEnsayo(QDir(n->g.path).filePath(QStringLiteral("B.qx4")));
        qx4::InicioProcesoFila(*n);
        n->g.grabando = -1;
        n->decodificador->estado().saltar_interpolacion = false;

        // Ten seconds of a pull, as the unit sends it.
        const int32_t k = n->unidades->constanteRPM;
        if (tipo == 1) {
            const int muestras = 500;
            for (int i = 0; i < muestras; ++i) {
                const double v = Velocidad(i, muestras);
                Trama(flujo, 0, int(std::lround(k / v)));
                for (int e = 0; e < 4; ++e)
                    Trama(flujo, 1, int(v * 0.245));
                Trama(flujo, 4, 600);
                Trama(flujo, 5, 620);
                Trama(flujo, 13, 900);
                tramas += 8;
            }
        } else {
            const int muestras = 2000;
            const double reloj = 3686400, pulsos = 4, dientes_por_pulso = 110.0 / 16;
            for (int i = 0; i < muestras; ++i) {
                const double v = Velocidad(i, muestras);
                // At 300 rpm, 5 turns/s x 6.875 = 34.375 pulses/s, so 4 pulses last 428963 clock
                // ticks. Channel 10 carries the low 16 bits, 35747, and channel 11 carries 4 x 256
                // + 6 = 1030: the pulse count above the remaining high bits.
                const auto cuenta = uint32_t(std::lround(pulsos / (v / 60 * dientes_por_pulso) * reloj));
                Trama(flujo, 10, int(cuenta & 0xffff));
                Trama(flujo, 11, (int(pulsos) << 8) | int((cuenta >> 16) & 0xff));
                Trama(flujo, 1, int(v * 2.45));
                Trama(flujo, 4, 600);
                Trama(flujo, 5, 620);
                Trama(flujo, 13, 900);
                tramas += 6;
            }
        }
    }
    // Keeps the run inside its matrix between iterations.
    void Rebobinar()
    {
        // Checked only between passes, so the margin of 100000 has to exceed what one pass can
        // add; the longer stream has 12000 frames.
        if (n->vivo().muestra_rodillo > n->g.maxensayo - 100000 || n->vivo().muestra_actual > n->g.maxensayo - 100000) {
            n->decodificador->estado().muestra_actual = 0;
            n->decodificador->estado().muestra_rodillo = 0;
        }
    }
};

void BM_Enlace(benchmark::State &state)
{
    Bancada b(int(state.range(0)));
    const QByteArray &f = b.flujo;
    for (auto _ : state) {
        b.n->enlace->Recibir(f.constData(), f.size());
        b.Rebobinar();
    }
    if (!b.n->g.grabando)
        state.SkipWithError("the run stopped during the benchmark");
    const double tramas = double(b.tramas) * double(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(tramas, benchmark::Counter::kIsRate);
    // Dividing by the link's maximum makes 1.0 mean just keeping up with a saturated line.
    state.counters["x_link_max"] = benchmark::Counter(tramas / kTramasMaxLink, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_Enlace)->Arg(1)->Arg(4)->ArgName("type")->Unit(benchmark::kMillisecond);
int main(int argc, char **argv) { return qx4bench::CorrerBenchmarks(argc, argv); }
