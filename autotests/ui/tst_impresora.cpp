// The print preview window and the extra channels window through their real widgets: scroll
// bars, Page Up / Page Down, dragging the page, Escape; the preview and the printer paths of a
// page (the printer writing a PDF file); the channels view's list, zoom, scroll and cursor.
#include "../compute/banco.h"
#include "ui_fixture.h"

#include "base/channel_table.h"
#include "base/numbers.h"
#include "base/samples.h"
#include "plot/qt_canvas.h"
#include "plot/report.h"
#include "ui/frm_canales.h"
#include "ui/frm_impresora.h"

#include <functional>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

using namespace qx4;

// These tests drive the preview and channels windows on the state in b, which init() builds anew
// each time. Plain windows are shown and handled directly. Modal ones block their caller, so the
// test first queues a zero-delay timer whose lambda finds the active modal window, checks it and
// closes it from inside the modal event loop; a flag set there proves that it ran. Positions are
// mostly kept in twips, 15 to a pixel at 96 dpi, and converted for comparison with widgets. The
// main window test uses its own fixture instead of b.
class TstImpresora : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void barrasDeLaVista_data();
    void barrasDeLaVista();
    void teclas_data();
    void teclas();
    void arrastrar();
    void escapeCierra();
    void rueda_data();
    void rueda();
    void ajusteYZoom();
    void vistaPreviaDelInforme();
    void paginaDeDiferencias();
    void referenciaSigueAlEnsayo();
    void impresoraEnPdf();
    void dialogoDeImpresora();
    void canalesLista();
    void canalesZoom();
    void canalesCursor();
    void canalesRedibujoTrasCambioDeTamano();
    void menusDeLaVentanaPrincipal();
    void canalesOtroEnsayo();

private:
    int Ensayo();
    // The preview of an A4 page (in twips), at that size, shown and exposed.
    static bool Mostrar(frmImpresora &f, QSize tam);
    // The extra channels window of a listed test, shown.
    std::unique_ptr<frmCanales> Canales();
    // The windows under test are built on b->n and are local to their slot, so they are gone
    // before init() replaces this object.
    std::unique_ptr<Banco> b;
};

// Qt Test calls this before every test function and every data row, so listed tests and settings
// never carry over.
void TstImpresora::init()
{
    b = std::make_unique<Banco>();
    // With this value vistaPreviaDelInforme expects ink at the top left of the page, where the
    // logo goes.
    b->n.g.logo = -1;
}

// Lists a run with the four channels 0, 1, A and J and marks it as selected. The returned row
// indexes filas and is the number to use with Celda.
int TstImpresora::Ensayo()
{
    const int r = b->Anadir(Tirada(50, 8, 5, 20000, 4.6, 4), QStringLiteral("01AJ"));
    b->n.tabla->filas[size_t(r)].seleccionado = true;
    return r;
}

// The page is prepared before the window is shown. At 15 twips a pixel it measures 793 by 1120
// pixels, taller than each window size used here. The result is false if the window never appears,
// so callers must verify it.
bool TstImpresora::Mostrar(frmImpresora &f, QSize tam)
{
    f.PrepararPagina(11900, 16800);
    f.resize(tam);
    f.show();
    return QTest::qWaitForWindowExposed(&f);
}

// The run is listed before the window is built, so the view has a current test to show from the
// start.
std::unique_ptr<frmCanales> TstImpresora::Canales()
{
    Ensayo();
    auto f = std::make_unique<frmCanales>(b->n);
    // The unique_ptr owns the window. If closing also deleted it, tests that press Escape would go
    // on to use, and then free, a dead object.
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    return f;
}

void TstImpresora::barrasDeLaVista_data()
{
    QTest::addColumn<QSize>("ventana"); // pixels: 15 twips each at 96 dpi
    QTest::addColumn<bool>("horizontal");
    // 600 pixels are 9000 twips, less than the page's 11900, so the horizontal bar is needed; 1000
    // pixels are 15000 twips and it is not.
    QTest::newRow("narrower than the page") << QSize(600, 500) << true;
    QTest::newRow("wider than the page") << QSize(1000, 600) << false;
}

