// Every window of the program, opened as the operator opens it (its menu item or key, in the real
// main window) on a 1366 x 768 screen, in English and in Spanish: every text, tooltip and title it
// shows is made of words of that language's file or of data, every control lies inside the
// screen, and no text is wider than the control that shows it.
#include "base/version.h"
#include "app/core.h"
#include "base/language.h"
#include "compute/units.h"
#include "link/run_control.h"
#include "runs/test_table.h"
#include "ui/traduccion_qt.h"
#include "ui_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QTreeView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

using namespace qx4;

namespace {

constexpr int kAncho = 1366, kAlto = 768;
constexpr int kEspera = 10000; // ms: bound of every wait for a window

// Words that are data, the same in every language: units, the product, the unit's channel
// codes and the serial ports, the letters of the dial scales.
const QStringList kPalabrasDato = {
    // units and quantities shown by their symbol
    QStringLiteral("RPM"), QStringLiteral("KMH"), QStringLiteral("MPH"), QStringLiteral("REL"),
    QStringLiteral("CV"), QStringLiteral("KW"), QStringLiteral("HP"), QStringLiteral("KGM"),
    QStringLiteral("KG"), QStringLiteral("FT"), QStringLiteral("LB"), QStringLiteral("mbar"),
    QStringLiteral("inHg"), QStringLiteral("cm"), QStringLiteral("kg"), QStringLiteral("Farenheit"),
    QStringLiteral("Ieq"), QStringLiteral("rpm"), QStringLiteral("kmh"),
    // the product, its version line, its file type and the ports
    QStringLiteral("VELTRAMOX"), QStringLiteral("Veltramox"), QStringLiteral("QX"), QStringLiteral("VERSION"),
    QStringLiteral("FEB"), QStringLiteral("qx"), QStringLiteral("COM"), QStringLiteral("txt"),
    // test names written by the fixture and the program
    QStringLiteral("TEST"), QStringLiteral("PULL"),
};

QStringList Palabras(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("\\p{L}{2,}"));
    QStringList out;
    for (auto it = re.globalMatch(t); it.hasNext();)
        out << it.next().captured();
    return out;
}

// The words a window of this language may show: those of the file's texts (not of the labels
// before the ";") and of the data.
QSet<QString> Vocabulario(const Nucleo &n, const QString &carpeta)
{
    QSet<QString> v;
    auto poner = [&v](QString t) {
        // "&" marks an accelerator and "~" parts a caption from its tooltip.
        t.remove(u'&');
        t.replace(u'~', u' ');
        for (const QString &p : Palabras(t))
            v.insert(p.toLower());
    };
    for (int i = 1; i <= 250; ++i)
        poner(n.idioma.Texto(i));
    for (const QString &p : kPalabrasDato)
        poner(p);
    // Channel names and units (channels.ini and the file's channel section), unit labels, the
    // dial captions, the test folder's path (shown in titles and the status bar).
    for (int c = 0; c < kMaxCanales; ++c) {
        poner(n.canal.nombre_canal[size_t(c)]);
        poner(n.canal.unidad_canal[size_t(c)]);
    }
    poner(n.unidades->unidad_pot + u' ' + n.unidades->unidad_par + u' ' + n.unidades->unidad_velocidad + u' '
          + n.unidades->unidad_presion);
    poner(carpeta);
    poner(QDir::homePath());
    // The build's version and commit, as --version prints them.
    poner(VersionCompleta());
    return v;
}

struct Visto {
    QStringList ajenos; // texts with words that are neither of the language nor data
    QStringList fuera;  // controls outside the screen
    QStringList cortos; // texts wider than their control
    bool mirado = false;
};

QString Quien(const QObject *o)
{
    return QString::fromLatin1(o->metaObject()->className()) + u' '
           + (o->objectName().isEmpty() ? QStringLiteral("(unnamed)") : o->objectName());
}

// Qt's own dialogs speak Qt's translation; their texts are not the program's.
bool DeQt(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<const QFileDialog *>(p))
            return true;
    return false;
}

