#include "ui/ventanas.h"

#include "ui/frm_canales.h"
#include "ui/frm_impresora.h"
#include "ui/frm_main.h"

#include <QAction>
#include <QPointer>
#include <memory>

namespace qx4 {

void InstalarVentanasInforme(frmMain &w)
{
    if (QAction *a = w.Accion(QStringLiteral("mnPreview")))
        QObject::connect(a, &QAction::triggered, &w, [&w] { ImprimirInforme(w.nucleo(), true, &w); });
    if (QAction *a = w.Accion(QStringLiteral("mnImprimir")))
        QObject::connect(a, &QAction::triggered, &w, [&w] { ImprimirInforme(w.nucleo(), false, &w); });

    // "Ver canales" shows the view with its check mark, and closes it again; closing the
    // window clears the mark.
    QAction *ver = w.Accion(QStringLiteral("mnVerCanales"));
    if (!ver)
        return;
    ver->setCheckable(true);
    auto ventana = std::make_shared<QPointer<frmCanales>>();
    QObject::connect(ver, &QAction::toggled, &w, [&w, ver, ventana](bool marcado) {
        QPointer<frmCanales> &f = *ventana;
        if (!marcado) {
            if (f)
                f->close();
            return;
        }
        if (f)
            return;
        auto configurar = [&w] {
            if (QAction *c = w.Accion(QStringLiteral("mnConfigurarCanales")))
                c->trigger();
        };
        f = new frmCanales(w.nucleo(), configurar, &w);
        QObject::connect(f, &frmCanales::Cerrada, ver, [ver] {
            const QSignalBlocker b(ver);
            ver->setChecked(false);
        });
        f->show();
    });
}

} // namespace qx4
