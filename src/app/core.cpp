#include "app/core.h"

#include "app/association.h"
#include "base/revision_tablas.h"
#include "base/settings_store.h"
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

namespace qx4 {

void Avisos::Mensaje(const QString &texto, const QString &titulo, Icono)
{
    registro << titulo + QStringLiteral(": ") + texto;
}

bool Avisos::Pregunta(const QString &texto, const QString &titulo, Icono)
{
    registro << titulo + QStringLiteral("? ") + texto;
    return respuesta;
}

void Avisos::Estado(int, const QString &) {}
void Avisos::Reloj(bool) {}

Nucleo::Nucleo(const QString &carpeta, AlmacenAjustes &a)
    : carpeta_programa(carpeta), ajustes(a), avisos(&avisos_por_defecto)
{
    tabla = std::make_unique<TablaEnsayos>(*this);
    computo = std::make_unique<Computo>(*this);
    unidades = std::make_unique<Unidades>(*this);
    graficos = std::make_unique<Graficos>(*this);
    ficheros = std::make_unique<FicherosEnsayo>(*this);
    enlace = std::make_unique<Enlace>(*this);
    decodificador = std::make_unique<Decodificador>(*this);
    control = std::make_unique<ControlEnsayo>(*this);
}

Nucleo::~Nucleo() = default;

QString Nucleo::RutaPrograma(const QString &fichero) const
{
    return QDir(carpeta_programa).filePath(fichero);
}

void Nucleo::Aviso(int indice, Icono icono, const QString &titulo)
{
    avisos->Mensaje(T(indice), titulo, icono);
}

bool Nucleo::Preguntar(int indice, Icono icono, const QString &titulo)
{
    return avisos->Pregunta(T(indice), titulo, icono);
}

void Nucleo::Estado(int panel, const QString &texto)
{
    if (panel >= 1 && panel <= 4)
        estado[size_t(panel)] = texto;
    avisos->Estado(panel, texto);
    if (al_estado)
        al_estado(panel, texto);
}

bool Nucleo::CargarIdioma()
{
    const ResultadoCanales rc = LeerCanales(canal, RutaPrograma(QStringLiteral("channels.ini")), ajustes);
    if (!rc.ok) {
        avisos->Mensaje(rc.mensaje, QStringLiteral("Veltramox"), Icono::Error);
        return false;
    }
    const ResultadoIdioma ri = LeerIdioma(idioma, canal, carpeta_programa, g.idioma);
    if (!ri.ok) {
        // The table keeps what it had and the lambda table is not loaded.
        avisos->Mensaje(ri.mensaje, QStringLiteral("Veltramox"), Icono::Aviso);
        return true;
    }
    const QString ml = CargarLambdas(lambdas, carpeta_programa, idioma);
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
    if (!programa.isEmpty())
        AsociarFicheros(carpeta_programa, programa);
    const QString mi = CargarInercias(inercias, carpeta_programa);
    if (!mi.isEmpty())
        avisos->Mensaje(mi, QStringLiteral("Veltramox"), Icono::Aviso);
    qx4::CargarINI(g, ajustes);
    for (const QString &m : AjustesImposibles(g))
        avisos->Mensaje(m, QStringLiteral("Veltramox"), Icono::Aviso);
    return CargarIdioma();
}

void Nucleo::PrepararSubsistemas(bool carpeta_ensayos)
{
    unidades->ActualizarUnidades();
    if (carpeta_ensayos)
        ficheros->CambiarCarpeta(g.path);
    MapaCanales(canal, g.canales);
    tabla->DisponerTabla();
    unidades->UnidadesTabla();
}

bool Nucleo::Arrancar(const Arranque &a)
{
    if (!CargarTablas(a.programa))
        return false;
    PrepararSubsistemas(a.carpeta_ensayos);
    if (a.carpeta_ensayos)
        RecuperarEnsayos();
    return true;
}

QStringList Nucleo::RecuperarEnsayos()
{
    QStringList escritos;
    for (const Recuperado &r : RecuperarDiarios(*this, g.path)) {
        avisos->Mensaje(TextoRecuperado(r), QStringLiteral("Veltramox"),
                        r.fichero.isEmpty() ? Icono::Aviso : Icono::Informacion);
        if (!r.fichero.isEmpty())
            escritos << r.fichero;
    }
    return escritos;
}

void Nucleo::GuardarINI() { qx4::GuardarINI(g, ajustes); }

} // namespace qx4
