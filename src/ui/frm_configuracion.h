// The configuration dialog: benches with their roller and unit data, test options, units,
// language, printing options and the curve colours, in three tabs. What it decides lives in
// app/configuracion; the dialog binds the controls to it.
#pragma once

#include "app/configuracion.h"

#include <QColor>
#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace qx4 {

class Nucleo;

class frmConfiguracion : public QDialog {
    Q_OBJECT
public:
    frmConfiguracion(Nucleo &n, QWidget *parent = nullptr);
    ~frmConfiguracion() override;

    // The colour choice (the system's colour dialog); an invalid colour means cancelled.
    // Tests put their own here.
    std::function<QColor(const QColor &actual)> elegir_color;

    // Form_Load: every control filled from the settings and the benches.
    void Cargar();
    const Bancos &bancos() const { return bancos_; }

Q_SIGNALS:
    // A language was chosen: its texts are loaded; every open window must show them.
    void IdiomaCambiado();

private:
    void Construir();
    QWidget *ConstruirBanco();
    QWidget *ConstruirOpciones();
    QWidget *ConstruirColores();
    void Conectar(); // the controls' handlers
    void AplicarIdioma();
    void LlenarColores();
    DatosBanco DatosDeControles() const;
    void MostrarBanco(const DatosBanco &d);
    // The bench's section written from the controls (only with boxes the evaluation can use).
    void GuardarBanco();
    void cmbBanco_Click(int index);
    void cmbBanco_Validate();
    void cmdAnadir_Click();
    void cmdEliminar_Click();
    void txtInercia_LostFocus();
    void optUnidades_Click();
    void grd_DblClick(int fila, int col);
    void ElegirColorCelda(QTableWidget *t, int fila, int col);
    void cmdGrabarColor_Click();
    void cmdGrabar_Click();
    void cmdReset_Click();
    void cmdAceptar_Click();
    void cmbIdioma_Click();

    Nucleo &n;
    Bancos bancos_;
    bool cargando = false;

    QTabWidget *pestana = nullptr;
    QComboBox *cmbBanco = nullptr, *cmbPrescalar = nullptr, *cmbPot = nullptr, *cmbIdioma = nullptr;
    QComboBox *cmbColumna = nullptr, *cmbSalto = nullptr, *cmbNorma = nullptr;
    QLineEdit *txtDiametro = nullptr, *txtInercia = nullptr, *txtDientes = nullptr;
    QLineEdit *txtFiltroA = nullptr, *txtFiltroV = nullptr, *txtMaxEnsayo = nullptr, *txtRPMini = nullptr;
    QRadioButton *optPar[2] = {}, *optVehiculo[2] = {}, *optUnidades[2] = {};
    QCheckBox *chkLoadCell = nullptr, *chkLogo = nullptr, *chkApaisado = nullptr, *chkprint_colors = nullptr;
    QCheckBox *chkInicioAuto = nullptr, *chkParadaAuto = nullptr, *chkWarm = nullptr, *chkCeroRetardo = nullptr;
    QPushButton *cmdAnadir = nullptr, *cmdEliminar = nullptr, *cmdGrabar = nullptr;
    QPushButton *cmdGrabarColor = nullptr, *cmdReset = nullptr, *cmdAceptar = nullptr;
    QTableWidget *grd = nullptr;
    QTableWidget *grdImpresion = nullptr; // the printed chart's colours
};

} // namespace qx4