void TstImpresora::barrasDeLaVista()
{
    QFETCH(QSize, ventana);
    QFETCH(bool, horizontal);
    frmImpresora f(b->n);
    QVERIFY(Mostrar(f, ventana));
    const double t = f.TwipsPorPixel();
    auto *pic0 = f.findChild<QWidget *>(QStringLiteral("pic0"));
    auto *pic1 = f.findChild<QLabel *>(QStringLiteral("pic1"));
    auto *hscr = f.findChild<QScrollBar *>(QStringLiteral("hscr"));
    auto *vscr = f.findChild<QScrollBar *>(QStringLiteral("vscr"));
    QVERIFY(pic0 && pic1 && hscr && vscr);
    QCOMPARE(pic1->size(), QSize(int(std::lround(11900 / t)), int(std::lround(16800 / t))));
    // The viewport leaves a band of 750 twips, 50 pixels at 15 twips each, out of the window's
    // height.
    QCOMPARE(pic0->height(), int(std::lround(f.height() - 750 / t)));
    // The bar's range is in twips: the part of the page that does not fit. With a viewport 450
    // pixels high that is 16800 - 6750 = 10050.
    QCOMPARE(vscr->maximum(), int(std::lround(16800 - pic0->height() * t)));
    QCOMPARE(vscr->pageStep(), int(std::lround(pic0->height() * t)));
    QCOMPARE(vscr->singleStep(), 1000);
    QCOMPARE(hscr->isVisible(), horizontal);
    if (horizontal) {
        QCOMPARE(hscr->maximum(), int(std::lround(11900 - pic0->width() * t)));
        // 1500 twips are 100 pixels at 96 dpi, and the page moves left by that much.
        hscr->setValue(1500);
        QCOMPARE(pic1->x(), -100);
    }
    // In the same way 3000 twips lift the page by 200 pixels.
    vscr->setValue(3000);
    QCOMPARE(pic1->y(), -200);
}

void TstImpresora::teclas_data()
{
    QTest::addColumn<int>("desde"); // -1: Max - 10
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("hasta"); // -1: Max - 1
    // A page key moves by 2000 twips, not by the bar's own page step.
    QTest::newRow("page down") << 0 << int(Qt::Key_PageDown) << 2000;
    // From ten short of the end a full step would overshoot, and the key stops at one less than
    // the maximum, not at the maximum.
    QTest::newRow("page down at the end") << -1 << int(Qt::Key_PageDown) << -1;
    QTest::newRow("page up") << 5000 << int(Qt::Key_PageUp) << 3000;
    // 1500 - 2000 would be negative, so the value stops at 0.
    QTest::newRow("page up near the top") << 1500 << int(Qt::Key_PageUp) << 0;
}

// The -1 entries of the table are resolved here, because the maximum depends on the window's real
// height.
void TstImpresora::teclas()
{
    QFETCH(int, desde);
    QFETCH(int, tecla);
    QFETCH(int, hasta);
    frmImpresora f(b->n);
    QVERIFY(Mostrar(f, QSize(700, 500)));
    auto *vscr = f.findChild<QScrollBar *>(QStringLiteral("vscr"));
    const int max = vscr->maximum();
    // Makes sure that the first row's step of 2000 lands short of the end, so that it measures the
    // step and not the limit.
    QVERIFY(max > 3000);
    vscr->setValue(desde < 0 ? max - 10 : desde);
    // The key goes to the window itself, not to the scroll bar, which would answer with its own
    // page step.
    QTest::keyClick(&f, Qt::Key(tecla));
    QCOMPARE(vscr->value(), hasta < 0 ? max - 1 : hasta);
}

