// The manual pages of qx4 and qx4-sim name the options their --help names, no more, no less,
// and every command of qx4.
#include "salida_proceso.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace qx4test;

namespace {

// Gives a text's long options once each and in order, so that two texts compare equal when they
// name the same set, however often and wherever they do.
QStringList Opciones(const QString &texto)
{
    QSet<QString> s;
    // The lookbehind keeps a match from starting inside a word or a longer run of dashes:
    // "--compare=FILE" gives "--compare", while "a--b" and "---x" give nothing. One-letter options
    // are not collected.
    static const QRegularExpression re(QStringLiteral("(?<![\\w-])--[a-z][a-z0-9-]*"));
    for (auto it = re.globalMatch(texto); it.hasNext();)
        s.insert(it.next().captured(0));
    QStringList l(s.begin(), s.end());
    // QSet iterates in no fixed order, so without the sort two equal sets could compare as
    // different lists.
    l.sort();
    return l;
}

// A page's text with roff's escaped minus signs as plain ones.
QString Pagina(const QString &fichero)
{
    QFile f(fichero);
    // An unreadable page comes back as empty text, which opciones() rejects before it compares
    // anything.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString t = QString::fromUtf8(f.readAll());
    // The examples run the other program as well; the options are those before them.
    if (const qsizetype k = t.indexOf(QStringLiteral("\n.SH EXAMPLES")); k >= 0)
        t.truncate(k);
    // A page writes "\-\-help"; Opciones() finds "--help" only once the backslashes are gone.
    t.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    return t;
}

QString Ayuda(const QString &programa, const QStringList &args)
{
    // The offscreen platform lets a Qt program start without a display. A failed run and a run
    // that prints nothing both give an empty string, so callers need only one check.
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(e);
    const Salida s = CorrerProceso(p, QStringLiteral(QX4_BIN_DIR "/") + programa, args, 60000);
    return s.codigo == 0 ? s.out : QString();
}

} // namespace

class tst_man_pages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opciones_data()
    {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QList<QStringList>>("llamadas");
        QTest::newRow("qx4") << QStringLiteral("qx4")
                             << QList<QStringList>{{QStringLiteral("--help")},
                                                   {QStringLiteral("record"), QStringLiteral("--help")}};
        QTest::newRow("qx4-sim") << QStringLiteral("qx4-sim") << QList<QStringList>{{QStringLiteral("--help")}};
    }
    void opciones()
    {
        QFETCH(QString, programa);
        QFETCH(QList<QStringList>, llamadas);
        QString ayuda;
        // The help texts are joined, so the page has to cover the union of their options; one
        // found in just one of them counts too.
        for (const QStringList &a : std::as_const(llamadas)) {
            const QString t = Ayuda(programa, a);
            QVERIFY2(!t.isEmpty(), qPrintable(a.join(u' ')));
            ayuda += t;
        }
        const QString pagina = Pagina(QStringLiteral(QX4_DATA_DIR "/man/") + programa + QStringLiteral(".1"));
        QVERIFY(!pagina.isEmpty());
        QVERIFY(pagina.startsWith(QStringLiteral(".TH ") + programa.toUpper() + u' '));
        QCOMPARE(Opciones(pagina), Opciones(ayuda));
    }

    // Every command of qx4's usage text has its entry in the page.
    void comandos()
    {
        const QString ayuda = Ayuda(QStringLiteral("qx4"), {QStringLiteral("--help")});
        const int desde = int(ayuda.indexOf(QStringLiteral("\nCommands:\n")));
        const int hasta = int(ayuda.indexOf(QStringLiteral("\n\n"), desde + 2));
        // Checked before the text is cut: a missing heading gives -1 for the start, and a missing
        // blank line gives -1 for the end.
        QVERIFY(desde >= 0 && hasta > desde);
        const QString pagina = Pagina(QStringLiteral(QX4_DATA_DIR "/man/qx4.1"));
        // Exactly two spaces, then a name of two or more characters: lines indented deeper are
        // continuations and don't match.
        static const QRegularExpression linea(QStringLiteral("^  ([a-z][a-z-]+) "), QRegularExpression::MultilineOption);
        int vistos = 0;
        for (auto it = linea.globalMatch(ayuda.mid(desde, hasta - desde)); it.hasNext(); ++vistos) {
            const QString c = it.next().captured(1);
            // The space or line end after the name keeps a command from passing on the entry of a
            // longer one that begins with it.
            QVERIFY2(QRegularExpression(QStringLiteral("\\n\\.BI? ") + QRegularExpression::escape(c) + QStringLiteral("[ \\n]"))
                         .match(pagina)
                         .hasMatch(),
                     qPrintable(c));
        }
        // The count keeps the loop from passing with nothing matched; it changes whenever a
        // command is added or removed.
        QCOMPARE(vistos, 11); // info ... program, compare among them
    }
};

QTEST_GUILESS_MAIN(tst_man_pages)
#include "tst_man_pages.moc"
