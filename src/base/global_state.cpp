/*
 * Moves the program's settings between GlobalState and the settings store. CargarINI reads the
 * keys with built-in defaults and corrects some values afterwards; GuardarINI writes them back as
 * text. The field ocupado ties the two together: Presets and the start of CargarINI set it to -1,
 * the end of CargarINI clears it, and GuardarINI does nothing unless it is 0. Some values are
 * stored under two keys for the sake of older versions.
 */
#include "base/global_state.h"

#include "base/numbers.h"
#include "base/settings_store.h"

namespace qx4 {

// The channel menu starts with item 0 alone, which exists and is ticked. CargarINI ticks items
// from 1 on, so further ones must be in the list before it runs to have their tick restored.
GlobalState::GlobalState()
{
    columnas.fill(QString());
    mnCanal.resize(1);
    mnCanal[0].existe = true;
    mnCanal[0].caption = QStringLiteral("0-Medidor RPM inercial");
    mnCanal[0].checked = true;
}

// Sets starting values without a store. CargarINI leaves muestras_por_segundo, frecuencia_reloj
// and the page size alone but sets the others again, partly with different defaults: inercia_banco
// is 4.7 here and 4.6 there.
void GlobalState::Presets()
{
    filtrov = 1;
    filtro = 1;
    ocupado = -1;
    muestras_por_segundo = 50;
    inercia_banco = 4.7f;
    frecuencia_reloj = 921600;
    loadcell = 1;
    des = 1.01f;
    ancho_pagina = 11900;
    alto_pagina = 16800;
    canales = QStringLiteral("0");
}

// True for the exact text "SI" and for a non-zero number, so both "1" and the -1 of a set flag
// count. Empty text, "0" and lower-case "si" are false.
bool LeerSiNo(const QString &text)
{
    return text == QLatin1String("SI") || Val(text) != 0;
}

namespace {

Flag flag(bool b) { return b ? Flag(-1) : Flag(0); }

// Holds only a reference to the store, so it must not outlive it. Defaults are given as text and
// go through the same conversion as stored values.
struct Lector {
    const AlmacenAjustes &s;
    QString txt(const char *sec, const char *key, const QString &def) const
    {
        return s.GetSetting(QLatin1String(sec), QLatin1String(key), def);
    }
    double num(const char *sec, const char *key, const char *def) const
    {
        return Val(txt(sec, key, QLatin1String(def)));
    }
    Flag si(const char *sec, const char *key, const char *def) const
    {
        return flag(LeerSiNo(txt(sec, key, QLatin1String(def))));
    }
};

} // namespace

void CargarINI(GlobalState &g, const AlmacenAjustes &store)
{
    g.ocupado = -1;
    const Lector r{store};
    g.banco = r.txt("main", "banco", QString());
    // Tested afterwards instead of relying on a default, so a stored but empty name is replaced
    // too.
    if (g.banco.isEmpty())
        g.banco = QStringLiteral("QDR10");
    g.inercia_banco = float(r.num("main", "inercia", "4.6"));
    // CInt clamps to 16 bits: a stored 40000 becomes 32767.
    g.dientes = CInt(r.num("main", "dientes", "110"));
    g.diametro = float(r.num("main", "diametro", "325"));
    g.prescalar = CInt(r.num("main", "prescalar", "16"));
    g.vehiculo = r.si("main", "vehiculo", "1");
    g.parmotor = r.si("main", "parmotor", "1");
    // Provisional; the load cell step further down sets this flag again and decides its value.
    g.loadcell = r.si("main", "loadcell", "1");
    g.des = 1.01f;
    g.ratio = float(r.num("main", "ratio", "0"));
    g.path = r.txt("main", "path", QString());
    g.ensayo = r.txt("main", "ensayo", QStringLiteral("TEST_001"));
    g.temperatura = float(r.num("main", "temperatura", "25"));
    g.presion = float(r.num("main", "presion", "1000"));
    g.humedad = float(r.num("main", "humedad", "60"));
    g.cc3 = CInt(r.num("main", "cc3", "-1"));
    g.ieq = float(r.num("main", "ieq", "0"));
    g.monoensayo = r.si("main", "monoensayo", "1");
    g.mulrpm = float(r.num("main", "mulrpm", "1"));
    g.colores_impresora = r.si("main", "colores", "1");
    g.maxensayo = CLng(r.num("main", "maxensayo", "5000"));
    // Memory the listed tests may take, in MB.
    g.memoria_mb = CLng(r.num("main", "memoria_mb", "2048"));
    g.ratio_rpm = CLng(r.num("main", "ratio_rpm", "6000"));
    g.commport = CInt(r.num("main", "commport", "2"));
    g.escalapot = CInt(r.num("main", "escalapot", "0"));
    {
        // An option outside 0..2 is ignored and optX keeps the value it had before loading. Text
        // that is not a number reads as 0 and is accepted.
        const int opt = CInt(r.num("main", "option", "1"));
        if (opt >= 0 && opt <= 2)
            g.optX = opt;
    }
    // Stored values below 2 are raised to 2; text that is not a number reads as 0 and so ends at 2
    // as well.
    g.filtrov = float(r.num("main", "filtrov", "2"));
    if (g.filtrov < 2)
        g.filtrov = 2;
    g.filtro = float(r.num("main", "filtro", "7"));
    g.autoscale = r.si("scale", "autoscale", "1");
    g.MAX_SEC = float(r.num("scale", "max_sec", "10"));
    g.MAX_PAR = float(r.num("scale", "max_par", "10"));
    g.MAX_POT = float(r.num("scale", "max_pot", "10"));
    g.MAX_RPM1 = CLng(r.num("scale", "max_rpm1", "100"));
    g.MAX_RPM2 = CLng(r.num("scale", "max_rpm2", "8000"));
    g.MIN_RPM1 = CLng(r.num("scale", "min_rpm1", "0"));
    g.MIN_RPM2 = CLng(r.num("scale", "min_rpm2", "0"));
    g.MAX_RPM_MOTOR = CLng(r.num("scale", "max_rpm_motor", "7000"));
    g.auto_rpm = CLng(r.num("menu", "auto_rpm", "6000"));
    // The check boxes hold 0 or 1.
    g.chkNorma = LeerSiNo(r.txt("menu", "normas", QStringLiteral("1"))) ? 1 : 0;
    g.chkCilindrada = LeerSiNo(r.txt("menu", "cilindrada", QStringLiteral("1"))) ? 1 : 0;
    g.automatico = r.si("menu", "automatico", "0");
    g.parada = r.si("menu", "parada", "0");
    g.warmup = r.si("menu", "warmup", "1");
    g.useclamp = r.si("menu", "useclamp", "1");
    g.perdidas = r.si("menu", "perdidas", "0");
    // The load cell flag is written to main/loadcell; menu/celula is what older versions kept
    // it in, so it only counts for a store that has no main/loadcell yet.
    g.loadcell = store.Contiene(QStringLiteral("main"), QStringLiteral("loadcell"))
                     ? r.si("main", "loadcell", "1")
                     : r.si("menu", "celula", "0");
    // The menu ticks further down search this text for each item number, so "12" ticks items 1 and
    // 2, and also item 12 if there is one.
    g.canales = r.txt("menu", "canales", QStringLiteral("0"));
    g.idioma = r.txt("menu", "idioma", QStringLiteral("English"));
    g.imperial = r.si("menu", "imperial", "0");
    g.logo = r.si("menu", "logo", "1");
    g.apaisado = r.si("menu", "apaisado", "0");
    g.chkRPM = LeerSiNo(r.txt("menu", "verrpm", QStringLiteral("1"))) ? 1 : 0;
    g.chkTermopar = LeerSiNo(r.txt("menu", "vertermo", QStringLiteral("0"))) ? 1 : 0;
    g.chkLambda = LeerSiNo(r.txt("menu", "verlambda", QStringLiteral("0"))) ? 1 : 0;
    // Columns 4 and 5 and the step are written to "menu"; older versions read them from
    // "main", where a store written by them may still hold them.
    g.columnas[4] = r.txt("menu", "column4", r.txt("main", "column4", QStringLiteral("A")));
    // The inner call supplies the default for the outer one, so the order is "menu", then "main",
    // then the built-in text.
    g.columnas[5] = r.txt("menu", "column5", r.txt("main", "column5", QStringLiteral(" ")));
    g.rpm_step = CInt(Val(r.txt("menu", "rpm_step", r.txt("main", "rpm_step", QStringLiteral("0")))));
    g.distribuidor = r.txt("main", "distribuidor", QString());
    // Spaces and capitals are evened out here, so a stored " ISO1585 " becomes "iso1585".
    g.norma = r.txt("menu", "norma", QStringLiteral("iso1585")).trimmed().toLower();
    g.cero_retardo = r.si("menu", "cero_retardo", "0");
    // Channel menu ticks: a plain substring test, items are never unticked here.
    for (size_t i = 1; i < g.mnCanal.size(); ++i)
        if (g.mnCanal[i].existe && g.canales.contains(QString::number(i)))
            g.mnCanal[i].checked = true;
    // Needs optX and MIN_RPM1, so it has to follow both reads.
    g.origen_x = (g.optX == 2) ? g.MIN_RPM1 : 0;
    // Catches a stored 0 as well as text that is not a number.
    if (g.mulrpm == 0)
        g.mulrpm = 1;
    // Must stay last: from here on GuardarINI writes, and any earlier it could store a half-loaded
    // state.
    g.ocupado = 0;
}

void GuardarINI(const GlobalState &g, AlmacenAjustes &store)
{
    // Any non-zero value stops the save silently; the caller gets no sign of it.
    if (g.ocupado)
        return;
    auto put = [&](const char *sec, const char *key, const QString &v) {
        store.SaveSetting(QLatin1String(sec), QLatin1String(key), v);
    };
    // The auto parameter keeps each value's own type, so a float picks the float overload of
    // TextoCorto and 4.6f is stored as "4.6". Widened to double first, it would come out as about
    // 4.599999904632568.
    auto num = [&](const char *sec, const char *key, auto v) { put(sec, key, TextoCorto(v)); };
    put("main", "banco", g.banco);
    num("main", "inercia", g.inercia_banco);
    num("main", "dientes", g.dientes);
    num("main", "diametro", g.diametro);
    num("main", "prescalar", g.prescalar);
    num("main", "vehiculo", g.vehiculo);
    num("main", "parmotor", g.parmotor);
    num("main", "loadcell", g.loadcell);
    num("menu", "celula", g.loadcell); // where older versions read it
    put("main", "path", g.path);
    put("main", "ensayo", g.ensayo);
    num("main", "temperatura", g.temperatura);
    num("main", "humedad", g.humedad);
    num("main", "presion", g.presion);
    put("main", "comentario", g.comentario);
    num("main", "ratio", g.ratio);
    num("main", "cc3", g.cc3);
    num("main", "ieq", g.ieq);
    num("main", "monoensayo", g.monoensayo);
    num("main", "mulrpm", g.mulrpm);
    num("main", "colores", g.colores_impresora);
    num("main", "maxensayo", g.maxensayo);
    num("main", "memoria_mb", g.memoria_mb);
    // The five limits from here on are stored again under "scale", which is where CargarINI reads
    // them.
    num("main", "rpm_max", g.MAX_RPM1);
    num("main", "rpm_min", g.MIN_RPM1);
    num("main", "t_muestreo_max", g.MAX_SEC);
    num("main", "potencia_max", g.MAX_POT);
    num("main", "par_max", g.MAX_PAR);
    num("main", "commport", g.commport);
    num("main", "escalapot", g.escalapot);
    num("main", "ratio_rpm", g.ratio_rpm);
    // An option that CargarINI would reject is not written, which leaves an earlier stored one in
    // place.
    if (g.optX >= 0 && g.optX <= 2)
        num("main", "option", g.optX);
    num("main", "filtro", g.filtro);
    num("main", "filtrov", g.filtrov);
    num("scale", "autoscale", g.autoscale);
    num("scale", "max_sec", g.MAX_SEC);
    num("scale", "max_par", g.MAX_PAR);
    num("scale", "max_pot", g.MAX_POT);
    num("scale", "max_rpm1", g.MAX_RPM1);
    num("scale", "max_rpm2", g.MAX_RPM2);
    num("scale", "min_rpm1", g.MIN_RPM1);
    num("scale", "min_rpm2", g.MIN_RPM2);
    num("scale", "max_rpm_motor", g.MAX_RPM_MOTOR);
    num("menu", "auto_rpm", g.auto_rpm);
    // Check boxes are written as 0 or 1 and set flags as -1; LeerSiNo takes both as true when not
    // 0.
    num("menu", "normas", g.chkNorma);
    num("menu", "cilindrada", g.chkCilindrada);
    num("menu", "automatico", g.automatico);
    num("menu", "warmup", g.warmup);
    num("menu", "parada", g.parada);
    num("menu", "useclamp", g.useclamp);
    num("menu", "perdidas", g.perdidas);
    num("menu", "verrpm", g.chkRPM);
    num("menu", "vertermo", g.chkTermopar);
    num("menu", "verlambda", g.chkLambda);
    put("menu", "canales", g.canales);
    put("menu", "idioma", g.idioma);
    num("menu", "imperial", g.imperial);
    num("menu", "logo", g.logo);
    put("menu", "column4", g.columnas[4]);
    put("menu", "column5", g.columnas[5]);
    num("menu", "rpm_step", g.rpm_step);
    // Older versions read these three from "main".
    put("main", "column4", g.columnas[4]);
    put("main", "column5", g.columnas[5]);
    num("main", "rpm_step", g.rpm_step);
    num("menu", "apaisado", g.apaisado);
    num("menu", "des", g.des);
    put("menu", "norma", g.norma);
    num("menu", "cero_retardo", g.cero_retardo);
    // Comes after the last key so that one call covers them all.
    store.Sincronizar();
}

} // namespace qx4
