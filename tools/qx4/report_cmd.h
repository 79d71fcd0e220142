// The "report" and "channels" commands: the printed report page of tests as PDF or PNG, and the
// extra channels view of a test.
#pragma once

#include "tool_common.h"

// The evaluation options have been taken out of args already.
int ComandoReport(Herramienta &h, QStringList args);
int ComandoChannels(Herramienta &h, QStringList args);
