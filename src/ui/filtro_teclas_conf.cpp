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

bool FiltroComa::eventFilter(QObject *o, QEvent *e)
{
    auto *le = qobject_cast<QLineEdit *>(o);
    if (!le || e->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    if (k->text() == QLatin1String(",") && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        le->insert(QStringLiteral("."));
        return true;
    }
    return false;
}

void EnterComoTab(QWidget *ventana)
{
    auto *f = new EnterTab(ventana);
    for (QWidget *w : ventana->findChildren<QWidget *>())
        w->installEventFilter(f);
}

} // namespace qx4
