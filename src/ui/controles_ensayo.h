// What the run screens share: the gauge library loaded once, a plain numeric readout that
// stands in for a dial or a thermometer when the library is missing, and the repaint pacing.
#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace qx4 {

class Nucleo;

// libqxgauge from the program's folder, loaded on first use and kept for the program's life.
class BibliotecaGauge {
public:
    // A control of class "QXgauge.reloj" or "QXgauge.termo" on padre, named nombre; when the
    // library cannot be had, a plain readout with the same properties, and the user is told
    // once (after the current event, so no message box opens inside a receive handler).
    static QWidget *Crear(Nucleo &n, const char *clase, QWidget *padre, const QString &nombre);
    // True when the library of this folder loaded and has qxgauge_create.
    static bool Disponible(const QString &carpeta, QString *error = nullptr);
    // Whether a missing library has been reported (tests look at it).
    static bool &Avisado();
};

// The dial's and the thermometer's properties over two big labels: the caption with its unit,
// and the value (with the second readout of a dial beside it).
class LecturaSimple : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float Value READ value WRITE setValue USER true)
    Q_PROPERTY(float Max READ maximum WRITE setMaximum)
    Q_PROPERTY(QString Texto0 READ texto0 WRITE setTexto0)
    Q_PROPERTY(QString Texto1 READ texto1 WRITE setTexto1)
    Q_PROPERTY(QString Value1 READ value1 WRITE setValue1)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    LecturaSimple(bool termo, QWidget *padre);
    float value() const { return valor_; }
    void setValue(float v);
    float maximum() const { return max_; }
    void setMaximum(float m) { max_ = m; }
    QString texto0() const { return texto0_; }
    void setTexto0(const QString &t);
    QString texto1() const { return texto1_; }
    void setTexto1(const QString &t);
    QString value1() const { return valor1_; }
    void setValue1(const QString &t);
    QString caption() const { return caption_; }
    void setCaption(const QString &t);

private:
    void Rotular();
    bool termo_;
    float valor_ = 0, max_ = 1000;
    QString texto0_, texto1_, valor1_, caption_;
    QLabel *titulo_, *numero_, *segundo_;
};

// Paces a screen's repaints: Pedir() may come thousands of times a second (from inside the
// receive handler); the work runs at most once per intervalo, after the current event.
class Repintado : public QObject {
public:
    static constexpr int kIntervaloMs = 16;
    Repintado(QObject *padre, std::function<void()> trabajo);
    void Pedir();
    int64_t pedidos = 0, pintados = 0;

private:
    std::function<void()> trabajo_;
    QTimer timer_;
    QElapsedTimer ultimo_;
};

// The road speed and engine speed dials of the live screen and the running-test window: their
// captions, scales and unit labels.
void RotularDiales(Nucleo &n, QWidget *relKMH, QWidget *relRPM);

// Fonts of the run screens: read from the vehicle, a metre away.
QFont FuenteGrande(int pixeles, bool negrita = true);
// A label for a value: big, bold, on a dark panel.
QLabel *NuevaLectura(QWidget *padre, const QString &nombre, int pixeles);

} // namespace qx4
