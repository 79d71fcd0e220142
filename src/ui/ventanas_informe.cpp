#include "ui/ventanas.h"

#include "ui/frm_main.h"

namespace qx4 {

void InstalarVentanasInforme(frmMain &) {}

} // namespace qx4
