#pragma once
// The memory model's formulas as templates over the number type, so that one replay serves the
// plain evaluation (double) and the fit, which runs it on dual numbers to get the exact
// gradient of the loss with respect to all 21 parameters in the same pass.
//
//     FsrsModel<double> model(weights);
//     auto memory = model.first(3);           // Good on a new word
//     memory = model.next(memory, 1, 5);      // Again five study days later
//     double r = model.recall(memory, 7);

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

namespace lexivo {

template <class T>
struct FsrsMemory {
    T stability;
    T difficulty;
};

template <class T>
class FsrsModel {
public:
    static constexpr double kMinimumStability = 0.001;
    static constexpr double kMaximumStability = 36500;

    explicit FsrsModel(const std::array<T, 21>& w)
        : w_(w),
          decay_(-w[20]),
          factor_(pow(T(0.9), T(1.0) / decay_) - T(1.0)),
          easyDifficulty_(initialDifficulty(4)) {}

    FsrsMemory<T> first(int grade) const {
        return {clampedStability(w_[grade - 1]), clampedDifficulty(initialDifficulty(grade))};
    }

    // The memory after a review graded `grade` `days` study days after the last one.
    FsrsMemory<T> next(const FsrsMemory<T>& m, int grade, int days) const {
        T stability = days < 1     ? sameDay(m.stability, grade)
                      : grade == 1 ? forget(m, recall(m, days))
                                   : remember(m, recall(m, days), grade);
        return {clampedStability(stability), nextDifficulty(m.difficulty, grade)};
    }

    T recall(const FsrsMemory<T>& m, double days) const {
        return pow(T(1.0) + factor_ * T(days) / m.stability, decay_);
    }

private:
    // Dual numbers take a power as e^(b ln a), which is what their own pow does where they
    // have one (Ceres's Jet) and all that Eigen's AutoDiffScalar offers with both sides varying.
    static T pow(const T& a, const T& b) {
        using std::exp;
        using std::log;
        if constexpr (std::is_same_v<T, double>) return std::pow(a, b);
        else return exp(b * log(a));
    }
    static T exp(const T& a) {
        using std::exp;
        return exp(a);
    }
    static T clampedStability(const T& s) {
        if (s < T(kMinimumStability)) return T(kMinimumStability);
        if (s > T(kMaximumStability)) return T(kMaximumStability);
        return s;
    }
    static T clampedDifficulty(const T& d) {
        if (d < T(1.0)) return T(1.0);
        if (d > T(10.0)) return T(10.0);
        return d;
    }

    T initialDifficulty(int grade) const { return w_[4] - exp(w_[5] * T(grade - 1)) + T(1.0); }

    T nextDifficulty(const T& d, int grade) const {
        const T delta = -w_[6] * T(grade - 3);
        const T damped = d + delta * (T(10.0) - d) / T(9.0);
        return clampedDifficulty(w_[7] * easyDifficulty_ + (T(1.0) - w_[7]) * damped);
    }

    T remember(const FsrsMemory<T>& m, const T& r, int grade) const {
        T growth =
            exp(w_[8]) * (T(11.0) - m.difficulty) * pow(m.stability, -w_[9]) * (exp(w_[10] * (T(1.0) - r)) - T(1.0));
        if (grade == 2) growth = growth * w_[15];
        if (grade == 4) growth = growth * w_[16];
        return m.stability * (T(1.0) + growth);
    }

    T forget(const FsrsMemory<T>& m, const T& r) const {
        const T forgotten = w_[11] * pow(m.difficulty, -w_[12]) * (pow(m.stability + T(1.0), w_[13]) - T(1.0)) *
                            exp(w_[14] * (T(1.0) - r));
        const T ceiling = m.stability / exp(w_[17] * w_[18]);
        return forgotten < ceiling ? forgotten : ceiling;
    }

    T sameDay(const T& s, int grade) const {
        T factor = exp(w_[17] * (T(grade - 3) + w_[18])) * pow(s, -w_[19]);
        if (grade >= 3 && factor < T(1.0)) factor = T(1.0);  // a good answer never lowers stability
        return s * factor;
    }

    std::array<T, 21> w_;
    T decay_;
    T factor_;
    T easyDifficulty_;
};

}  // namespace lexivo