// Controls that scroll inside a viewport: the preview's page "pic1" is larger than the window
// by design, and is dragged or scrolled into view.
bool DentroDeScroll(const QWidget *w, const QWidget *ventana)
{
    if (w->objectName() == QLatin1String("pic1"))
        return true;
    for (const QWidget *p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

void MirarTexto(Visto &v, const QSet<QString> &voc, const QObject *o, const QString &que, const QString &t)
{
    QString limpio = t;
    limpio.remove(u'&');
    QStringList malas;
    for (const QString &p : Palabras(limpio))
        if (!voc.contains(p.toLower()))
            malas << p;
    if (!malas.isEmpty())
        v.ajenos << QStringLiteral("%1 %2 \"%3\" (%4)").arg(Quien(o), que, t, malas.join(u','));
}

// How wide the control's text is against the room the control has for it.
void MirarAncho(Visto &v, QWidget *w)
{
    const QFontMetrics fm(w->font());
    auto sin_amp = [](QString t) {
        t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        return t;
    };
    QString texto;
    int necesita = 0, tiene = 0;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        texto = l->text();
        if (texto.isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull())
            return;
        if (l->wordWrap()) {
            necesita = l->heightForWidth(l->width());
            tiene = l->height();
        } else {
            const int margenes = 2 * (l->margin() + l->frameWidth()) + l->indent() * 0;
            necesita = fm.horizontalAdvance(sin_amp(texto));
            tiene = l->width() - margenes;
        }
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        texto = c->text();
        necesita = c->sizeHint().width();
        tiene = c->width();
    } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
        texto = r->text();
        necesita = r->sizeHint().width();
        tiene = r->width();
    } else if (auto *b = qobject_cast<QPushButton *>(w)) {
        texto = b->text();
        if (texto.isEmpty())
            return;
        necesita = fm.horizontalAdvance(sin_amp(texto)) + 8;
        tiene = b->width();
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        texto = g->title();
        if (texto.isEmpty())
            return;
        necesita = fm.horizontalAdvance(sin_amp(texto)) + 12;
        tiene = g->width();
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        texto = e->text();
        if (texto.isEmpty() || !e->isReadOnly())
            return; // typed text scrolls; what the program fills in must show whole
        necesita = fm.horizontalAdvance(texto) + 6;
        tiene = e->width();
    } else if (auto *lista = qobject_cast<QListWidget *>(w)) {
        // A list of names shows each name whole.
        for (int i = 0; i < lista->count(); ++i) {
            const int ancho = fm.horizontalAdvance(lista->item(i)->text()) + 6;
            if (ancho > lista->viewport()->width())
                v.cortos << QStringLiteral("%1 item \"%2\": needs %3 px, has %4")
                                .arg(Quien(w), lista->item(i)->text()).arg(ancho).arg(lista->viewport()->width());
        }
        return;
    } else {
        return;
    }
    if (necesita > tiene + 1)
        v.cortos << QStringLiteral("%1 \"%2\": needs %3 px, has %4").arg(Quien(w), texto).arg(necesita).arg(tiene);
}

void MirarVentana(Visto &v, const QSet<QString> &voc, QWidget *ventana)
{
    v.mirado = true;
    const QRect pantalla(0, 0, kAncho, kAlto);
    if (!DeQt(ventana))
        MirarTexto(v, voc, ventana, QStringLiteral("title"), ventana->windowTitle());
    const QRect marco = ventana->frameGeometry();
    if (!pantalla.contains(marco))
        v.fuera << QStringLiteral("%1 window %2,%3 %4x%5").arg(Quien(ventana)).arg(marco.x()).arg(marco.y())
                       .arg(marco.width()).arg(marco.height());
    QList<QWidget *> todos = ventana->findChildren<QWidget *>();
    todos.prepend(ventana);
    for (QWidget *w : std::as_const(todos)) {
        if (w != ventana && (!w->isVisibleTo(ventana) || w->isWindow()))
            continue;
        if (!DeQt(w)) {
            if (auto *l = qobject_cast<QLabel *>(w))
                MirarTexto(v, voc, w, QStringLiteral("text"), l->text());
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                MirarTexto(v, voc, w, QStringLiteral("text"), b->text());
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                MirarTexto(v, voc, w, QStringLiteral("title"), g->title());
            else if (auto *tab = qobject_cast<QTabWidget *>(w))
                for (int i = 0; i < tab->count(); ++i)
                    MirarTexto(v, voc, w, QStringLiteral("tab"), tab->tabText(i));
            else if (auto *t = qobject_cast<QTableWidget *>(w)) {
                for (int c = 0; c < t->columnCount(); ++c)
                    if (t->horizontalHeaderItem(c) && !t->isColumnHidden(c) && t->horizontalHeader()->isVisible())
                        MirarTexto(v, voc, w, QStringLiteral("header"), t->horizontalHeaderItem(c)->text());
            }
            else if (auto *t = qobject_cast<QTableView *>(w)) {
                for (int c = 0; c < t->model()->columnCount(); ++c)
                    if (!t->isColumnHidden(c) && t->horizontalHeader()->isVisible())
                        MirarTexto(v, voc, w, QStringLiteral("header"),
                                   t->model()->headerData(c, Qt::Horizontal).toString());
            }
            MirarTexto(v, voc, w, QStringLiteral("tooltip"), w->toolTip());
            for (QAction *a : w->actions())
                if (a->isVisible()) {
                    MirarTexto(v, voc, a, QStringLiteral("text"), a->text());
                    MirarTexto(v, voc, a, QStringLiteral("tooltip"), a->toolTip());
                }
        }
        if (w == ventana || DentroDeScroll(w, ventana))
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!pantalla.contains(r) && (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                                      || qobject_cast<QComboBox *>(w) || qobject_cast<QLabel *>(w)
                                      || qobject_cast<QGroupBox *>(w)))
            v.fuera << QStringLiteral("%1 at %2,%3 %4x%5").arg(Quien(w)).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        if (!DeQt(w))
            MirarAncho(v, w);
    }
    // The menus of a window with a menu bar, item by item.
    if (auto *mw = qobject_cast<QMainWindow *>(ventana)) {
        std::function<void(QMenu *)> menu = [&](QMenu *m) {
            MirarTexto(v, voc, m, QStringLiteral("title"), m->title());
            for (QAction *a : m->actions()) {
                if (!a->isVisible() || a->isSeparator())
                    continue;
                if (a->menu())
                    menu(a->menu());
                else
                    MirarTexto(v, voc, a, QStringLiteral("text"), a->text());
            }
        };
        for (QAction *a : mw->menuBar()->actions())
            if (a->menu())
                menu(a->menu());
    }
}