// Drags the page with the left button and checks that it follows the pointer, then that a move
// without the button leaves it alone.
void TstImpresora::arrastrar()
{
    frmImpresora f(b->n);
    QVERIFY(Mostrar(f, QSize(700, 500)));
    auto *pic1 = f.findChild<QLabel *>(QStringLiteral("pic1"));
    auto *vscr = f.findChild<QScrollBar *>(QStringLiteral("vscr"));
    const QPoint antes = pic1->pos();
    QTest::mousePress(pic1, Qt::LeftButton, {}, QPoint(200, 200));
    // As in a real move event, the button held is given in the buttons state while the button that
    // caused the event is none.
    QMouseEvent mover(QEvent::MouseMove, QPointF(150, 120), pic1->mapToGlobal(QPointF(150, 120)), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(pic1, &mover);
    // From the press at (200, 200) to (150, 120) the pointer went 50 left and 80 up, and the page
    // goes with it.
    QCOMPARE(pic1->pos(), antes + QPoint(-50, -80));
    QTest::mouseRelease(pic1, Qt::LeftButton, {}, QPoint(150, 120));
    QCOMPARE(vscr->value(), 0); // the scroll bars stay where they were
    // Without the button the page stays.
    QMouseEvent suelto(QEvent::MouseMove, QPointF(10, 10), pic1->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                       Qt::NoButton, {});
    QApplication::sendEvent(pic1, &suelto);
    QCOMPARE(pic1->pos(), antes + QPoint(-50, -80));
}

void TstImpresora::escapeCierra()
{
    frmImpresora f(b->n);
    f.PrepararPagina(11900, 16800);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
}

void TstImpresora::rueda_data()
{
    QTest::addColumn<int>("modificador");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("vertical");   // change of vscr's value
    QTest::addColumn<int>("horizontal"); // change of hscr's value
    // Qt reports 120 for one wheel notch, negative when turned towards the user. One notch is 1000
    // twips, the bar's single step, so 240 gives -2000.
    QTest::newRow("down a notch") << int(Qt::NoModifier) << -120 << 1000 << 0;
    QTest::newRow("up two notches") << int(Qt::NoModifier) << 240 << -2000 << 0;
    QTest::newRow("shift: across") << int(Qt::ShiftModifier) << -120 << 0 << 1000;
}

// The wheel scrolls the page; Shift+wheel across.
void TstImpresora::rueda()
{
    QFETCH(int, modificador);
    QFETCH(int, delta);
    QFETCH(int, vertical);
    QFETCH(int, horizontal);
    frmImpresora f(b->n);
    // The window must be narrower than the page, or the horizontal bar would have no range for the
    // Shift row.
    QVERIFY(Mostrar(f, QSize(600, 500)));
    auto *pic1 = f.findChild<QLabel *>(QStringLiteral("pic1"));
    auto *hscr = f.findChild<QScrollBar *>(QStringLiteral("hscr"));
    auto *vscr = f.findChild<QScrollBar *>(QStringLiteral("vscr"));
    // Starting away from the top leaves room for the row that scrolls up: 5000 - 2000 = 3000.
    vscr->setValue(5000);
    hscr->setValue(2000);
    QWheelEvent w(QPointF(50, 50), pic1->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::KeyboardModifiers(modificador), Qt::NoScrollPhase, false);
    QApplication::sendEvent(pic1, &w);
    QCOMPARE(vscr->value(), 5000 + vertical);
    QCOMPARE(hscr->value(), 2000 + horizontal);
    // Only Ctrl turns the wheel into a zoom; plain or with Shift it must leave the scale alone.
    QCOMPARE(f.Escala(), 1.0);
}

// The whole page fits the viewport and follows its size; Ctrl+wheel scales the page; the
// list gives the page at full size again.
void TstImpresora::ajusteYZoom()
{
    frmImpresora f(b->n);
    QVERIFY(Mostrar(f, QSize(900, 700)));
    auto *pic0 = f.findChild<QWidget *>(QStringLiteral("pic0"));
    auto *pic1 = f.findChild<QLabel *>(QStringLiteral("pic1"));
    auto *vscr = f.findChild<QScrollBar *>(QStringLiteral("vscr"));
    auto *zoom = f.findChild<QComboBox *>(QStringLiteral("cmbZoom"));
    QVERIFY(zoom);
    // Entry 0 fits the page to the viewport and entry 1 shows it at full size.
    QCOMPARE(zoom->count(), 2);
    f.AjustarPagina(true);
    QVERIFY(f.PaginaAjustada());
    QCOMPARE(zoom->currentIndex(), 0);
    // The page must fit both ways and, by the next check, also reach the viewport's edge in one
    // direction to within 2 pixels; otherwise a needlessly small page would pass.
    QVERIFY(pic1->width() <= pic0->width() && pic1->height() <= pic0->height());
    QVERIFY(pic1->height() >= pic0->height() - 2 || pic1->width() >= pic0->width() - 2);
    QCOMPARE(vscr->maximum(), 0);
    // The page is fitted again by the resize alone, without another call to AjustarPagina.
    f.resize(700, 500);
    QVERIFY(pic1->height() <= pic0->height() && pic1->width() <= pic0->width());
    const double ajustada = f.Escala();
    QWheelEvent w(QPointF(50, 50), pic1->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pic1, &w);
    // One notch up multiplies the scale by 1.25 and also ends the fitted state, so later resizes
    // no longer decide the scale.
    QCOMPARE(f.Escala(), ajustada * 1.25);
    QVERIFY(!f.PaginaAjustada());
    QCOMPARE(pic1->width(), int(std::lround(f.Pagina().width() * f.Escala())));
    // QComboBox emits activated only for a choice made by the user, so it is emitted by hand here.
    Q_EMIT zoom->activated(1);
    QCOMPARE(f.Escala(), 1.0);
    QCOMPARE(pic1->size(), f.Pagina().size());
    QCOMPARE(vscr->maximum(), int(std::lround(16800 - pic0->height() * f.TwipsPorPixel())));
    // Never below a tenth nor above four times the page.
    for (int i = 0; i < 30; ++i)
        QApplication::sendEvent(pic1, &w);
    // From 1.0, six notches give about 3.81 and the seventh would pass 4, so 30 are far more than
    // enough to reach the limit.
    QCOMPARE(f.Escala(), frmImpresora::kEscalaMax);
}

// Opens the real preview through ImprimirInforme and inspects the page image after the window has
// gone.
void TstImpresora::vistaPreviaDelInforme()
{
    Ensayo();
    Ensayo();
    b->n.graficos->RedibujarTodo();
    bool visto = false;
    QImage pagina;
    // Queued before the blocking call below; it fires once the preview runs its event loop.
    QTimer::singleShot(0, this, [&] {
        auto *f = qobject_cast<frmImpresora *>(QApplication::activeModalWidget());
        QVERIFY(f);
        visto = true;
        QVERIFY(f->windowState() & Qt::WindowMaximized);
        QVERIFY(f->PaginaAjustada()); // the whole page in view at first
        if (!qEnvironmentVariableIsEmpty("QX4_CAPTURAS"))
            f->grab().save(qEnvironmentVariable("QX4_CAPTURAS") + QStringLiteral("/preview.png"));
        // The image is kept in a local because the window no longer exists when ImprimirInforme
        // returns.
        pagina = f->Pagina();
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QVERIFY(ImprimirInforme(b->n, true, nullptr));
    QVERIFY(visto);
    // The page at screen size: white paper, the logo at the top left, the chart below it.
    QCOMPARE(pagina.size(), QSize(b->n.g.ancho_pagina / 15, b->n.g.alto_pagina / 15));
    // Ink is any pixel that is not pure white. The logo is looked for in the top tenth of the left
    // half, the chart from a fifth to four fifths of the height.
    int tinta_logo = 0, tinta_grafico = 0;
    for (int y = 0; y < pagina.height() / 10; ++y)
        for (int x = 0; x < pagina.width() / 2; ++x)
            tinta_logo += pagina.pixel(x, y) != qRgb(255, 255, 255);
    for (int y = pagina.height() / 5; y < pagina.height() * 4 / 5; ++y)
        for (int x = pagina.width() / 10; x < pagina.width() / 2; ++x)
            tinta_grafico += pagina.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(tinta_logo > 1000);
    QVERIFY(tinta_grafico > 1000);
    // The printing flag must be down again once the preview closes.
    QCOMPARE(b->n.g.imprimiendo, Flag(0));
}

// The report's difference page, chosen in the preview: a second sheet under the first,
// against the drawn test picked; off again, one sheet. The choice holds for the next report.
void TstImpresora::paginaDeDiferencias()
{
    const int r1 = Ensayo();
    // The second run has other parameters than the first (9 for 8, 24000 for 20000), so there is
    // something to compare.
    b->Anadir(Tirada(50, 9, 5, 24000, 4.6, 4), QStringLiteral("01AJ"));
    // The new run is the current test, so its row is read from there; r1 is then the only other
    // one drawn.
    const int r2 = b->n.tabla->ensayo_actual;
    b->n.tabla->filas[size_t(r2)].seleccionado = true;
    b->n.graficos->RedibujarTodo();
    bool visto = false;
    QTimer::singleShot(0, this, [&] {
        auto *f = qobject_cast<frmImpresora *>(QApplication::activeModalWidget());
        QVERIFY(f);
        visto = true;
        auto *chk = f->findChild<QCheckBox *>(QStringLiteral("chkComparar"));
        auto *cmb = f->findChild<QComboBox *>(QStringLiteral("cmbReferencia"));
        QVERIFY(chk && cmb);
        QCOMPARE(chk->text(), b->n.T(124));
        QVERIFY(!chk->isChecked());
        QCOMPARE(f->Hojas(), 1);
        // The other drawn test, not the current one.
        QCOMPARE(cmb->count(), 1);
        // Each entry carries the row of its test as item data.
        QCOMPARE(cmb->itemData(0).toInt(), r1);
        const int alto = f->Pagina().height();
        chk->setChecked(true);
        QCOMPARE(f->Hojas(), 2);
        // Both sheets are in one image, with some space besides them, so it is more than twice as
        // high as one.
        QVERIFY(f->Pagina().height() > 2 * alto);
        // The choice is stored in the shared settings at once, which is how the next report finds
        // it.
        QCOMPARE(b->n.g.fila_comparacion_informe, r1);
        // Ink on the second sheet: its curves and table.
        const QImage p = f->Pagina();
        int tinta = 0;
        // Starts a fifth of a sheet below the end of the first one and samples every second pixel
        // each way. Mid grey is left out along with white, so only other colours count as ink.
        for (int y = alto + alto / 5; y < p.height(); y += 2)
            for (int x = 0; x < p.width(); x += 2)
                tinta += p.pixel(x, y) != qRgb(255, 255, 255) && p.pixel(x, y) != qRgb(128, 128, 128);
        QVERIFY(tinta > 500);
        if (!qEnvironmentVariableIsEmpty("QX4_CAPTURAS"))
            f->grab().save(qEnvironmentVariable("QX4_CAPTURAS") + QStringLiteral("/preview_compare.png"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QVERIFY(ImprimirInforme(b->n, true, nullptr));
    QVERIFY(visto);
    // The current test itself as the reference: no difference page.
    b->n.g.fila_comparacion_informe = r2;
    // The reference is stored as a row together with the test's name, so the two must be set as a
    // pair.
    b->n.g.clave_comparacion_informe = b->n.tabla->Celda(r2, col_nombre);
    bool otra = false;
    QTimer::singleShot(0, this, [&] {
        auto *f = qobject_cast<frmImpresora *>(QApplication::activeModalWidget());
        QVERIFY(f);
        otra = true;
        QCOMPARE(f->Hojas(), 1);
        QVERIFY(!f->findChild<QCheckBox *>(QStringLiteral("chkComparar"))->isChecked());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QVERIFY(ImprimirInforme(b->n, true, nullptr));
    QVERIFY(otra);

    // Printed with the option on: the report, then the difference page, in one document.
    b->n.g.fila_comparacion_informe = r1;
    b->n.g.clave_comparacion_informe = b->n.tabla->Celda(r1, col_nombre);
    QTemporaryDir d;
    const QString pdf = d.filePath(QStringLiteral("two.pdf"));
    // With the preview off, the modal window to expect is the system's printer dialog.
    QTimer::singleShot(0, this, [&] {
        auto *dlg = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
        dlg->printer()->setOutputFileName(pdf);
        // The path is given both to the printer and to the dialog's file name field, so it does
        // not matter which of them is used on accepting.
        for (QLineEdit *e : dlg->findChildren<QLineEdit *>())
            if (e->objectName() == u"filename")
                e->setText(pdf);
        dlg->accept();
    });
    QVERIFY(ImprimirInforme(b->n, false, nullptr));
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Counts the page objects in the raw PDF. The character after the word matters: without it,
    // the page tree's "/Type /Pages" would be counted too.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>") +
                 bytes.count("/Type /Page "),
             2);
}

// The reference chosen is a test, not a row: when a test above it leaves the table, the
// difference page is still drawn against the test chosen (its row now taken by another).
void TstImpresora::referenciaSigueAlEnsayo()
{
    // Three runs, the last one current. With rows 1, 2 and 3, the reference will be row 2 and the
    // test to be removed row 1.
    const int r1 = Ensayo();
    const int r2 = Ensayo();
    const int r3 = Ensayo();
    QCOMPARE(b->n.tabla->ensayo_actual, r3);
    b->n.graficos->RedibujarTodo();
    // Opens the preview, runs the given checks inside it and closes it. Capturing by reference
    // holds because ImprimirInforme returns only after the window has closed.
    auto abrir = [&](const std::function<void(frmImpresora *)> &mirar) {
        bool visto = false;
        QTimer::singleShot(0, this, [&] {
            auto *f = qobject_cast<frmImpresora *>(QApplication::activeModalWidget());
            QVERIFY(f);
            visto = true;
            mirar(f);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QVERIFY(ImprimirInforme(b->n, true, nullptr));
        QVERIFY(visto);
    };
    abrir([&](frmImpresora *f) {
        auto *cmb = f->findChild<QComboBox *>(QStringLiteral("cmbReferencia"));
        cmb->setCurrentIndex(cmb->findData(r2));
        // Setting the index in code does not emit activated, so the user's choice is completed by
        // hand.
        Q_EMIT cmb->activated(cmb->currentIndex());
        f->findChild<QCheckBox *>(QStringLiteral("chkComparar"))->setChecked(true);
        QCOMPARE(f->Hojas(), 2);
    });
    // The name is read before the removal; afterwards row r2 holds the run that used to be at r3.
    const QString nombre = b->n.tabla->Celda(r2, col_nombre);
    // QuitarActual removes the current test, so r1 is made current first.
    b->n.tabla->ensayo_actual = r1;
    b->n.tabla->QuitarActual();
    // The rows below r1 have moved up by one, so the run that was current is now at r3 - 1 and is
    // made current again.
    b->n.tabla->ensayo_actual = r3 - 1;
    b->n.graficos->RedibujarTodo();
    abrir([&](frmImpresora *f) {
        auto *cmb = f->findChild<QComboBox *>(QStringLiteral("cmbReferencia"));
        QVERIFY(f->findChild<QCheckBox *>(QStringLiteral("chkComparar"))->isChecked());
        // Compared by name, not by row: the chosen test has gone from row 2 to row 1.
        QCOMPARE(b->n.tabla->Celda(cmb->currentData().toInt(), col_nombre), nombre);
        QCOMPARE(f->Hojas(), 2);
    });
}

// Prints straight to a PDF printer, without any dialog, and reads the text back from the file.
void TstImpresora::impresoraEnPdf()
{
    Ensayo();
    b->n.graficos->RedibujarTodo();
    QTemporaryDir d;
    const QString pdf = d.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    ImprimirEn(b->n, printer, [&](Lienzo &L) { ImprimirInforme(b->n, L); });
    // Letter is 8.5 by 11 inches; at 1440 twips an inch that is 12240 by 15840. The page size thus
    // comes from the printer and not from a fixed A4.
    QCOMPARE(b->n.g.ancho_pagina, 12240);
    QCOMPARE(b->n.g.alto_pagina, 15840);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    // The text can only be read with an outside tool. Where it is missing the rest is skipped,
    // after the page size and file header have been checked.
    const QString texto = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (texto.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess p;
    p.start(texto, {pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString txt = QString::fromUtf8(p.readAllStandardOutput());
    // The expected texts are looked up by number, so the test does not depend on the wording of
    // one language.
    QVERIFY2(txt.contains(b->n.T(157).trimmed()) && txt.contains(b->n.T(167).trimmed()), qPrintable(txt));
}

void TstImpresora::dialogoDeImpresora()
{
    // The system's printer dialog: cancel prints nothing; accepted with a PDF file as the
    // printer, the page is in that file.
    Ensayo();
    b->n.graficos->RedibujarTodo();
    QTemporaryDir d;
    const QString pdf = d.filePath(QStringLiteral("dialog.pdf"));
    int dibujos = 0;
    auto dibujar = [&](Lienzo &L) {
        ++dibujos;
        ImprimirInforme(b->n, L);
    };
    QTimer::singleShot(0, this, [] {
        auto *dlg = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        dlg->reject();
    });
    // Emptied so that the check on the log sees only the messages of this call.
    b->n.avisos->registro.clear();
    QVERIFY(!ImprimirPagina(b->n, false, nullptr, dibujar));
    // A cancelled dialog must not reach the drawing function at all.
    QCOMPARE(dibujos, 0);
    // Without a printer installed the user is told, and the dialog still prints to a file.
    if (QPrinterInfo::availablePrinters().isEmpty())
        QVERIFY(!b->n.avisos->registro.filter(QStringLiteral("no printer installed")).isEmpty());

    // This setting asks for landscape, and the dialog must open with it already chosen.
    b->n.g.apaisado = -1;
    bool orientacion = false;
    QTimer::singleShot(0, this, [&] {
        auto *dlg = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        // Read before the printer is switched to PDF output, so it shows what the dialog was
        // opened with.
        orientacion = dlg->printer()->pageLayout().orientation() == QPageLayout::Landscape;
        // Print to a file: the dialog's own file name field when it shows one.
        dlg->printer()->setOutputFormat(QPrinter::PdfFormat);
        dlg->printer()->setOutputFileName(pdf);
        for (QLineEdit *e : dlg->findChildren<QLineEdit *>())
            if (e->objectName() == u"filename")
                e->setText(pdf);
        dlg->accept();
    });
    QVERIFY(ImprimirPagina(b->n, false, nullptr, dibujar));
    QVERIFY(orientacion); // the dialog opened with the setting's orientation
    // Still 0 after the cancelled call, so this one drew exactly one page.
    QCOMPARE(dibujos, 1);
    QVERIFY(QFileInfo(pdf).size() > 1000);
    // The orientation also reaches the page size the report is laid out on: wider than high.
    QVERIFY(b->n.g.ancho_pagina > b->n.g.alto_pagina);
}

void TstImpresora::canalesLista()
{
    const auto ventana = Canales();
    frmCanales &f = *ventana;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto *lst = f.findChild<QListWidget *>(QStringLiteral("lstCanales"));
    QVERIFY(lst);
    QCOMPARE(lst->count(), 4);
    // The run's channels are 0, 1, A and J in that order, so item 2 is channel A.
    QCOMPARE(lst->item(2)->text(), b->n.canal.nombre_canal[size_t(b->n.canal.linea_canalA)]);
    QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, lst->visualItemRect(lst->item(2)).center());
    // The view keeps both the channel's line in the channel table and its column among the test's
    // channels; here the column is 2.
    QCOMPARE(f.Vista().canal_sel, b->n.canal.linea_canalA);
    QCOMPARE(f.Vista().columna_sel, 2);
    // Looked up as QObject because tmrResize is a timer and not a widget.
    for (const char *nombre : {"picCanales", "linea", "scroll", "cmdConfigurar", "cmdImpresora0", "cmdImpresora1",
                               "tmrResize", "fraCanales"})
        QVERIFY2(f.findChild<QObject *>(QString::fromLatin1(nombre)), nombre);
    // The tool tip is the part of the text after its first "~".
    QCOMPARE(f.findChild<QWidget *>(QStringLiteral("cmdImpresora0"))->toolTip(), b->n.idioma.Texto(103).section(u'~', 1));
    bool cerrada = false;
    // Closing is observed through the window's own signal, so the connection must exist before
    // Escape is sent.
    connect(&f, &frmCanales::Cerrada, this, [&] { cerrada = true; });
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(cerrada);
}

void TstImpresora::canalesZoom()
{
    const auto ventana = Canales();
    frmCanales &f = *ventana;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto *pic = f.findChild<QWidget *>(QStringLiteral("picCanales"));
    auto *scroll = f.findChild<QScrollBar *>(QStringLiteral("scroll"));
    QVERIFY(!scroll->isVisible());
    // A click at the plot's right end: zoom 2, shown from one LargeChange on.
    const VistaCanales &v = f.Vista();
    // fin_x is in twips and the mouse works in pixels, hence the division by 15.
    const int x_fin = int(v.fin_x / 15.0);
    QTest::mouseClick(pic, Qt::LeftButton, {}, QPoint(x_fin, 50));
    QCOMPARE(int(v.zoom), 2);
    QVERIFY(scroll->isVisible());
    QCOMPARE(scroll->pageStep(), v.scroll.large);
    // The click falls on a whole pixel, so the position may miss by a hundredth of a large step,
    // plus one for rounding.
    QVERIFY(std::abs(scroll->value() - v.scroll.large) <= v.scroll.large / 100 + 1);
    // The scroll bar scrolls the view.
    scroll->setValue(10);
    // v is a reference to the window's live view, so it shows each change without being fetched
    // again.
    QCOMPARE(v.desplazamiento, 10);
    // Ctrl shows the zoom-out pointer; Ctrl+click zooms out to 1, back at the start.
    QTest::keyPress(&f, Qt::Key_Control);
    QVERIFY(v.ctrl_pulsado);
    QTest::mouseClick(pic, Qt::LeftButton, Qt::ControlModifier, QPoint(100, 50));
    QTest::keyRelease(&f, Qt::Key_Control);
    QVERIFY(!v.ctrl_pulsado);
    QCOMPARE(int(v.zoom), 1);
    // At zoom 1 everything is in view, so the offset returns to 0 and the bar hides.
    QCOMPARE(v.desplazamiento, 0);
    QVERIFY(!scroll->isVisible());
    // The same from the keyboard, with the channel list holding the focus.
    f.findChild<QWidget *>(QStringLiteral("lstCanales"))->setFocus();
    // The key goes to the list, which holds the focus; the window must still take plus and minus
    // as zoom keys.
    QTest::keyClick(f.focusWidget(), Qt::Key_Plus);
    QCOMPARE(int(v.zoom), 2);
    QVERIFY(scroll->isVisible());
    QTest::keyClick(f.focusWidget(), Qt::Key_Minus);
    QCOMPARE(int(v.zoom), 1);
}

void TstImpresora::canalesCursor()
{
    const auto ventana = Canales();
    frmCanales &f = *ventana;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    auto *pic = f.findChild<QWidget *>(QStringLiteral("picCanales"));
    auto *linea = f.findChild<QWidget *>(QStringLiteral("linea"));
    QVERIFY(!linea->isVisible());
    const VistaCanales &v = f.Vista();
    // A point inside the plot, three units of escala_x right of its margin, converted from twips
    // to pixels.
    const int x = int((v.margen + 3 * v.escala_x) / 15);
    QTest::mouseMove(pic, QPoint(x, 100));
    // The mouse move is handled in the event loop, so the line is waited for.
    QTRY_VERIFY(linea->isVisible());
    QVERIFY(pic->toolTip().startsWith(QStringLiteral("t: ")));
    QCOMPARE(linea->x(), x);
    // 200 twips are 13 pixels after rounding.
    QCOMPARE(linea->height(), int(std::lround(200 / 15.0)));
    // Every active channel's value at that time, from the test's samples.
    const VistaCanales::Lectura r = f.Vista().MoverRaton(x * 15.0);
    QVERIFY(r.valida);
    const std::vector<int> activos = v.Activos();
    QCOMPARE(r.valores.size(), qsizetype(activos.size()));
    const Muestras *m = v.Matriz();
    // Turns the reading's time back into a row of the sample matrix through the sampling rate.
    const int64_t i = CLng(r.t * v.Tasa());
    // Reading k, active channel k and matrix column k belong together; each text is the channel's
    // name, a space and the value with that channel's decimals.
    for (size_t k = 0; k < activos.size(); ++k) {
        const TablaCanales &tc = b->n.canal;
        QVERIFY2(r.valores[qsizetype(k)].startsWith(tc.nombre_canal[size_t(activos[k])] + u' '
                                                     + FormatoDecimal((*m)(i, int64_t(k)), tc.Decimales(activos[k]))),
                 qPrintable(r.valores[qsizetype(k)]));
    }
    auto *lectura = f.findChild<QLabel *>(QStringLiteral("lblLecturaCanales"));
    QVERIFY(lectura && lectura->isVisible());
    // The label holds HTML, so each text is compared in its escaped form.
    for (const QString &t : r.valores)
        QVERIFY(lectura->text().contains(t.toHtmlEscaped()));
    if (!qEnvironmentVariableIsEmpty("QX4_CAPTURAS"))
        f.grab().save(qEnvironmentVariable("QX4_CAPTURAS") + QStringLiteral("/channels-cursor.png"));
}

// Resizing only starts a 500 ms timer; the plot is laid out again when it runs out, so the sizes
// are checked after waiting for that.
void TstImpresora::canalesRedibujoTrasCambioDeTamano()
{
    const auto ventana = Canales();
    frmCanales &f = *ventana;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.resize(900, 600);
    auto *tmr = f.findChild<QTimer *>(QStringLiteral("tmrResize"));
    QVERIFY(tmr->isActive());
    QCOMPARE(tmr->interval(), 500);
    QTRY_VERIFY_WITH_TIMEOUT(!tmr->isActive(), 5000);
    // The plot fills the window but for the channel frame (2000 twips, wider when the channel
    // names need it) and the scroll bar's band.
    auto *pic = f.findChild<QWidget *>(QStringLiteral("picCanales"));
    // An upper limit, as the frame may be wider than 2000 twips: (13500 - 2000) / 15 gives 767
    // pixels.
    QVERIFY(pic->width() <= int(std::lround((900 * 15 - 2000) / 15.0)));
    auto *lst = f.findChild<QListWidget *>(QStringLiteral("lstCanales"));
    auto *marco = f.findChild<QWidget *>(QStringLiteral("fraCanales"));
    QVERIFY(marco->geometry().right() < f.width());
    // The frame starts 100 twips, 7 pixels, right of the plot, whatever width the names gave it.
    QCOMPARE(pic->width() + int(std::lround(100 / 15.0)), marco->x());
    for (int i = 0; i < lst->count(); ++i)
        QVERIFY2(lst->fontMetrics().horizontalAdvance(lst->item(i)->text()) <= lst->viewport()->width(),
                 qPrintable(lst->item(i)->text()));
    // The picture itself must have been drawn at the new size, not just the widget resized.
    QCOMPARE(f.Imagen().size(), pic->size());
    // The plot's base line lies 500 twips above the bottom of the picture.
    QCOMPARE(f.Vista().base_y, CLng(pic->height() * 15 - 500));
    QVERIFY(f.Imagen().pixel(f.Imagen().width() / 2, f.Imagen().height() / 2) != qRgb(1, 2, 3));
}

// Goes through the real main window with two files loaded, to check that its key, toolbar button
// and menu entry reach the same windows.
void TstImpresora::menusDeLaVentanaPrincipal()
{
    qx4test::Ventana v;
    const QStringList ficheros = {v.Escribir(QStringLiteral("UNO.qx4")), v.Escribir(QStringLiteral("DOS.qx4"), 4000)};
    QVERIFY(v.Arrancar(ficheros));
    QCOMPARE(v.n->tabla->num_ensayos, 2);
    // F11: the report in the preview window, modal, over the main window.
    bool visto = false;
    int tinta = 0;
    // Queued before F11 is sent, as the key may not return until the preview is closed.
    QTimer::singleShot(0, this, [&] {
        auto *f = qobject_cast<frmImpresora *>(QApplication::activeModalWidget());
        QVERIFY(f);
        visto = true;
        const QImage &p = f->Pagina();
        for (int y = 0; y < p.height(); y += 2)
            for (int x = 0; x < p.width(); x += 2)
                tinta += p.pixel(x, y) != qRgb(255, 255, 255);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QTest::keyClick(v.w.get(), Qt::Key_F11);
    QTRY_VERIFY(visto);
    QVERIFY(tinta > 5000);
    // The toolbar's preview button opens the same window.
    visto = false;
    QTimer::singleShot(0, this, [&] {
        visto = qobject_cast<frmImpresora *>(QApplication::activeModalWidget()) != nullptr;
        if (QApplication::activeModalWidget())
            QApplication::activeModalWidget()->close();
    });
    // The button's handler is called directly with its index, and the timer above closes whatever
    // modal window it opens.
    v.w->cmdMenu_Click(6);
    QTRY_VERIFY(visto);

    // "Ver canales": the view with its check mark; closing it clears the mark.
    QAction *ver = v.w->Accion(QStringLiteral("mnVerCanales"));
    QVERIFY(ver && ver->isCheckable());
    ver->trigger();
    QVERIFY(ver->isChecked());
    auto *canales = v.w->findChild<frmCanales *>(QStringLiteral("frmCanales"));
    QVERIFY(canales && canales->isVisible());
    QCOMPARE(canales->findChild<QListWidget *>(QStringLiteral("lstCanales"))->count(), 3); // 0, 1, A
    // Closing the view from its own side must also clear the menu's mark.
    canales->close();
    QVERIFY(!ver->isChecked());
    // The closed view is deleted from the event loop, so its absence is waited for. Only then does
    // the next trigger open a new one.
    QTRY_VERIFY(!v.w->findChild<frmCanales *>(QStringLiteral("frmCanales")));
    ver->trigger();
    QTRY_VERIFY(v.w->findChild<frmCanales *>(QStringLiteral("frmCanales")));
    ver->trigger(); // unchecked: the view closes
    QTRY_VERIFY(!v.w->findChild<frmCanales *>(QStringLiteral("frmCanales")));
}

void TstImpresora::canalesOtroEnsayo()
{
    // Another test made current while the view is open: back at the view, it shows that one.
    const auto ventana = Canales();
    frmCanales &f = *ventana;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto *lst = f.findChild<QListWidget *>(QStringLiteral("lstCanales"));
    QCOMPARE(lst->count(), 4);
    // Column 3 is selected on purpose: the next test has only two channels, so the selection
    // cannot be kept and must return to 0.
    lst->setCurrentRow(3);
    b->Anadir(Tirada(50, 6, 3), QStringLiteral("01"));
    // Another window takes the activation away, so that coming back activates the view again,
    // which is when it looks for a new current test.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otra));
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The list goes from four channels to the two of the new run, and the zoom starts again at 1.
    QTRY_COMPARE(lst->count(), 2);
    QCOMPARE(f.Vista().columna_sel, 0);
    QCOMPARE(int(f.Vista().zoom), 1);
}

QTEST_MAIN(TstImpresora)
#include "tst_impresora.moc"
