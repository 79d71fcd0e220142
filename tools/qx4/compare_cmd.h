// The "compare" command: two tests' power and torque differences along the X axis.
#pragma once

#include "tool_common.h"

// The evaluation options have been taken out of args already.
int ComandoCompare(Herramienta &h, QStringList args);
