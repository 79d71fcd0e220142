#include "ui/ventanas.h"

#include "ui/frm_main.h"

namespace qx4 {

void InstalarVentanasConfiguracion(frmMain &) {}

} // namespace qx4
