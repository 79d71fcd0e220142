// What the run screens show and take, worked out without widgets: the readouts of a live
// screen refresh, the checks of its input boxes, and the figures of the ratio test. The windows
// only copy these onto their controls, so the rules are tested headless.
#pragma once

#include <QString>
#include <array>

namespace qx4 {

class PisoEnlace;

// One refresh of the live test screen.
struct LecturasGauge {
    float kmh = 0; // relKMH.Value: road speed, whole units
    float rpm = 0; // relRPM.Value: engine rpm
    // The readouts below were worked out on this refresh (every few refreshes, see Llamada).
    bool completo = false;
    QString kmh_texto; // relKMH.Value1: roller rpm
    bool ratio_nuevo = false;
    QString ratio_texto; // relRPM.Value1: engine rpm per road speed, when the road speed exceeds 10
    QString pot, par;    // lblPOT, lblPAR
    static constexpr int kTemps = 5, kExtras = 8;
    std::array<int, kTemps> temp_canal{};  // channel of lblTemp(k + 1), -1 none
    std::array<QString, kTemps> temp;      // its text ("" when the channel is absent)
    float termo1 = 0, termo2 = 0;
    std::array<int, kExtras> ch_canal{};   // channel of lblCH(k + 1), -1 none
    std::array<QString, kExtras> ch;
};

// The refresh pace of the live screen: the dials on every call, the rest every
// muestras_por_segundo / 5 calls, and on every call while no channel list was received.
class RefrescoGauge {
public:
    explicit RefrescoGauge(PisoEnlace &n) : n(n) {}
    // One call-out of the frame decoder or of the poll cycle.
    void Llamada();
    // What the screen shows now; the full set when it is due (it then stops being due).
    LecturasGauge Lecturas();
    // The channels behind the temperature and extra readouts, -1 where none.
    static void CanalesLecturas(const PisoEnlace &n, std::array<int, LecturasGauge::kTemps> &temps,
                                std::array<int, LecturasGauge::kExtras> &extras);
    int llamadas = 0;
    bool completo_pendiente = true; // the first refresh after opening shows everything

private:
    PisoEnlace &n;
};

// The boxes of the live screen that hold a physical value.
enum class CampoGauge { Temperatura, Humedad, Presion, Peso, Inercia };

struct RangoCampo {
    double min, max; // in the unit the box shows
    QString unidad;
};

// The physical range of a box, in the unit it shows (ºC or ºF, mbar or inHg ...).
RangoCampo Rango(const PisoEnlace &n, CampoGauge campo);
QString NombreCampo(CampoGauge campo);
// Takes a box's text into its setting (temperature and pressure converted from the unit shown).
// Out of its range: false, the setting unchanged and *mensaje names the box and the range.
bool TomarCampo(PisoEnlace &n, CampoGauge campo, const QString &texto, QString *mensaje);
// The box's text from the setting: temperature, humidity, pressure and weight to 0.1.
QString TextoCampo(const PisoEnlace &n, CampoGauge campo);

constexpr float kRatioMaximo = 250;
// txtRatio: the ratio, at most 250 and not negative; the speed factors are worked out again.
float TomarRatio(PisoEnlace &n, const QString &texto);

// cmbRPM: the list index ("/4", "/3", "/2", "x1", "x2") for mulrpm; a value that is none of them
// selects "x1" and is reset to 1.
int IndiceMulRpm(float &mulrpm);
float MulRpmDeIndice(int indice);

// A displacement typed or chosen in cmbCC: cc3 and the equivalent inertia the inertia table
// gives for it (*inercia, the text for txtInerciaEq). A displacement beyond the table, negative
// or not a number is refused with *mensaje, and nothing changes.
bool TomarCilindrada(PisoEnlace &n, const QString &texto, QString *inercia, QString *mensaje);

// The ratio test.
struct LecturaRelacion {
    float rodillo = 0;   // relKMH.Value: roller rpm, whole
    QString velocidad;   // relKMH.Value1: road speed, whole
    QString ratio;       // lblRatio: "***" below 11 road speed units
};
LecturaRelacion LeerRelacion(const PisoEnlace &n, int ratio_rpm);
// The calculator: engine turns per wheel turn x 16.666666 / circumference in metres, or "***".
QString CalculadoraRelacion(const QString &num, const QString &longitud);
// The ratio that continuing takes from lblRatio: 70 when nothing was measured, at most 250.
float RatioMedido(const QString &lblRatio);

} // namespace qx4
