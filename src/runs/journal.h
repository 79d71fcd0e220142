// The journal of a run being recorded: every sample written into the working matrix is also
// appended to a file in the test folder, synced at least once a second, so that a crash, a
// kill or a power loss costs at most the last second of the run. When the run is saved the
// journal goes; one found at start-up is turned into a test file.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

namespace qx4 {

class PisoEnsayos;

class Diario : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervaloMs = 1000;        // longest time between two syncs
    static constexpr qsizetype kMaxPendiente = 64 * 1024; // bytes buffered before a write
    static constexpr int kBytesRegistro = 12;        // row, column, check, value

    Diario();
    ~Diario() override;

    // "NAME.qx4-journal" in the folder.
    static QString Ruta(const QString &carpeta, const QString &nombre);
    static QString Extension() { return QStringLiteral(".qx4-journal"); }

    // Creates the journal (the check that the folder takes the run's files). False (and
    // *error) when it cannot be made.
    bool Abrir(const QString &ruta, QString *error);
    // The header of the test file the journal will become; written and synced at once.
    void Cabecera(const QByteArray &cabecera);
    bool Abierto() const { return f_.isOpen(); }
    const QString &ruta() const { return ruta_; }

    // One cell of the working matrix.
    void Anotar(int64_t fila, int columna, float valor)
    {
        if (!f_.isOpen())
            return;
        AnotarRegistro(fila, columna, valor);
    }
    // Writes what is buffered; with sincronizar it also reaches the disk.
    void Volcar(bool sincronizar);
    // The run is kept elsewhere now: the journal stays on disk, closed.
    void Cerrar();
    // The run was saved (or thrown away on purpose): the journal goes.
    void Borrar();

    // The first write error, with its cause; empty while the journal is sound.
    QString error;

Q_SIGNALS:
    // The journal could not be written (the first time only); the run goes on in memory.
    void Fallo(const QString &error);

private:
    void AnotarRegistro(int64_t fila, int columna, float valor);
    QFile f_;
    QString ruta_;
    QByteArray pendiente_;
    QElapsedTimer desde_sync_;
    QTimer timer_;
    std::unique_ptr<QLockFile> cerrojo_;
};

// A journal turned into a test file.
struct Recuperado {
    QString diario;   // the journal
    QString fichero;  // the test file written, empty when it could not be
    int64_t muestras = 0;
    QString error;    // why it could not be recovered, or why the journal is kept all the same
    bool diario_borrado = false; // the test holds all the journal had, and the journal went
};

// Every journal left in the folder by a run that did not end (a journal another running
// program still holds is left alone) becomes a test file under its own name, or the next free
// one, with the results and ratio the run's stop would have written. Journals are outside
// input: only plain files of the folder are read, records are checked against the header,
// memory follows the records present. The journal is removed only once the test holds all it
// had; one that cannot be used (wholly or in part) is kept and reported.
std::vector<Recuperado> RecuperarDiarios(PisoEnsayos &n, const QString &carpeta);

// What the user is told about one recovery.
QString TextoRecuperado(const Recuperado &r);

} // namespace qx4
