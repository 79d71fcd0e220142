// The live test screen: dials, thermometers and readouts of the unit's live values while the
// engine warms up, and the data of the coming test. Opened by the first press of the run toggle.
#pragma once

#include "link/pantalla_gauge.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qx4 {

class Nucleo;
class Repintado;
class VentanasRun;

class frmGauge : public QDialog {
    Q_OBJECT
public:
    frmGauge(Nucleo &n, VentanasRun &v, QWidget *padre = nullptr);
    ~frmGauge() override;

    // Load: the controls from the settings.
    void Cargar();
    // Activation: the first refresh, the warm-up message when due, the stream asked for.
    void Activar();
    // The frame decoder's call-out: counted now, painted at the screen's pace.
    void Actualizar();
    // Closed by the run control (the run starts): no call back into it.
    void CerrarDesdeNucleo();
    // The globals from the boxes; false (with a message) when a box holds a value out of range.
    bool TomarCajas();
    // One repaint of the instruments from the current values (the paced half of Actualizar).
    void Pintar();

    RefrescoGauge refresco;
    Repintado *repintado = nullptr;

    QWidget *relKMH = nullptr, *relRPM = nullptr, *termo1 = nullptr, *termo2 = nullptr;
    QLabel *lblPOT = nullptr, *lblPAR = nullptr, *lblPOTname = nullptr, *lblPARname = nullptr;
    std::array<QLabel *, LecturasGauge::kTemps> lblTemp{}, lblTempName{};
    std::array<QLabel *, LecturasGauge::kExtras> lblCH{}, lblCHname{};
    QLineEdit *txtNombreEnsayo = nullptr, *txtComentario = nullptr, *txtInerciaEq = nullptr, *txtWeight = nullptr;
    QLineEdit *txtTemp = nullptr, *txtHumedad = nullptr, *txtPresion = nullptr, *txtRatio = nullptr;
    QLabel *lblTempUnidad = nullptr, *lblPresionUnidad = nullptr;
    QComboBox *cmbCC = nullptr, *cmbRPM = nullptr;
    std::array<QRadioButton *, 3> optPinza{};
    QCheckBox *chkSimular = nullptr, *chkBorrar = nullptr;
    QPushButton *cmdComments = nullptr, *cmdEmpezar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    struct Medidas;
    void Construir();
    QLayout *ConstruirInstrumentos(const Medidas &m);
    QLayout *ConstruirFicha(const Medidas &m);
    QWidget *ConstruirPanel(const Medidas &m, QButtonGroup *&grupo);
    void Conectar(QButtonGroup *grupo); // the controls' handlers
    void cmdEmpezar_Click();
    void optPinza_Click(int index);
    void txtRatio_Validar();
    void cmbCC_Validar();
    void Campo_Salir(CampoGauge campo, QLineEdit *box);
    void RellenarCajas();
    void Descargar();
    void AbrirRelacion();
    void Aviso(const QString &texto);

    Nucleo &n;
    VentanasRun &v;
    bool descargado_ = false;
    bool validando_ = false;
};

} // namespace qx4
