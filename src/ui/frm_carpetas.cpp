/*
 * Lets the user pick the folder with the tests, by drive or in a tree, and make new sub-folders
 * there. Tree, drive list and file list are kept in step around carpeta_, the folder now chosen: a
 * drive choice, a new folder and the start folder pass through IrA, while a click in the tree sets
 * carpeta_ directly. Elegir runs the dialog and hands the folder back only when it was accepted.
 */
#include "ui/frm_carpetas.h"
#include "ui/rotulo.h"

#include "app/core.h"
#include "base/textos.h"
#include "runs/test_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

namespace qx4 {

frmCarpetas::frmCarpetas(Nucleo &nucleo, QWidget *parent) : QDialog(parent), n(nucleo)
{
    setObjectName(QStringLiteral("frmCarpetas"));
    setWindowTitle(QStringLiteral("Elija una carpeta con ensayos (*.qx4)"));
    setProperty("Tag", txt::kFrmCarpetas);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    setFont(f);

    unidad = new QComboBox(this);
    unidad->setObjectName(QStringLiteral("unidad"));
    for (const QFileInfo &d : QDir::drives())
        unidad->addItem(QDir::toNativeSeparators(d.absoluteFilePath()));

    modelo_ = new QFileSystemModel(this);
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modelo_->setRootPath(QString());
    carpetas = new QTreeView(this);
    carpetas->setObjectName(QStringLiteral("carpetas"));
    carpetas->setModel(modelo_);
    carpetas->setHeaderHidden(true);
    carpetas->setSortingEnabled(true);
    carpetas->sortByColumn(0, Qt::AscendingOrder);
    // Column 0 has the folder's name; the file model's other columns, such as size and date, are
    // of no use here.
    for (int c = 1; c < modelo_->columnCount(); ++c)
        carpetas->hideColumn(c);

    ficheros = new QListWidget(this);
    ficheros->setObjectName(QStringLiteral("ficheros"));
    // The file list is only for looking at, so it takes no part in the Tab order.
    ficheros->setFocusPolicy(Qt::NoFocus);

    txtNuevo = new QLineEdit(this);
    txtNuevo->setObjectName(QStringLiteral("txtNuevo"));
    QPalette blanco = txtNuevo->palette();
    blanco.setColor(QPalette::Base, Qt::white);
    blanco.setColor(QPalette::Text, Qt::black);
    txtNuevo->setPalette(blanco);
    cmdCrear = ConTag(new QPushButton(QStringLiteral("&Crear"), this), txt::kCmdCrear);
    cmdCrear->setObjectName(QStringLiteral("cmdCrear"));
    // Crear must not become the button that Enter presses; that is Aceptar, the default.
    cmdCrear->setAutoDefault(false);
    cmdAceptar = ConTag(new QPushButton(QStringLiteral("&Aceptar"), this), txt::kCmdAceptar);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);

    auto *l = new QGridLayout(this);
    l->addWidget(unidad, 0, 0);
    l->addWidget(carpetas, 1, 0);
    l->addWidget(ficheros, 0, 1, 2, 1);
    l->addWidget(txtNuevo, 2, 0);
    l->addWidget(cmdCrear, 2, 1);
    l->addWidget(cmdAceptar, 3, 1);
    l->setRowStretch(1, 1);
    l->setColumnStretch(0, 3);
    l->setColumnStretch(1, 2);
    resize(760, 520);

    // textActivated comes only from the user's choice, so IrA may set the drive list itself
    // without being called again from here.
    connect(unidad, &QComboBox::textActivated, this, [this](const QString &d) { IrA(d); });
    connect(carpetas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &i) {
                carpeta_ = modelo_->filePath(i);
                RefrescarFicheros();
            });
    connect(cmdCrear, &QPushButton::clicked, this, &frmCarpetas::Crear);
    // Enter in the new-folder box makes the folder rather than closing the chooser.
    txtNuevo->installEventFilter(this);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        // The one place that clears Cancel: Esc and the window's close button leave it true.
        Cancel = false;
        accept();
    });

    AplicarTextos(n.idioma, this);
    Cancel = true;
    // A test folder that is not set, or no longer exists, gives way to the program's current
    // directory.
    const QString inicio = !n.g.path.isEmpty() && QFileInfo(n.g.path).isDir() ? n.g.path : QDir::currentPath();
    IrA(inicio);
}

bool frmCarpetas::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtNuevo && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Returning true stops the key here; passed on, it would reach the dialog and press
            // the default button.
            Crear();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

QString frmCarpetas::Carpeta() const { return QDir::toNativeSeparators(carpeta_); }

// Chooses a folder in the tree and brings the file and drive lists into line. A path that is no
// folder, or that the model does not know, changes nothing.
void frmCarpetas::IrA(const QString &carpeta)
{
    const QString p = QDir::cleanPath(QDir(carpeta).absolutePath());
    if (!QFileInfo(p).isDir())
        return; // a drive with no medium: the list stays where it was
    const QModelIndex i = modelo_->index(p);
    if (!i.isValid())
        return;
    carpetas->setCurrentIndex(i);
    carpetas->scrollTo(i);
    carpetas->expand(i);
    // The tree reports a change only when its current item really changes. Setting the folder and
    // refreshing here also covers a folder that was current already, as after Crear.
    carpeta_ = p;
    RefrescarFicheros();
    // The drive list follows: the drive the folder is on.
    int mejor = -1;
    // The longest drive path that begins the folder's path wins, and the first one on a tie.
    // "d:/ensayos" matches "D:/" and not "C:/", as case is ignored. Starting at -1 lets the first
    // match count whatever its length.
    qsizetype largo = -1;
    for (int k = 0; k < unidad->count(); ++k) {
        const QString d = QDir::fromNativeSeparators(unidad->itemText(k));
        if (p.startsWith(d, Qt::CaseInsensitive) && d.size() > largo) {
            mejor = k;
            largo = d.size();
        }
    }
    if (mejor >= 0)
        unidad->setCurrentIndex(mejor);
}

void frmCarpetas::RefrescarFicheros()
{
    ficheros->clear();
    // With no folder chosen the list stays empty.
    if (carpeta_.isEmpty())
        return;
    const QStringList f = QDir(carpeta_).entryList({QStringLiteral("*.qx4"), QStringLiteral("*.QX4")},
                                                   QDir::Files, QDir::Name | QDir::IgnoreCase);
    ficheros->addItems(f);
}

void frmCarpetas::Crear()
{
    const ResultadoCarpeta r = CrearSubcarpeta(carpeta_, txtNuevo->text());
    if (!r.ok)
        return; // nothing happens, as with a folder the system refuses
    // The box is emptied only after success, so a refused name stays there to be corrected.
    n.Aviso(txt::kMsgFolderMade, Icono::Informacion);
    txtNuevo->clear();
    IrA(carpeta_);
}

// carpeta is written only on acceptance; after a cancel the caller's value is as it was.
bool frmCarpetas::Elegir(Nucleo &n, QWidget *parent, QString &carpeta)
{
    frmCarpetas w(n, parent);
    w.exec();
    if (w.Cancel)
        return false;
    carpeta = w.Carpeta();
    return true;
}

} // namespace qx4
