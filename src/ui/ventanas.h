// The windows beyond the main window hook themselves into it here: each group finds the menu
// actions it serves by their object names and connects them, so the main window does not need to
// know them. Called once at the end of the main window's construction.
#pragma once

namespace qx4 {

class frmMain;

void InstalarVentanasEnsayo(frmMain &w);        // live screen, messages, running test, ratio test
void InstalarVentanasInforme(frmMain &w);       // report, print preview, extra channels view
void InstalarVentanasConfiguracion(frmMain &w); // configuration, channels, tools, histogram

} // namespace qx4
