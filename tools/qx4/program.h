// The "program" command of qx4: the number of teeth and the prescaler written into the unit.
#pragma once

#include <QStringList>

struct Herramienta;

int ComandoProgram(Herramienta &h, const QStringList &args);
