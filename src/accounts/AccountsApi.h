#pragma once

#include "core/backend/Outcome.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

class QWidget;

// The account endpoints of the backend. Each call hands its outcome to `done` while `context` lives;
// the wording of a problem belongs to the page.
namespace accounts::api {

template <typename T> using Done = std::function<void(const core::Outcome<T>& outcome)>;

// What an accepted login tells of the administrator, each value read on its own and in the order the
// session keeps them: the church and the type (empty when absent), then the id in its text form (empty
// when absent or null). A value of the wrong type is a Shape problem of that value alone, so that the
// values before it can still be kept.
struct AdminSession {
    core::Outcome<QString> nomEglise;
    core::Outcome<QString> typeAdmin;
    core::Outcome<QString> idAdmin;

    static AdminSession fromJson(const QJsonObject& answer);
};

// connexion.php, with the login and the password as given.
void login(const QString& login, const QString& password, QObject* context, Done<AdminSession> done);

// The calls below belong to a page of the account routes: their answer is dropped once the page has
// left the route.

// The account a sign-up asks for, its texts trimmed by the form.
struct NewAccount {
    QString login;
    QString email;
    QString password;
};
// creation_compte_dovuduz.php: the envelope of a first sign-up step, read whatever the status; an
// accepted one gives the church it names under `eglise` (none when absent), a value there that is
// not a text being a Shape problem.
void createAccount(QWidget* page, const NewAccount& account, Done<std::optional<QString>> done);
// The church that completes a sign-up.
struct NewChurch {
    NewAccount account;
    QString nomEglise;
    qint64 nombreDeFideles = 0;
    QString contact;
    QString localisation;
};
// finaliser_inscription.php: any 2xx answer is a success unless a JSON object in it refuses
// (core::accepts, a `success` given there and not true as the endpoint's own flag): Refused. Another
// status is a Status problem keeping the reply object; a body that does not read as an object gives
// NotJson or Shape; an empty body a Status problem with an empty body.
void createChurch(QWidget* page, const NewChurch& church, Done<core::Accepted> done);
// recuperation_mot_de_passe/request_password_reset.php and reset_password.php: envelopes read
// whatever the status; an accepted one gives its `message` when that is a text.
void requestPasswordReset(QWidget* page, const QString& email, Done<std::optional<QString>> done);
void resetPassword(QWidget* page, const QString& email, const QString& token, const QString& password,
                   Done<std::optional<QString>> done);

// The largest figure kept: a count above it is taken as this much, far enough below the qint64 limit
// that sums of figures cannot overflow whatever the server sends.
inline constexpr qint64 kMaxFigure = std::numeric_limits<qint64>::max() / 4;

// A figure of a reply: the value's text form read as a whole decimal number, within 0 and
// kMaxFigure; 0 when missing, null or not a whole number.
qint64 figureOf(const QJsonValue& value);

// The `data` object of tableau_de_bord.php.
struct StatisticTotals {
    qint64 totalFideles = 0;
    qint64 totalBaptises = 0;
    qint64 totalNonBaptises = 0;

    static StatisticTotals fromJson(const QJsonObject& data);
};

// The `data` object of decompte.php.
struct StatisticSplit {
    qint64 hommes = 0;
    qint64 femmes = 0;
    qint64 enfants = 0;

    static StatisticSplit fromJson(const QJsonObject& data);
};

// The two halves of the statistics page. A request that got no answer is the problem of both.
struct Statistics {
    core::Outcome<StatisticTotals> totals;
    core::Outcome<StatisticSplit> split;
};

// tableau_de_bord.php and decompte.php for the church named: both requests leave at once; when both
// have come back and `wanted` still holds, their answers are logged and read.
void fetchStatistics(const QString& churchName, QObject* context, std::function<bool()> wanted,
                     std::function<void(const Statistics&)> done);

} // namespace accounts::api