QWidget *Ventana(const QString &nombre)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName() == nombre || QString::fromLatin1(w->metaObject()->className()) == nombre))
            return w;
    return nullptr;
}

// Closes a window as its own Escape would, whatever kind it is.
void Cerrar(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->reject();
    else
        w->close();
}

using Abrir = std::function<void(qx4test::Ventana &)>;

} // namespace

Q_DECLARE_METATYPE(Abrir)

class TstTextosVentanas : public QObject {
    Q_OBJECT

    double ahora_ = 1000;

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kAncho, kAlto));
    }

    void ventanas_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("ventana"); // object or class name of the window to look at
        QTest::addColumn<QByteArray>("ajustes");
        QTest::addColumn<Abrir>("abrir");

        auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            return Abrir([k, m](qx4test::Ventana &v) { QTest::keyClick(v.w.get(), k, m); });
        };
        auto accion = [](const char *nombre) {
            return Abrir([nombre](qx4test::Ventana &v) {
                if (QAction *a = v.w->Accion(QString::fromLatin1(nombre)))
                    a->trigger();
            });
        };
        auto boton = [](const char *nombre) {
            return Abrir([nombre](qx4test::Ventana &v) {
                if (auto *b = v.w->findChild<QAbstractButton *>(QString::fromLatin1(nombre)))
                    b->click();
            });
        };
        struct Fila {
            const char *ventana;
            QByteArray ajustes;
            Abrir abrir;
        };
        const QList<Fila> filas = {
            {"frmMain", "", Abrir([](qx4test::Ventana &) {})},
            {"frmGauge", "", tecla(Qt::Key_F5)},
            {"frmMensaje", "warmup=1\n", tecla(Qt::Key_F5)},
            {"frmMensaje", "automatico=1\n", Abrir([](qx4test::Ventana &v) {
                 QTest::keyClick(v.w.get(), Qt::Key_F5);
                 v.n->control->BotonPulsado();
             })},
            {"frmEnsayo", "", Abrir([](qx4test::Ventana &v) {
                 QTest::keyClick(v.w.get(), Qt::Key_F5);
                 v.n->control->BotonPulsado();
             })},
            {"frmRatio", "", tecla(Qt::Key_F7)},
            {"frmCanales", "", accion("mnVerCanales")},
            {"frmImpresora", "", tecla(Qt::Key_F11)},
            {"frmEscalas", "", boton("cmdManual")},
            {"frmCarpetas", "", tecla(Qt::Key_C, Qt::ControlModifier)},
            {"frmAcerca", "", tecla(Qt::Key_S, Qt::ControlModifier)},
            {"frmConfiguracion", "", accion("mnConfiguracion")},
            {"frmConfCanales", "", accion("mnConfigurarCanales")},
            {"frmTools", "", tecla(Qt::Key_Z, Qt::ControlModifier)},
            {"frmHisto", "", accion("mnHistograma")},
            {"frmPropiedades", "", accion("mnPropiedades")},
            {"frmComment", "", Abrir([](qx4test::Ventana &v) {
                 if (auto *b = v.w->findChild<QPushButton *>(QStringLiteral("cmdComments")))
                     b->click();
             })},
            {"dlgAbrir", "", tecla(Qt::Key_A, Qt::ControlModifier)},
            {"dlgGuardar", "", accion("mnGuardarComo")},
        };
        for (const QString &idioma : {QStringLiteral("English"), QStringLiteral("Spanish")})
            for (const Fila &f : filas)
                QTest::newRow(qPrintable(idioma + u'/' + QString::fromLatin1(f.ventana) + u' '
                                         + QString::fromLatin1(f.ajustes).trimmed()))
                    << idioma << QString::fromLatin1(f.ventana) << f.ajustes << f.abrir;
    }

    void ventanas()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, ventana);
        QFETCH(QByteArray, ajustes);
        QFETCH(Abrir, abrir);
        qx4test::Ventana v("[menu]\nidioma=" + idioma.toLatin1() + "\nwarmup=0\nautomatico=0\n" + ajustes);
        const QString test = v.Escribir(QStringLiteral("TEST_001.qx4"));
        // Every press of the run key counts here; the debounce has its own tests.
        v.n->control->reloj = [this] { return ahora_ += 1; };
        QVERIFY(v.Arrancar({test}));
        v.n->carpeta_programa = QStringLiteral(QX4_BIN_DIR); // the gauge library lies beside the programs
        QCOMPARE(v.n->g.idioma, idioma);
        const QSet<QString> voc = Vocabulario(*v.n, v.carpeta);

        Visto visto;
        // Modal windows run their own loop inside the command that opens them: they are looked
        // at from a timer, then closed.
        QTimer mirar;
        mirar.setInterval(20);
        connect(&mirar, &QTimer::timeout, this, [&] {
            QWidget *w = Ventana(ventana);
            if (!w || visto.mirado || !w->isVisible())
                return;
            MirarVentana(visto, voc, w);
            if (ventana == QLatin1String("dlgAbrir") || ventana == QLatin1String("dlgGuardar")) {
                // Qt's own buttons speak the chosen language too.
                const auto *caja = w->findChild<QDialogButtonBox *>();
                QVERIFY(caja);
                QString cancelar = caja->button(QDialogButtonBox::Cancel)->text();
                const bool traducido = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                                     + QStringLiteral("/qtbase_es.qm"));
                if (idioma == QLatin1String("Spanish") && traducido)
                    if (cancelar.remove(u'&') == QLatin1String("Cancel"))
                        visto.ajenos << QStringLiteral("file dialog button \"%1\"").arg(cancelar);
                // The detail view shows its columns whole.
                if (auto *vista = w->findChild<QTreeView *>(QStringLiteral("treeView"))) {
                    const int columnas = vista->header()->length();
                    if (columnas > vista->viewport()->width() + 1)
                        visto.cortos << QStringLiteral("file dialog columns need %1 px, have %2")
                                            .arg(columnas).arg(vista->viewport()->width());
                    // Size, type and date of the files listed show whole.
                    for (int c = 1; c < vista->header()->count(); ++c)
                        if (!vista->isColumnHidden(c) && vista->header()->sectionSize(c) < static_cast<QAbstractItemView *>(vista)->sizeHintForColumn(c))
                            visto.cortos << QStringLiteral("file dialog column %1: %2 px for %3")
                                                .arg(c).arg(vista->header()->sectionSize(c)).arg(static_cast<QAbstractItemView *>(vista)->sizeHintForColumn(c));
                }
            }
            if (ventana != QLatin1String("frmMain"))
                Cerrar(w);
            mirar.stop();
        });
        mirar.start();
        abrir(v);
        QTRY_VERIFY_WITH_TIMEOUT(visto.mirado, kEspera);
        mirar.stop();
        QVERIFY2(visto.ajenos.isEmpty(), qPrintable(visto.ajenos.join(u'\n')));
        QVERIFY2(visto.fuera.isEmpty(), qPrintable(visto.fuera.join(u'\n')));
        QVERIFY2(visto.cortos.isEmpty(), qPrintable(visto.cortos.join(u'\n')));
    }
};

// The screen of the operator's laptop, 1366 x 768, for the offscreen platform.
int main(int argc, char **argv)
{
    QTemporaryFile config;
    if (config.open()) {
        config.write(QStringLiteral("{ \"screens\": [ { \"name\": \"laptop\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                    "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }")
                         .arg(kAncho).arg(kAlto).toLatin1());
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    TstTextosVentanas t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_textos_ventanas.moc"
