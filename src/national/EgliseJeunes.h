#pragma once

#include <QJsonObject>
#include <QString>

namespace national {

// One church with its youth head counts and its address.
struct EgliseJeunes {
    QString nom_eglise;
    QString adresse_eglise;
    qint64 total_membres = 0;
    qint64 total_hommes = 0;
    qint64 total_femmes = 0;
    qint64 total_enfants = 0;

    static EgliseJeunes fromJson(const QJsonObject& object);
};

} // namespace national
