// A core on a program folder of its own (a copy of the shipped data files, so that the channel
// editor may write channels.ini) and a settings file in a temporary directory; the controls of
// a window set as an operator would.
#pragma once

#include "app/core.h"
#include "base/settings_store.h"
#include "runs/test_table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct ProgramaPrueba {
    QTemporaryDir dir;
    QString programa; // the program's folder
    QString ini;      // the settings file
    std::unique_ptr<qx4::AlmacenAjustes> ajustes;
    std::unique_ptr<qx4::Nucleo> nucleo;

    explicit ProgramaPrueba(const QByteArray &contenido = QByteArray())
    {
        programa = dir.filePath(QStringLiteral("programa"));
        QDir().mkpath(programa);
        const QDir datos(QStringLiteral(QX4_DATA_DIR));
        for (const QString &f : datos.entryList(QDir::Files))
            QFile::copy(datos.filePath(f), QDir(programa).filePath(f));
        ini = dir.filePath(QStringLiteral("QX4.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write(contenido);
        f.close();
        Arrancar();
    }

    // The program started (again) on the same store, as after a restart.
    void Arrancar()
    {
        nucleo.reset();
        ajustes = std::make_unique<qx4::AlmacenAjustes>(ini);
        nucleo = std::make_unique<qx4::Nucleo>(programa, *ajustes);
        qx4::Nucleo::Pasos pasos;
        pasos.tras_tablas = [this] {
            nucleo->g.path = dir.filePath(QStringLiteral("tests"));
            QDir().mkpath(nucleo->g.path);
        };
        nucleo->Arrancar({}, pasos);
        nucleo->avisos->registro.clear();
    }

    qx4::Nucleo &n() { return *nucleo; }
    QStringList &registro() { return nucleo->avisos_por_defecto.registro; }
    QByteArray Ajustes() const
    {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Shows the tab that holds w, if it sits in a tab widget.
inline void MostrarPestana(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *t = qobject_cast<QTabWidget *>(p)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->widget(i)->isAncestorOf(w))
                    t->setCurrentIndex(i);
            return;
        }
}

// Sets a control as an operator would: a box typed into and left with Enter, a check box set
// to "1" or "0" by a click when it differs, an option button clicked, a list's item chosen.
inline bool PonerControl(QWidget *ventana, const QString &nombre, const QString &valor)
{
    QWidget *w = ventana->findChild<QWidget *>(nombre);
    if (!w)
        return false;
    MostrarPestana(w);
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable() && c->findText(valor) < 0) {
            QLineEdit *e = c->lineEdit();
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, valor);
            QTest::keyClick(e, Qt::Key_Return);
            return true;
        }
        const int i = c->findText(valor);
        if (i < 0)
            return false;
        c->setFocus();
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
        return true;
    }
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        if (!e->isEnabled())
            return false;
        // Typing goes to the active window (the main window may have taken it back).
        if (QApplication::activeWindow() != e->window())
            QApplication::setActiveWindow(e->window());
        e->setFocus();
        if (!e->hasFocus())
            return false;
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, valor);
        QTest::keyClick(e, Qt::Key_Return);
        return !e->hasFocus();
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        // Check and option buttons from the keyboard (Space), as with gloves on.
        if (b->isCheckable() && !b->autoExclusive() && b->isChecked() == (valor == QLatin1String("1")))
            return true;
        if (b->isCheckable()) {
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
        } else {
            QTest::mouseClick(b, Qt::LeftButton);
        }
        return true;
    }
    return false;
}
