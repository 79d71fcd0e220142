// A sample matrix: single-precision samples indexed (sample row, column). Column 0 is the roller;
// the other columns follow the channel map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx4 {

class Muestras {
public:
    // Largest matrix the program agrees to hold (cells); a request beyond it is refused.
    static constexpr int64_t kMaxCeldas = int64_t(64) << 20;
    // Rows a new test starts with; a run grows from there up to its maximum length.
    static constexpr int64_t kFilasIniciales = 16384;

    // Rows 0..filas-1, columns 0..columnas-1, all zero. False (and an empty matrix) when the
    // request is negative or beyond kMaxCeldas.
    bool Redimensionar(int64_t filas, int64_t columnas)
    {
        if (filas < 0 || columnas < 0 || (columnas > 0 && filas > kMaxCeldas / columnas)) {
            filas_ = cols_ = 0;
            d_.clear();
            return false;
        }
        filas_ = int32_t(filas);
        cols_ = int32_t(columnas);
        d_.assign(size_t(filas) * size_t(columnas), 0.0f);
        return true;
    }
    // More rows at the end, the rows held kept (a run being recorded grows in steps). False
    // when the request is beyond kMaxCeldas; the matrix is then unchanged.
    bool Crecer(int64_t filas)
    {
        if (filas <= filas_)
            return true;
        if (cols_ > 0 && filas > kMaxCeldas / cols_)
            return false;
        d_.resize(size_t(filas) * size_t(cols_), 0.0f);
        filas_ = int32_t(filas);
        return true;
    }
    int32_t filas() const { return filas_; }
    int32_t columnas() const { return cols_; }
    bool Dentro(int64_t r, int64_t c) const { return r >= 0 && r < filas_ && c >= 0 && c < cols_; }
    float &operator()(int64_t r, int64_t c) { return d_[size_t(r) * size_t(cols_) + size_t(c)]; }
    float operator()(int64_t r, int64_t c) const { return d_[size_t(r) * size_t(cols_) + size_t(c)]; }
    // Reads outside the matrix give 0, writes outside it are dropped.
    float Leer(int64_t r, int64_t c) const { return Dentro(r, c) ? (*this)(r, c) : 0.0f; }
    void Escribir(int64_t r, int64_t c, float v)
    {
        if (Dentro(r, c))
            (*this)(r, c) = v;
    }
    const std::vector<float> &datos() const { return d_; }
    bool operator==(const Muestras &o) const = default;

private:
    int32_t filas_ = 0, cols_ = 0;
    std::vector<float> d_;
};

} // namespace qx4
