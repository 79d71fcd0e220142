// Two small tables beside the program: engine displacement to equivalent inertia, and lambda
// reading to a word for the mixture.
#pragma once

#include <QString>
#include <vector>

namespace qx4 {

struct Idioma;

constexpr int kMaxFilasTabla = 41;

struct TablaInercias {
    std::vector<std::pair<float, float>> filas; // displacement cm3, inertia kg m2
    int num_inercias() const { return int(filas.size()); }
};

struct TablaLambdas {
    std::vector<std::pair<float, QString>> filas; // upper bound, label
    int ultimo_lambda() const { return int(filas.size()) - 1; }
};

// Each returns an empty text on success, else the message for the user; the table is then empty.
QString CargarInercias(TablaInercias &t, const QString &carpeta);
QString CargarLambdas(TablaLambdas &t, const QString &carpeta, const Idioma &idioma);

// Inertia of the first row whose displacement is >= cc, as text; empty when cc is larger than all.
QString InerciaMotor(const TablaInercias &t, double cc);

// Label of the first row whose bound is >= x; the last row's label above every bound.
QString EtiquetaLambda(const TablaLambdas &t, double x);

} // namespace qx4
