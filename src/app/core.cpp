#include "app/core.h"

#include "app/association.h"
#include "base/data_folders.h"
#include "base/revision_tablas.h"
#include "base/settings_store.h"
#include "base/textos.h"
#include "base/validacion_ajustes.h"
#include "compute/proceso.h"
#include "compute/units.h"
#include "link/frame_decoder.h"
#include "link/run_control.h"
#include "link/serial_link.h"
#include "plot/plot.h"
#include "runs/journal.h"
#include "runs/test_file.h"
#include "runs/test_table.h"

#include <QDir>
#include <utility>

namespace qx4 {

Nucleo::Nucleo(const QString &carpeta, AlmacenAjustes &a)
    : PisoEnlace(carpeta, a)
{
    tabla = std::make_unique<TablaEnsayos>(*this);
    computo = std::make_unique<Computo>(*this);
    unidades = std::make_unique<Unidades>(*this);
    graficos = std::make_unique<Graficos>(*this);
    ficheros = std::make_unique<FicherosEnsayo>(*this);
    enlace = std::make_unique<Enlace>(*this);
    decodificador = std::make_unique<Decodificador>(*this);
    control = std::make_unique<ControlEnsayo>(*this);

    // The tests floor has the curves redrawn and the cut mode read through these.
    ganchos_ensayos.redibujar = [this] { graficos->RedibujarTodo(); };
    ganchos_ensayos.corte_armado = [this] { return graficos->modo_corte; };
    ganchos_ensayos.desarmar_corte = [this] { graficos->modo_corte = false; };
    ganchos_ensayos.nombre_siguiente = NombreSiguiente;
    // The points the evaluation computes go to the curves.
    computo->curvas = graficos.get();
    unidades->tras_unidades_tabla = [this] {
        if (!tabla->filas.empty()) {
            tabla->filas[0].celda[col_pot_max] = unidades->caption_lblPOT;
            tabla->filas[0].celda[col_par_max] = unidades->caption_lblPAR;
        }
        // Twice: the first pass gathers the extents in the new units, the second scales to them.
        graficos->RedibujarTodo();
        graficos->RedibujarTodo();
    };
}

Nucleo::~Nucleo()
{
    // The subsystems go in the reverse of the order they were made in, while the whole core
    // they refer to is still there.
    computo->curvas = nullptr;
    control.reset();
    decodificador.reset();
    enlace.reset();
    ficheros.reset();
    graficos.reset();
    unidades.reset();
    computo.reset();
    tabla.reset();
}

bool Nucleo::CargarIdioma()
{
    const ResultadoCanales rc = LeerCanales(canal, RutaPrograma(QStringLiteral("channels.ini")), ajustes);
    if (!rc.ok) {
        avisos->Mensaje(rc.mensaje, QStringLiteral("Veltramox"), Icono::Error);
        return false;
    }
    const ResultadoIdioma ri = LeerIdioma(idioma, canal, CarpetaDe(g.idioma + QStringLiteral(".lan")), g.idioma);
    if (!ri.ok) {
        // The table keeps what it had and the lambda table is not loaded.
        avisos->Mensaje(ri.mensaje, QStringLiteral("Veltramox"), Icono::Aviso);
        return true;
    }
    const QString ml = CargarLambdas(lambdas, CarpetaDe(QStringLiteral("lambda.ini")), idioma);
    if (!ml.isEmpty())
        avisos->Mensaje(ml, QStringLiteral("Veltramox"), Icono::Aviso);
    return true;
}

bool Nucleo::CargarTablas(const QString &programa)
{
    g.Presets();
    // A damaged table is named, file and line, before its reader makes what it can of it.
    const QString lengua = ajustes.GetSetting(QStringLiteral("menu"), QStringLiteral("idioma"), QStringLiteral("English"));
    QStringList tablas = {QStringLiteral("channels.ini"), QStringLiteral("inertia.ini"), QStringLiteral("lambda.ini")};
    if (!lengua.contains(u'/') && !lengua.contains(u'\\'))
        tablas << lengua + QStringLiteral(".lan");
    for (const QString &t : std::as_const(tablas))
        for (const QString &m : RevisarTabla(RutaPrograma(t)))
            avisos->Mensaje(m, QStringLiteral("Veltramox"), Icono::Aviso);
    CargarColores(colores, ajustes);
    CargarColoresPapel(colores_papel, ajustes);
    // An installed program's file type comes with its package (desktop entry, MIME type); the
    // per-user registration is for a program run from its build folder.
    if (!programa.isEmpty() && !ProgramaInstalado(carpeta_programa))
        AsociarFicheros(carpeta_programa, programa);
    const QString mi = CargarInercias(inercias, CarpetaDe(QStringLiteral("inertia.ini")));
    if (!mi.isEmpty())
        avisos->Mensaje(mi, QStringLiteral("Veltramox"), Icono::Aviso);
    qx4::CargarINI(g, ajustes);
    enlace->PuertosDesdeAjustes();
    for (const QString &m : AjustesImposibles(g))
        avisos->Mensaje(m, QStringLiteral("Veltramox"), Icono::Aviso);
    return CargarIdioma();
}

void Nucleo::PrepararSubsistemas(bool carpeta_ensayos, const std::function<void()> &antes_de_tabla)
{
    unidades->ActualizarUnidades();
    if (carpeta_ensayos)
        ficheros->CambiarCarpeta(g.path);
    MapaCanales(canal, g.canales);
    if (antes_de_tabla)
        antes_de_tabla();
    tabla->DisponerTabla();
    unidades->UnidadesTabla();
}

bool Nucleo::Arrancar(const Arranque &a, const Pasos &pasos)
{
    if (!CargarTablas(a.programa))
        return false;
    if (pasos.tras_tablas)
        pasos.tras_tablas();
    bool seguido = false;
    const std::function<void()> seguir = [&] {
        if (std::exchange(seguido, true))
            return;
        PrepararSubsistemas(a.carpeta_ensayos, pasos.antes_de_tabla);
        if (a.carpeta_ensayos)
            RecuperarEnsayos();
    };
    if (pasos.ajustar)
        pasos.ajustar(seguir);
    else
        seguir();
    return true;
}

QStringList Nucleo::RecuperarEnsayos()
{
    QStringList escritos;
    for (const Recuperado &r : RecuperarDiarios(*this, g.path)) {
        if (r.fichero.isEmpty() && r.diario_borrado)
            continue; // a run that never recorded a sample: nothing was lost
        const QString diario = QDir::toNativeSeparators(r.diario);
        QString texto = r.fichero.isEmpty() ? T(txt::kMsgNotRecovered).arg(diario, r.error) : T(txt::kMsgRecovered).arg(r.muestras).arg(r.fichero);
        if (!r.fichero.isEmpty() && !r.diario_borrado)
            texto += u' ' + T(txt::kMsgJournalKept).arg(diario, r.error);
        // A language file without these texts still says it.
        if (!texto.contains(r.fichero.isEmpty() ? r.error : r.fichero))
            texto = TextoRecuperado(r);
        avisos->Mensaje(texto, QStringLiteral("Veltramox"),
                        r.fichero.isEmpty() || !r.diario_borrado ? Icono::Aviso : Icono::Informacion);
        if (!r.fichero.isEmpty())
            escritos << r.fichero;
    }
    ultimos_recuperados = escritos;
    control->ProponerNombre();
    return escritos;
}

void Nucleo::GuardarINI() { qx4::GuardarINI(g, ajustes); }

} // namespace qx4
