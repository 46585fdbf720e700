#pragma once

#include "youth/Verdict.h"

#include "core/backend/Outcome.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace youth {

// One youth activity as its card shows it: each value in its text form, none when missing or null.
struct Activity {
    std::optional<QString> id; // ID_ACTIVITE_JEUNESSE
    std::optional<QString> type_activite;
    std::optional<QString> date;
    std::optional<QString> dirigeant;
    std::optional<QString> heureDebut;
    std::optional<QString> heureFin;
    std::optional<QString> nbre_participant;
    std::optional<QString> lieu;
    std::optional<QString> resume;

    // Never throws: a value of another type is read in its text form.
    static Activity fromJson(const QJsonObject& json);
};

// One line of an attendance sheet: a youth present at an activity. Each value in its text form,
// none when missing or null.
struct AttendanceRow {
    std::optional<QString> dateActivite;
    std::optional<QString> typeActivite; // type_actibvite, as the backend spells it
    std::optional<QString> nomPrenom;

    static AttendanceRow fromJson(const QJsonObject& json);
};

// One entry of a church's yearly youth programme, as the list reads it.
struct Programme {
    qint64 ID_PROG_JEUNESSE = 0;
    bool hasId = false; // the identifier read as a whole number
    QString date;
    QString lieu;
    QString dirigeant;
    QString orateur;
    QString type_activite;
    int annee = 0;
    QString heureDebut;
    QString heureFin;
    QString eglise_locale;

    // Throws core::DecodeError when a text key is missing, null or not a string. The identifier and
    // the year are read from their text form: 0 and the current year when that is not a number.
    static Programme fromJson(const QJsonObject& json);
};

} // namespace youth

// The youth activities, attendance sheets and programmes below YULMARO/: one short function per
// call. Each sends its request as the script expects it (JSON bodies with their keys in the script's
// order), writes the diagnostic lines about the exchange, and hands its outcome to `done`, which
// runs once while `context` lives. The wording of a problem belongs to the page.
//
// Every script answers an object with a boolean `success` (a Shape problem otherwise, described by
// the text each call names). A list refused with `success` false is a Refused problem whose words
// core::refusalWords reads; a save or delete answers a Verdict only when core::accepts its answer
// (an `error`, or `success` "false", refuses it too), and is a Refused problem otherwise.
namespace youth::activities {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// lister_activites_jeunesse.php: `dateDebut` and `dateFin` are left out of the body when empty.
// A missing or null list is an empty one.
void listActivities(const QString& church, const QString& dateDebut, const QString& dateFin, QObject* context,
                    Done<QList<Activity>> done);
// supprimer_activite_jeunesse.php
void deleteActivity(const QString& id, QObject* context, Done<Verdict> done);
// saisie_activite_jeunesse.php: the body is read at any status; done only on a 200 with `success`
// true.
void saveActivity(const QByteArray& body, QObject* context, Done<Verdict> done);

// lister_jeunes_yulmaro.php: the names ("nom prénom", trimmed) of the church's youths, in the
// reply's order; a youth without a name is left out. A missing list is an empty one.
void listAttendanceYouths(const QString& church, QObject* context, Done<QStringList> done);
// enregistrer_presence.php: the youths present at one activity.
void saveAttendance(const QString& date, const QString& type, const QString& church,
                    const QStringList& presents, QObject* context, Done<Verdict> done);
// lister_fiches_presence.php: an unset bound goes out empty. A missing list is an empty one.
void listAttendanceRows(const QString& church, const QString& startDate, const QString& endDate,
                        QObject* context, Done<QList<AttendanceRow>> done);
// supprimer_fiche_presence.php: the sheet of one activity.
void deleteAttendanceSheet(const QString& date, const QString& type, const QString& church, QObject* context,
                           Done<Verdict> done);

// lister_programmes.php?eglise_locale=&annee=: the church as a query component (a blank as %20),
// then the year in digits.
void listProgrammes(const QString& church, int year, QObject* context, Done<QList<Programme>> done);
// supprimer_programme.php
void deleteProgramme(qint64 id, QObject* context, Done<Verdict> done);
// enregistrer_programme.php
void saveProgramme(const QByteArray& body, QObject* context, Done<Verdict> done);

} // namespace youth::activities
