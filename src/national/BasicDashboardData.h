#pragma once

#include <QJsonObject>

namespace national {

// The eight national totals of the association, read with the administrator type once the shell
// knows the church.
struct BasicDashboardData {
    qint64 total_hommes = 0;
    qint64 total_femmes = 0;
    qint64 total_baptises = 0;
    qint64 total_non_baptises = 0;
    qint64 total_enfants = 0;
    qint64 total_pasteurs = 0;
    qint64 total_eglises = 0;
    qint64 total_fideles = 0;

    // The reply's `data`: a missing or null total counts 0, any other kind of value than an integer
    // throws DecodeError; a missing or null `data` gives zeros.
    static BasicDashboardData fromJson(const QJsonObject& reply);
};

} // namespace national
