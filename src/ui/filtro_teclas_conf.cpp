#include "ui/filtro_teclas_conf.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace qx4 {

namespace {

bool EsEnter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

void Siguiente(QObject *o)
{
    if (auto *w = qobject_cast<QWidget *>(o)) {
        // As Tab would: the next control of the window in tab order.
        QWidget *v = w->window();
        QWidget *f = w->nextInFocusChain();
        while (f && f != w && (!f->isEnabled() || !f->isVisible() || !(f->focusPolicy() & Qt::TabFocus) || f->window() != v))
            f = f->nextInFocusChain();
        if (f)
            f->setFocus(Qt::TabFocusReason);
    }
}

class EnterTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A list popped up from a combo box is a window of its own and keeps its Enter.
        auto *w = qobject_cast<QWidget *>(o);
        if (e->type() == QEvent::KeyPress && EsEnter(static_cast<QKeyEvent *>(e)) && w &&
            w->window() == parent()) {
            Siguiente(o);
            return true;
        }
        return false;
    }
};

} // namespace

bool FiltroTeclasConf::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    if (EsEnter(k)) {
        Siguiente(o);
        return true;
    }
    auto *le = qobject_cast<QLineEdit *>(o);
    if (!le || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString t = k->text();
    if (t == QLatin1String(",")) {
        le->insert(QStringLiteral("."));
        return true;
    }
    if (solo_numeros_ && t.size() == 1 && t[0].isPrint() && !t[0].isDigit() && t != QLatin1String(".") &&
        t != QLatin1String("-"))
        return true;
    return false;
}

void EnterComoTab(QWidget *ventana)
{
    auto *f = new EnterTab(ventana);
    for (QWidget *w : ventana->findChildren<QWidget *>())
        w->installEventFilter(f);
}

} // namespace qx4
