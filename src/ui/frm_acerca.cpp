/*
 * Builds the about box in its constructor and runs it modally from Mostrar. The widgets belong to
 * the dialog through their parents, and the dialog lives on the stack of Mostrar, so all of it is
 * gone when the box closes. The texts in the user's language are put in at the end, once the
 * tagged widgets exist.
 */
#include "ui/frm_acerca.h"
#include "ui/rotulo.h"

#include "app/core.h"
#include "base/textos.h"
#include "base/version.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qx4 {

frmAcerca::frmAcerca(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmAcerca"));
    setWindowTitle(QStringLiteral("Veltramox QX-4"));
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    // Set before the children are made: they inherit it, and the version label scales from it. A
    // 10 point font becomes 14 here and 22.4 in that label.
    setFont(f);

    fraVersion = new QGroupBox(QStringLiteral("VELTRAMOX QX-4 V") + VersionPrograma() + QStringLiteral("  (")
                                   + QStringLiteral("FEB-9-2005") + QStringLiteral(")"),
                               this);
    fraVersion->setObjectName(QStringLiteral("fraVersion"));
    lblVersion = new QLabel(QStringLiteral("VERSION ") + VersionPrograma(), fraVersion);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont grande = lblVersion->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    lblVersion->setFont(grande);
    // The build, as --version prints it: shown when it names the commit the program was made from.
    lblCompilacion = new QLabel(VersionCompleta(), fraVersion);
    lblCompilacion->setObjectName(QStringLiteral("lblCompilacion"));
    lblCompilacion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without a commit the label is still created, only hidden, so the pointer stays valid.
    lblCompilacion->setVisible(!CommitPrograma().isEmpty());
    lblTituloDistribuidor = ConTag(new QLabel(QStringLiteral("Authorized distributor:"), fraVersion), txt::kLblTituloDistribuidor);
    lblTituloDistribuidor->setObjectName(QStringLiteral("lblTituloDistribuidor"));
    lblDistribuidor = new QLabel(n.g.distribuidor, fraVersion);
    lblDistribuidor->setObjectName(QStringLiteral("lblDistribuidor"));
    // The default format would guess at rich text and could take part of the name for markup.
    lblDistribuidor->setTextFormat(Qt::PlainText); // a setting, shown as it stands
    lblDistribuidor->setWordWrap(true);
    // Heading and name show or hide together, so no heading is left without a name.
    const bool hay = !n.g.distribuidor.isEmpty();
    lblTituloDistribuidor->setVisible(hay);
    lblDistribuidor->setVisible(hay);

    auto *v = new QVBoxLayout(fraVersion);
    v->addWidget(lblVersion, 0, Qt::AlignHCenter);
    v->addWidget(lblCompilacion, 0, Qt::AlignHCenter);
    v->addSpacing(12);
    v->addWidget(lblTituloDistribuidor);
    v->addWidget(lblDistribuidor);

    cmdAceptar = ConTag(new QPushButton(QStringLiteral("&Aceptar"), this), txt::kCmdAceptar);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdAceptar);
    auto *l = new QVBoxLayout(this);
    l->addWidget(fraVersion);
    l->addLayout(b);
    // Must follow the creation of every ConTag widget; one added below this line would keep its
    // built-in text.
    AplicarTextos(n.idioma, this);
    setMinimumWidth(420);
}

// Blocks until the box is closed.
void frmAcerca::Mostrar(Nucleo &n, QWidget *parent)
{
    frmAcerca w(n, parent);
    w.exec();
}

} // namespace qx4
