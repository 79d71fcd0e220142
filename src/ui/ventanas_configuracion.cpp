#include "ui/ventanas.h"

#include "app/configuracion.h"
#include "app/core.h"
#include "plot/herramientas_muestras.h"
#include "ui/frm_conf_canales.h"
#include "ui/frm_configuracion.h"
#include "ui/frm_histo.h"
#include "ui/frm_main.h"
#include "ui/frm_tools.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QShortcut>

namespace qx4 {

namespace {

// The setup windows of one main window: each opened on first use, one at a time.
class VentanasConfiguracion : public QObject {
public:
    VentanasConfiguracion(frmMain &w) : QObject(&w), w(w), herramientas(w.nucleo()) {}

    // The chosen language on every open window.
    void TextosEnTodas()
    {
        w.RefrescarTextos();
        for (QWidget *v : QApplication::topLevelWidgets())
            if (v != &w)
                AplicarTextos(w.nucleo().idioma, v);
    }

    void Configuracion()
    {
        if (configuracion) {
            configuracion->raise();
            return;
        }
        configuracion = new frmConfiguracion(w.nucleo(), &w);
        configuracion->setAttribute(Qt::WA_DeleteOnClose);
        connect(configuracion, &frmConfiguracion::IdiomaCambiado, this, &VentanasConfiguracion::TextosEnTodas);
        // Whether accepted or not: benches, colours and the language are already in memory.
        connect(configuracion, &QDialog::finished, this, [this] {
            DespuesDeConfiguracion(w.nucleo());
            TextosEnTodas();
            w.RefrescarTabla();
            w.RedibujarTodo();
            w.RedibujarTodo();
        });
        // Window-modal without a nested loop: the serial link goes on meanwhile.
        configuracion->open();
    }

    void Canales()
    {
        if (canales) {
            canales->raise();
            return;
        }
        canales = new frmConfCanales(w.nucleo(), &w);
        canales->setAttribute(Qt::WA_DeleteOnClose);
        canales->open();
    }

    void Tools()
    {
        Nucleo &n = w.nucleo();
        if (n.g.ocupado || n.g.grabando)
            return;
        if (!tools) {
            tools = new frmTools(n, &w);
            tools->redibujar = [this] { w.RedibujarTodo(); };
        }
        tools->show();
        tools->raise();
        tools->activateWindow();
    }

    void Histograma()
    {
        if (histo) {
            histo->raise();
            return;
        }
        histo = new frmHisto(w.nucleo(), &w);
        histo->setAttribute(Qt::WA_DeleteOnClose);
        histo->open();
    }

    void Recalcular()
    {
        herramientas.RecalcularRPM();
        w.RefrescarTabla();
        w.RedibujarTodo();
    }

    void Filtrar(QAction *a)
    {
        herramientas.FiltrarEncendido();
        if (a) {
            a->setCheckable(true);
            a->setChecked(herramientas.mnFiltrar_checked);
        }
        w.RefrescarTabla();
        w.RedibujarTodo();
    }

    frmMain &w;
    HerramientasMuestras herramientas;
    QPointer<frmConfiguracion> configuracion;
    QPointer<frmConfCanales> canales;
    QPointer<frmTools> tools;
    QPointer<frmHisto> histo;
};

} // namespace

void InstalarVentanasConfiguracion(frmMain &w)
{
    auto *v = new VentanasConfiguracion(w);
    v->setObjectName(QStringLiteral("ventanasConfiguracion"));
    auto enlazar = [&](const char *nombre, auto accion) {
        if (QAction *a = w.Accion(QString::fromLatin1(nombre)))
            QObject::connect(a, &QAction::triggered, v, accion);
    };
    enlazar("mnConfiguracion", [v] { v->Configuracion(); });
    enlazar("mnConfigurarCanales", [v] { v->Canales(); });
    enlazar("mnHistograma", [v] { v->Histograma(); });
    enlazar("mnRecalcular", [v] { v->Recalcular(); });
    QAction *filtrar = w.Accion(QStringLiteral("mnFiltrar"));
    enlazar("mnFiltrar", [v, filtrar] { v->Filtrar(filtrar); });
    // mnEncendido (Ctrl+E) is a hidden item that does nothing.
    // Ctrl+Z: the main window's hidden "mnTools" action when it has one, else a shortcut of ours.
    if (w.Accion(QStringLiteral("mnTools"))) {
        enlazar("mnTools", [v] { v->Tools(); });
    } else {
        auto *ctrlZ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &w);
        ctrlZ->setObjectName(QStringLiteral("atajoTools"));
        QObject::connect(ctrlZ, &QShortcut::activated, v, [v] { v->Tools(); });
    }
}

} // namespace qx4
