// The "record" command of qx4.
#pragma once

#include <QStringList>

struct Herramienta;

int ComandoRecord(Herramienta &h, const QStringList &args);
