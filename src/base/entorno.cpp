/*
 * Gives the subsystems one place to find data files and to reach the user. Messages go through the
 * avisos pointer, which starts out at the object's own logging default and can be pointed at
 * another implementation.
 */
#include "base/entorno.h"

#include "base/data_folders.h"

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

// avisos points into this same object, which a member-wise copy would get wrong. ajustes is only
// referenced, so the store must outlive this object.
Entorno::Entorno(const QString &carpeta, AlmacenAjustes &a)
    : carpeta_programa(carpeta), ajustes(a), avisos(&avisos_por_defecto)
{
}

QString Entorno::RutaPrograma(const QString &fichero) const
{
    return QDir(CarpetaDe(fichero)).filePath(fichero);
}

QString Entorno::CarpetaDe(const QString &fichero) const
{
    return CarpetaCon(fichero, carpeta_programa, carpetas_datos);
}

void Entorno::Aviso(int indice, Icono icono, const QString &titulo)
{
    avisos->Mensaje(T(indice), titulo, icono);
}

bool Entorno::Preguntar(int indice, Icono icono, const QString &titulo)
{
    return avisos->Pregunta(T(indice), titulo, icono);
}

void Entorno::Estado(int panel, const QString &texto)
{
    // Other panel numbers are not kept in estado, yet they still reach avisos and the callback.
    if (panel >= 1 && panel <= 4)
        estado[size_t(panel)] = texto;
    avisos->Estado(panel, texto);
    if (al_estado)
        al_estado(panel, texto);
}

} // namespace qx4
